#include "harness/SessionRecorder.h"

#include "eng/app/Director.h"

namespace harness {

namespace {

ScriptEvent eventNow(ScriptEvent::Kind kind) {
    ScriptEvent event;
    event.t = eng::Director::getInstance().getTotalTime();
    event.kind = kind;
    return event;
}

}  // namespace

bool SessionRecorder::open(const std::string& path, const RecordHeader& header, std::string& error) {
    _out.open(path, std::ios::binary | std::ios::trunc);
    if (!_out) {
        error = "--record: cannot write " + path;
        return false;
    }
    write(formatRecordHeader(header));
    if (_failed) {
        error = "--record: cannot write " + path;
    }
    return !_failed;
}

void SessionRecorder::onTouches(eng::TouchPhase phase, const std::vector<std::pair<int, eng::Vec2>>& touches) {
    // Scripts give points of the visible area; the world's origin may lie outside it.
    const eng::Vec2 origin = eng::Director::getInstance().getVisibleOrigin();
    for (const auto& [id, world] : touches) {
        ScriptEvent event = eventNow(ScriptEvent::Kind::TOUCH);
        event.phase = phase;
        event.id = id;
        event.position = world - origin;
        write(formatScriptEvent(event));
    }
}

// The game acts on the back key's release; a script's back key is a press and release at once.
void SessionRecorder::onKey(eng::KeyCode key, bool pressed) {
    if (key != eng::KeyCode::KEY_BACK || pressed) {
        return;
    }
    ScriptEvent event = eventNow(ScriptEvent::Kind::KEY);
    event.key = key;
    write(formatScriptEvent(event));
}

void SessionRecorder::onBackground() {
    write(formatScriptEvent(eventNow(ScriptEvent::Kind::BACKGROUND)));
}

void SessionRecorder::onEnd() {
    write(formatScriptEnd(eng::Director::getInstance().getTotalTime()));
}

void SessionRecorder::write(const std::string& line) {
    if (_failed) {
        return;
    }
    _out << line << '\n';
    _out.flush();
    _failed = !_out;
}

}  // namespace harness
