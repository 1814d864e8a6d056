/*
 * Reads and writes input scripts, which hold one JSON object per line, and hands their events out
 * by time. parseInputScript takes an optional header from the first line that is not blank, then
 * events in time order, then an optional end. The format functions build the same lines, using the
 * name tables and constants the reader checks against, so a change to a name reaches both
 * directions. ScriptPlayer then walks the events once, from front to back.
 */
#include "harness/InputScript.h"

#include <json/json.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "eng/assets/FileUtils.h"
#include "eng/base/JsonText.h"
#include "harness/NumberText.h"

namespace harness {

namespace {

// The reader looks phases up by name and the writer scans for the value, so each phase should
// stand here once; a second name for one would put two "touch" members in a line.
const std::map<std::string, eng::TouchPhase>& touchPhases() {
    static const std::map<std::string, eng::TouchPhase> phases = {
        {"began", eng::TouchPhase::BEGAN},
        {"moved", eng::TouchPhase::MOVED},
        {"ended", eng::TouchPhase::ENDED},
        {"cancelled", eng::TouchPhase::CANCELLED},
    };
    return phases;
}

const std::map<std::string, eng::KeyCode>& keyNames() {
    static const std::map<std::string, eng::KeyCode> keys = {
        {"back", eng::KeyCode::KEY_BACK},
    };
    return keys;
}

const char* const kBackground = "background";
const char* const kEnd = "end";

std::string oneLine(const Json::Value& v) {
    Json::StreamWriterBuilder builder;
    // Empty indentation keeps the JSON free of line breaks, which matters because the parser takes
    // each line as a whole object.
    builder["indentation"] = "";
    return Json::writeString(builder, v);
}

// The shortest text that reads back as the same number (times are doubles, points floats).
template <typename Number>
std::string number(Number v) {
    // The longest shortest form of a double has 24 characters, so 32 are enough.
    char buffer[32];
#ifdef __EMSCRIPTEN__
    // Its libc++ has no floating-point to_chars: the fewest digits that read back the same.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
        // Comparing as Number keeps floats short: 0.1f stops at "0.1" and not at the longer digits
        // of its double value.
        if (static_cast<Number>(std::strtod(buffer, nullptr)) == v) break;
    }
    return buffer;
#else
    // to_chars writes no terminating zero, so the string is cut at result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
#endif
}

// A value as it stood in the line, cut short, for an error message.
std::string shortText(const Json::Value& v) {
    return oneLine(v).substr(0, 40);
}

// A line with "t" counts as an event even if it also has "seed". The object test comes first
// because isMember must not be called on an array or a plain value.
bool isHeader(const Json::Value& v) {
    return v.isObject() && v.isMember("seed") && !v.isMember("t");
}

// Empty on success, otherwise what is wrong with the header.
std::string readHeader(const Json::Value& v, RecordHeader& header) {
    if (!v["seed"].isInt64()) {
        return "\"seed\" must be an integer";
    }
    header.seed = static_cast<long>(v["seed"].asInt64());
    const Json::Value& size = v["frameSize"];
    // The size is tested before the elements and their type before asInt, so a missing or
    // malformed value ends in the message. [1280, 720] passes, [0, 720] does not.
    if (!size.isArray() || size.size() != 2 || !size[0].isInt() || !size[1].isInt() || size[0].asInt() <= 0 ||
        size[1].asInt() <= 0 || size[0].asInt() > 16384 || size[1].asInt() > 16384) {
        return "\"frameSize\" must be [width, height] in pixels";
    }
    header.frameSize = eng::Size(size[0].asFloat(), size[1].asFloat());
    const Json::Value& settings = v["settings"];
    if (!settings.isNull() && !settings.isObject()) {
        return "\"settings\" must be an object";
    }
    // "settings" may be absent: a null value has no member names, so the list stays empty.
    for (const std::string& key : settings.getMemberNames()) {
        const Json::Value& value = settings[key];
        if (value.isBool()) {
            header.settings.push_back({key, eng::Value(value.asBool())});
        } else if (value.isInt()) {
            header.settings.push_back({key, eng::Value(value.asInt())});
        } else if (value.isString()) {
            header.settings.push_back({key, eng::Value(value.asString())});
        } else {
            return "setting \"" + key + "\" must be true, false, an integer or a text";
        }
    }
    return {};
}

// Empty on success, otherwise what is wrong with the line.
std::string readEvent(const Json::Value& v, ScriptEvent& event) {
    if (!v.isObject()) {
        return "expected a JSON object";
    }
    // The range is written as a negated "inside" test so that NaN, which fails every comparison,
    // is refused too.
    if (!v["t"].isNumeric() || !(v["t"].asDouble() >= 0 && v["t"].asDouble() <= kMaxRunSeconds)) {
        return "\"t\" must be a time from 0 to 86400 seconds";
    }
    event.t = v["t"].asDouble();
    const bool isTouch = v.isMember("touch");
    // A line with only "t" sums to 0 and one with both "touch" and "key" to 2; both are refused.
    if (int(isTouch) + int(v.isMember("key")) + int(v.isMember("app")) != 1) {
        return "give exactly one of \"touch\", \"key\" and \"app\"";
    }
    if (v.isMember("app")) {
        if (v["app"] != kBackground && v["app"] != kEnd) {
            return "\"app\" must be background or end, not " + shortText(v["app"]);
        }
        // "end" gets this kind as well; parseInputScript tells it apart by the text and never
        // stores it as an event.
        event.kind = ScriptEvent::Kind::BACKGROUND;
        return {};
    }
    if (!isTouch) {
        // A value that is not text finds no entry, so it ends in the same error as an unknown
        // name.
        const auto key = keyNames().find(v["key"].isString() ? v["key"].asString() : "");
        if (key == keyNames().end()) {
            return "\"key\" must be back, not " + shortText(v["key"]);
        }
        event.kind = ScriptEvent::Kind::KEY;
        event.key = key->second;
        return {};
    }
    const auto phase = touchPhases().find(v["touch"].isString() ? v["touch"].asString() : "");
    if (phase == touchPhases().end()) {
        return "\"touch\" must be began, moved, ended or cancelled, not " + shortText(v["touch"]);
    }
    if (!v["id"].isInt() || !v["x"].isNumeric() || !v["y"].isNumeric()) {
        return "a touch needs an integer \"id\" and numbers \"x\" and \"y\"";
    }
    event.kind = ScriptEvent::Kind::TOUCH;
    event.phase = phase->second;
    event.id = v["id"].asInt();
    event.position = eng::Vec2(v["x"].asFloat(), v["y"].asFloat());
    return {};
}

}  // namespace

