#pragma once

#include <set>
#include <string>

#include "eng/base/Value.h"

// The stored settings: one key/value map loaded from "datasv" in the writable directory once,
// when first needed, and written back in full after every change. Other copies of the game may
// share the file: each write takes the save folder's lock, reads the file as it is now and keeps
// the other copies' newer values (the higher best score, the later setting).
class GameArchive {
public:
    static GameArchive* getInstance();

    // Empties the map and loads it from the file; a missing or broken file leaves it empty. The
    // start-up calls it once the writable directory is known; without that call the first use
    // of a value reads the file.
    void readData();
    // Replaces the file with the whole map. On failure the previous file stays as it was and a
    // line is logged; returns whether the new file is in place.
    bool writeDataToFile();

    void setValueByKey(const std::string& key, const eng::Value& value);
    // Stores every entry, then writes the file once; returns whether the new file is in place.
    bool setValuesByKey(const eng::ValueMap& values);
    // A value of kind none for a key that was never stored.
    eng::Value getValueByKey(const std::string& key);

    const eng::ValueMap& values();
    // Why nothing is saved in this process (a save that cannot be read, a folder that cannot be
    // written); empty while changes reach the file. Said once, in a log line, when it is found.
    const std::string& notSavedReason() const { return _notSaved; }

private:
    GameArchive();
    void readOnce();
    void stopSaving(const std::string& reason);
    eng::ValueMap _values;
    // Keys set since the last write that reached the file: on those this copy has the later word.
    std::set<std::string> _changed;
    std::string _notSaved;
    bool _read = false;
};
