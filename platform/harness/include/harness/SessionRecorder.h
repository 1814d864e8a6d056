#pragma once

#include <fstream>
#include <string>

#include "eng/input/EventDispatcher.h"
#include "harness/InputScript.h"

namespace harness {

// Writes a run's outside input as a script that --script plays again: the header line first, then
// every touch, back key and loss of focus at the game time it happened. Lines are flushed as they
// are written, so a run that crashes leaves everything up to the crash.
class SessionRecorder : public eng::InputObserver {
public:
    // False with one line in `error` when the file cannot be written.
    bool open(const std::string& path, const RecordHeader& header, std::string& error);

    void onTouches(eng::TouchPhase phase, const std::vector<std::pair<int, eng::Vec2>>& touches) override;
    void onKey(eng::KeyCode key, bool pressed) override;
    void onBackground();
    // The run is over: the last line says when, so the replay stops on the same frame.
    void onEnd();
    // A write that failed after the file was opened (a full disk).
    bool failed() const { return _failed; }

private:
    void write(const std::string& line);

    std::ofstream _out;
    bool _failed = false;
};

}  // namespace harness