// The result is all or nothing: the first bad line stops the parse and only the error is returned.
// Text without any lines gives an empty script and no error.
ScriptParse parseInputScript(const std::string& text, const std::string& name) {
    ScriptParse result;
    std::istringstream lines(text);
    std::string line;
    bool seenLine = false;
    for (int number = 1; std::getline(lines, line); ++number) {
        // Blank lines still count towards `number`, so an error names the real line. Accepting \r
        // lets files with Windows line ends through.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        Json::Value v;
        std::string parseError;
        ScriptEvent event;
        std::string problem;
        // Only this line may be a header; a later one goes to readEvent and fails there for lack
        // of "t".
        const bool first = !seenLine;
        seenLine = true;
        if (!eng::parseJsonText(line, v, parseError)) {
            problem = "not valid JSON";
        } else if (first && isHeader(v)) {
            RecordHeader header;
            problem = readHeader(v, header);
            if (problem.empty()) {
                result.header = std::move(header);
                continue;
            }
        } else if (result.endTime) {
            problem = "nothing may follow the end";
        } else {
            problem = readEvent(v, event);
        }
        // Equal times are allowed: after 1.5 another 1.5 passes and 1.4 fails. The end line is
        // held to this as well.
        if (problem.empty() && !result.events.empty() && event.t < result.events.back().t) {
            problem = "time goes backwards";
        }
        // problem.empty() has to be tested first, since only then is v known to be an object that
        // can be indexed by name.
        if (problem.empty() && v["app"] == kEnd) {
            result.endTime = event.t;
            continue;
        }
        if (!problem.empty()) {
            result.events.clear();
            result.header.reset();
            result.endTime.reset();
            result.error = name + ":" + std::to_string(number) + ": " + problem;
            return result;
        }
        result.events.push_back(event);
    }
    return result;
}

