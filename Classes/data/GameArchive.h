#pragma once

#include <string>

#include "eng/base/Value.h"

// The stored settings: one key/value map loaded from "datasv" in the writable directory once,
// when first needed, and written back in full after every change.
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

private:
    GameArchive();
    void readOnce();
    eng::ValueMap _values;
    bool _read = false;
};
