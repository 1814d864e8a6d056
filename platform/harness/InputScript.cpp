/*
 * Reads a script of one JSON object a line into touch and key events, and hands them out as their
 * time comes. loadInputScript() fetches the file, parseInputScript() checks it line by line
 * through readEvent(), and ScriptPlayer::take() serves the result. Parsing refuses times that go
 * backwards, and take() depends on that order.
 */
#include "harness/InputScript.h"

#include <json/json.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "eng/assets/FileUtils.h"
#include "eng/base/JsonText.h"
#include "harness/NumberText.h"

namespace harness {

namespace {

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

// A value as it stood in the line, cut short, for an error message.
std::string shortText(const Json::Value& v) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, v).substr(0, 40);
}

// Empty on success, otherwise what is wrong with the line.
std::string readEvent(const Json::Value& v, ScriptEvent& event) {
    if (!v.isObject()) {
        return "expected a JSON object";
    }
    // The range is tested in the positive and then negated, so a NaN is refused too. A missing "t"
    // reads as null, which is not numeric.
    if (!v["t"].isNumeric() || !(v["t"].asDouble() >= 0 && v["t"].asDouble() <= kMaxRunSeconds)) {
        return "\"t\" must be a time from 0 to 86400 seconds";
    }
    event.t = v["t"].asDouble();
    const bool isTouch = v.isMember("touch");
    // Equal answers mean both members are present or neither is; one test refuses both cases.
    if (isTouch == v.isMember("key")) {
        return "give exactly one of \"touch\" and \"key\"";
    }
    if (!isTouch) {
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
    // isInt() also refuses numbers beyond the range of int, so asInt() below cannot throw.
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

// All or nothing: the first bad line drops the events read so far and names its place, as in
// "run.jsonl:3: time goes backwards". Blank lines are skipped but still counted, so the number
// matches an editor's.
ScriptParse parseInputScript(const std::string& text, const std::string& name) {
    ScriptParse result;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        Json::Value v;
        std::string parseError;
        ScriptEvent event;
        std::string problem;
        if (!eng::parseJsonText(line, v, parseError)) {
            problem = "not valid JSON";
        } else {
            problem = readEvent(v, event);
        }
        // Equal times pass, so several events can share one moment and keep their order in the
        // file.
        if (problem.empty() && !result.events.empty() && event.t < result.events.back().t) {
            problem = "time goes backwards";
        }
        if (!problem.empty()) {
            result.events.clear();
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
    bool read = false;
    const std::vector<unsigned char> bytes =
        eng::FileUtils::getInstance().getDataFromFile(std::filesystem::absolute(path, ec).string(), &read);
    // The flag tells an unreadable file from an empty one, which parses to no events and no error.
    if (!read) {
        ScriptParse result;
        result.error = "cannot read script: " + path;
        return result;
    }
    return parseInputScript(std::string(bytes.begin(), bytes.end()), path);
}

// Each event is handed out once, because _next only moves forward. With times 0.1, 0.1 and 0.5,
// take(0.2) returns the first two and a second take(0.2) returns nothing. It stops at the first
// event still ahead, which is right only for sorted times.
std::vector<ScriptEvent> ScriptPlayer::take(double now) {
    std::vector<ScriptEvent> due;
    while (_next < _events.size() && _events[_next].t <= now) {
        due.push_back(_events[_next++]);
    }
    return due;
}

}  // namespace harness