ScriptParse loadInputScript(const std::string& path) {
    // Absolute, so that the resource search never picks another file of that name.
    std::error_code ec;
    // The flag tells a failed read from an empty file, which gives no bytes either but is a valid,
    // empty script.
    bool read = false;
    const std::vector<unsigned char> bytes =
        eng::FileUtils::getInstance().getDataFromFile(std::filesystem::absolute(path, ec).string(), &read);
    if (!read) {
        ScriptParse result;
        result.error = "cannot read script: " + path;
        return result;
    }
    return parseInputScript(std::string(bytes.begin(), bytes.end()), path);
}

// Returns the line without a line break, for example
// {"t":1.5,"touch":"began","id":701,"x":320,"y":200}.
std::string formatScriptEvent(const ScriptEvent& event) {
    std::string line = "{\"t\":" + number(event.t) + ",";
    switch (event.kind) {
        case ScriptEvent::Kind::KEY:
            for (const auto& [name, key] : keyNames()) {
                if (key == event.key) {
                    line += "\"key\":\"" + name + "\"";
                }
            }
            break;
        case ScriptEvent::Kind::BACKGROUND:
            line += std::string("\"app\":\"") + kBackground + "\"";
            break;
        case ScriptEvent::Kind::TOUCH:
            for (const auto& [name, phase] : touchPhases()) {
                if (phase == event.phase) {
                    line += "\"touch\":\"" + name + "\"";
                }
            }
            line += ",\"id\":" + std::to_string(event.id) + ",\"x\":" + number(event.position.x) +
                    ",\"y\":" + number(event.position.y);
            break;
    }
    return line + "}";
}

std::string formatScriptEnd(double t) {
    return "{\"t\":" + number(t) + ",\"app\":\"" + kEnd + "\"}";
}

// Writes no "t", since isHeader would then take the line for an event. To be read back it must be
// the first line of the script.
std::string formatRecordHeader(const RecordHeader& header) {
    Json::Value v(Json::objectValue);
    v["seed"] = Json::Int64(header.seed);
    // Cast to int because readHeader accepts only whole pixel numbers; a fraction is dropped.
    v["frameSize"].append(static_cast<int>(header.frameSize.width));
    v["frameSize"].append(static_cast<int>(header.frameSize.height));
    Json::Value& settings = v["settings"] = Json::Value(Json::objectValue);
    for (const Setting& setting : header.settings) {
        switch (setting.value.getType()) {
            case eng::Value::Type::BOOLEAN: settings[setting.key] = setting.value.asBool(); break;
            case eng::Value::Type::STRING: settings[setting.key] = setting.value.asString(); break;
            default: settings[setting.key] = setting.value.asInt(); break;
        }
    }
    return oneLine(v);
}

// Relies on _events being sorted by time, because it stops at the first one still ahead. With
// events at 0.1, 0.2 and 0.5, a call at 0.3 returns the first two, and _next keeps them from being
// returned again.
std::vector<ScriptEvent> ScriptPlayer::take(double now) {
    std::vector<ScriptEvent> due;
    while (_next < _events.size() && _events[_next].t <= now) {
        due.push_back(_events[_next++]);
    }
    return due;
}

}  // namespace harness
