#pragma once

#include <memory>
#include <optional>
#include <string>

#include "harness/AutoplayBot.h"
#include "harness/InputScript.h"
#include "harness/RunOptions.h"
#include "harness/VideoPipe.h"
#include "harness/SessionRecorder.h"

namespace eng {
class Backend;
class FrameLoop;
}
class DesktopHost;
class GameApplication;

namespace harness {

// One run of the game driven frame by frame: options in, frames run, report out.
// Headless runs go back to back; windowed runs are paced by the window. Every timed request
// (script input, screenshots, the mode button) happens on the first frame that reaches its time.
class HeadlessRun {
public:
    explicit HeadlessRun(RunOptions options);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Folders, seed, stored settings, backend and launch. False with one line in `error`.
    bool start(std::string& error);
    // Runs `count` frames (in a window the last turn may run a few more); stops early when the game
    // asks to quit. Returns frames run.
    unsigned runFrames(unsigned count);
    // One turn of the frame loop: input, the frames due, the last drawn and shown; returns the
    // frames run. The browser calls it once per animation frame.
    int turn();
    // Whether the run has reached the length the options ask for, or, without one, the game quit
    // (windowed) or everything requested has happened (headless).
    bool isOver() const;
    // Turns until isOver().
    void runToEnd();
    // Writes the report the options ask for. False with one line in `error`.
    bool finish(std::string& error);
    // Whether the sounds played are kept for the report and the mix (they are, headless, unless
    // told otherwise; in a window only for a report).
    void keepSoundCalls(bool keep);

    eng::Backend& backend() { return *_backend; }
    const RunOptions& options() const { return _options; }
    // The frames a headless run lasts when the options do not say.
    unsigned defaultFrameCount() const;
    // Frames of the requested length; 0 when the options give none.
    unsigned requestedFrameCount() const;
    unsigned framesRun() const { return _framesRun; }
    // A failure noticed while running (a screenshot that could not be written).
    const std::string& runError() const { return _runError; }

private:
    void applyRecordHeader(const RecordHeader& header);
    bool startRecording(std::string& error);
    bool reachedScriptEnd() const;
    void turnOrWait();
    void beforeFrame();
    void afterFrame();
    void dispatch(const ScriptEvent& event);
    // The window lost focus, or a script says it did.
    void background();
    // F12 in the window: the frame shown, into the save folder's screenshots/.
    void saveWindowScreenshot();
    bool writeMix(std::string& error) const;

    RunOptions _options;
    std::unique_ptr<eng::Backend> _backend;
    std::unique_ptr<eng::FrameLoop> _loop;
    std::unique_ptr<GameApplication> _app;
    ScriptPlayer _script{{}};
    std::optional<double> _scriptEnd;  // a recorded run ends where its recording did
    std::unique_ptr<AutoplayBot> _bot;
    std::vector<ScriptEvent> _botEvents;  // the bot's answer of this frame, storage kept
    std::unique_ptr<VideoPipe> _video;
    std::unique_ptr<SessionRecorder> _recorder;
    std::string _saveDir;
    // A save folder of the run's own, removed at the end: headless runs and replays without
    // --save-dir never touch the player's save.
    std::string _temporarySaveDir;
    // The game-time host of a headless run, owned by the host bridge while the run lasts.
    DesktopHost* _host = nullptr;
    std::size_t _nextShot = 0;
    bool _modePressed = false;
    unsigned _framesRun = 0;
    std::string _runError;
};

// What --mode does: the title screen's button for that mode. Empty when a game started, otherwise
// why not (also logged).
std::string pressModeButton(GameMode mode);

}  // namespace harness
