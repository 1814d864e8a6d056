#pragma once

#include <optional>
#include <string>
#include <vector>

#include "eng/input/EventDispatcher.h"
#include "eng/input/Touch.h"
#include "eng/math/Math.h"
#include "harness/RunOptions.h"

namespace harness {

// One timed input of a script. Touch positions are design points of the visible area, origin
// bottom left; the runner moves them into world points.
struct ScriptEvent {
    enum class Kind { TOUCH, KEY, BACKGROUND };  // BACKGROUND: the window lost focus
    double t = 0;
    Kind kind = Kind::TOUCH;
    eng::TouchPhase phase = eng::TouchPhase::BEGAN;
    int id = 0;
    eng::Vec2 position;
    eng::KeyCode key = eng::KeyCode::KEY_NONE;
};

// The first line of a recorded run: what else the replay needs to play it again.
struct RecordHeader {
    long seed = 0;
    eng::Size frameSize;
    std::vector<Setting> settings;  // every stored setting as the run started
};

struct ScriptParse {
    std::optional<RecordHeader> header;
    std::vector<ScriptEvent> events;  // in file order, which must be time order
    std::optional<double> endTime;    // {"t":T,"app":"end"}, the last line of a recording
    std::string error;                // "<name>:<line>: <what is wrong>"; empty on success
    bool ok() const { return error.empty(); }
};

// One JSON object per line; blank lines are skipped. The first line may be a record header.
ScriptParse parseInputScript(const std::string& text, const std::string& name);
ScriptParse loadInputScript(const std::string& path);

// One line of the format, without its newline; times and points as exactly as a double holds them.
std::string formatScriptEvent(const ScriptEvent& event);
std::string formatRecordHeader(const RecordHeader& header);
std::string formatScriptEnd(double t);

// Hands out the events that are due, in order.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events) : _events(std::move(events)) {}
    // The events with t <= now that have not been handed out yet.
    std::vector<ScriptEvent> take(double now);
    bool finished() const { return _next >= _events.size(); }
    double lastTime() const { return _events.empty() ? 0 : _events.back().t; }

private:
    std::vector<ScriptEvent> _events;
    std::size_t _next = 0;
};

}  // namespace harness
