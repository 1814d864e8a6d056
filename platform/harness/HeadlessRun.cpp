/*
 * Runs the game from a set of options: start() prepares folders, archive, seed and backend and
 * launches, runFrames() or runToEnd() advance it, and finish() writes the report. Around every
 * step beforeFrame() injects script and bot touches and afterFrame() presses the mode button and
 * takes screenshots. Timed requests are compared with the director's total time. The search paths,
 * archive, director and fixed seed are shared by the whole process, so the destructor undoes part
 * of what start() set.
 */
#include "harness/HeadlessRun.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>

#include <unistd.h>

#include "app/DesktopHost.h"
#include "eng/app/Director.h"
#include "app/GameApplication.h"
#include "eng/app/HeadlessBackend.h"
#include "app/JavaInterface.h"
#include "app/RandomSeed.h"
#include "eng/app/WindowBackend.h"
#include "eng/assets/AssetCaches.h"
#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"
#include "data/GameArchive.h"
#include "game/GameControl.h"
#include "harness/ResourceLocator.h"
#include "harness/RunReport.h"
#include "eng/ui/Button.h"
#include "ui/MenuButtons.h"

namespace harness {

namespace fs = std::filesystem;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Times in the options are compared with a sum of float frame steps.
constexpr double kTimeSlack = 1e-6;
// The finger --mode taps with, out of the way of a script's fingers.
constexpr int kModeFinger = 1 << 20;

// Rounds up, so a part of a frame counts as a whole one: 1.01 s is 60.6 frames and gives 61.
// Taking off the slack first keeps a quotient a hair above 30 from becoming 31.
unsigned framesFor(double seconds) {
    return static_cast<unsigned>(std::ceil(seconds / kFrameSeconds - kTimeSlack));
}

double now() {
    return eng::Director::getInstance().getTotalTime();
}

bool prepareSaveDir(const std::string& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The folder's existence decides, not the result of creating it, so a folder that was already
    // there passes.
    if (!fs::is_directory(dir, ec)) {
        error = "--save-dir: cannot create directory: " + dir;
        return false;
    }
    if (access(dir.c_str(), W_OK) != 0) {
        error = "--save-dir: not writable: " + dir;
        return false;
    }
    eng::FileUtils::getInstance().setWritablePath(dir);
    return true;
}

// The folders given with --resources come first, then the game's own folder next to the program.
bool installResourcePaths(const std::vector<std::string>& dirs, std::string& error) {
    std::vector<std::string> paths = dirs;
    const std::string exeDir = executableDir();
    const std::string builtIn = findBuiltInResources(exeDir);
    // Missing built-in resources are an error only when no folder was given; otherwise the given
    // ones are used alone.
    if (!builtIn.empty()) {
        paths.push_back(builtIn);
    } else if (dirs.empty()) {
        std::string looked;
        for (const std::string& candidate : builtInResourceCandidates(exeDir)) {
            looked += (looked.empty() ? "" : ", ") + candidate;
        }
        error = "cannot find the game's resources (looked in " + (looked.empty() ? "no folder" : looked) +
                "); give --resources DIR";
        return false;
    }
    // Done before the comparison below, so the same folders given without a slash do not look like
    // a change and empty the caches.
    for (std::string& p : paths) {
        if (!p.empty() && p.back() != '/') {
            p += '/';
        }
    }
    eng::FileUtils& files = eng::FileUtils::getInstance();
    if (files.getSearchPaths() != paths) {
        // Assets are cached by name; those read from the old folders would hide the new ones.
        eng::clearAssetCaches();
        files.setSearchPaths(std::move(paths));
    }
    return true;
}

}  // namespace

// Works only while the title screen shows; otherwise it logs a warning and changes nothing. A mode
// other than arcade or zen gets the plain play button.
void pressModeButton(GameMode mode) {
    GameControl* layer = GameControl::getCurLayer();
    if (!layer || !GameControl::isInLogo()) {
        eng::logWarning("--mode ignored: the title screen is not showing");
        return;
    }
    const MainMenuTag tag = mode == GAME_MODE_ARCADE ? MAIN_MENU_TAG_PLAY_ARCADE
                            : mode == GAME_MODE_ZEN  ? MAIN_MENU_TAG_PLAY_ZEN
                                                     : MAIN_MENU_TAG_PLAY;
    const eng::ui::Button* button = nullptr;
    for (const MenuButton& entry : menuButtonsOf(layer)) {
        if (entry.tag == tag) {
            button = entry.button;
        }
    }
    if (!button || !button->isShownInTree()) {
        eng::logWarning("--mode ignored: the %s button is not on the title screen", mainMenuTagName(tag));
        return;
    }
    // A tap in the middle of the button, as a finger would give it.
    const eng::Rect box = worldRectOf(button);
    const eng::Vec2 centre(box.getMidX(), box.getMidY());
    eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();
    // Both phases go out in one call at one point, so no frame runs between press and release and
    // the finger never stays down.
    dispatcher.dispatchTouches(eng::TouchPhase::BEGAN, {{kModeFinger, centre}});
    dispatcher.dispatchTouches(eng::TouchPhase::ENDED, {{kModeFinger, centre}});
}

// Sorting by time lets afterFrame() walk the screenshots with one index and defaultFrameCount()
// read the latest from the back. The stable sort keeps the given order for equal times.
HeadlessRun::HeadlessRun(RunOptions options) : _options(std::move(options)) {
    std::stable_sort(_options.screenshots.begin(), _options.screenshots.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.at < b.at; });
}

// The body runs before the members are destroyed, so the application and backend still exist while
// the director resets. The channel must go too, because its quit callback points at this object.
// Each part is undone only if start() got that far, except the seed, which is cleared regardless.
HeadlessRun::~HeadlessRun() {
    if (_app) {
        eng::Director::reset();
    }
    if (_backend) {
        JavaInterface::getInstance()->setChannel(nullptr);
    }
    clearFixedRandomSeed();
}

// The order matters: the save folder has to be set before the archive is read, and seed and
// settings have to be in place before the game launches. The script is parsed first, so a bad one
// fails before any shared state changes.
bool HeadlessRun::start(std::string& error) {
    if (!_options.scriptPath.empty()) {
        ScriptParse script = loadInputScript(_options.scriptPath);
        if (!script.ok()) {
            error = script.error;
            return false;
        }
        _script = ScriptPlayer(std::move(script.events));
    }
    if (_options.bot) {
        // Without --seed the bot's play differs from run to run, like the game's.
        const long seed = _options.seed ? *_options.seed : static_cast<long>(std::time(nullptr));
        _bot = makeAutoplayBot(*_options.bot, static_cast<unsigned long>(seed));
    }
    if (!installResourcePaths(_options.resourceDirs, error)) {
        return false;
    }
    if (!prepareSaveDir(_options.saveDir.empty() ? defaultSaveDir() : _options.saveDir, error)) {
        return false;
    }
    // The archive belongs to the save folder of this run.
    GameArchive::getInstance()->readData();
    if (_options.seed) {
        setFixedRandomSeed(*_options.seed);
    }
    // Laid over the values just read from the archive, in the order given, so this cannot move
    // above readData().
    for (const Setting& setting : _options.settings) {
        GameArchive::getInstance()->setValueByKey(setting.key, setting.value);
    }

    if (_options.headless) {
        _backend = std::make_unique<eng::HeadlessBackend>(_options.frameSize.value_or(eng::Size(480, 800)));
    } else {
        auto window = _options.frameSize ? std::make_unique<eng::WindowBackend>(*_options.frameSize)
                                         : std::make_unique<eng::WindowBackend>();
        // Checked before the window becomes the backend, so a window that failed to open is
        // dropped here and _backend stays null.
        if (!window->isOpen()) {
            error = "cannot open a window (try --headless)";
            return false;
        }
        _backend = std::move(window);
    }
    auto host = std::make_unique<DesktopHost>();
    host->setQuitCallback([this] { _backend->requestQuit(); });
    JavaInterface::getInstance()->setChannel(std::move(host));

    _app = std::make_unique<GameApplication>();
    if (!_app->launch(*_backend)) {
        error = "the game failed to launch";
        return false;
    }
    return true;
}

// A frame count wins over a length in seconds. Zero stands for no requested length, so an explicit
// count of 0 reads the same way.
unsigned HeadlessRun::requestedFrameCount() const {
    if (_options.frames) {
        return *_options.frames;
    }
    return _options.seconds ? framesFor(*_options.seconds) : 0;
}

// Long enough for the last script event or screenshot. An event at 2.0 s falls due after 120
// frames and is injected ahead of the next one, hence the extra frame and a result of 121. With
// nothing timed the run lasts one second, 60 frames.
unsigned HeadlessRun::defaultFrameCount() const {
    double last = _script.lastTime();
    if (!_options.screenshots.empty()) {
        last = std::max(last, _options.screenshots.back().at);
    }
    return last > 0 ? framesFor(last) + 1 : framesFor(1.0);
}

// Input goes in before the frame runs, so that frame already reacts to it; the script's events
// come ahead of the bot's.
void HeadlessRun::beforeFrame() {
    for (const ScriptEvent& event : _script.take(now() + kTimeSlack)) {
        dispatch(event);
    }
    if (_bot) {
        for (const ScriptEvent& event : _bot->touchesFor(now())) {
            dispatch(event);
        }
    }
}

void HeadlessRun::afterFrame() {
    if (_options.mode && !_modePressed) {
        // Set before the press, so an ignored press is not tried again on later frames.
        _modePressed = true;
        pressModeButton(*_options.mode);
    }
    // A loop, since several screenshots can fall due on one frame. The picture is written before
    // the error text is looked at, so later shots are still taken after a failure and the first
    // failure is the one reported.
    while (_nextShot < _options.screenshots.size() && _options.screenshots[_nextShot].at <= now() + kTimeSlack) {
        const std::string& path = _options.screenshots[_nextShot++].path;
        if (!_backend->renderTo(path) && _runError.empty()) {
            _runError = "--screenshot: cannot write " + path;
        }
    }
}

// A key is pressed and released at once. Touch positions count from the corner of the visible
// area: with that corner at (0, 40), a touch at (100, 200) is sent as (100, 240).
void HeadlessRun::dispatch(const ScriptEvent& event) {
    eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();
    if (event.kind == ScriptEvent::Kind::KEY) {
        dispatcher.dispatchKey(event.key, true);
        dispatcher.dispatchKey(event.key, false);
        return;
    }
    const eng::Vec2 world = eng::Director::getInstance().getVisibleOrigin() + event.position;
    dispatcher.dispatchTouches(event.phase, {{event.id, world}});
}

// Returns fewer than `count` once the backend asks to quit, so a caller stepping one frame at a
// time can take 0 as the end.
unsigned HeadlessRun::runFrames(unsigned count) {
    unsigned ran = 0;
    while (ran < count && !_backend->shouldQuit()) {
        _backend->pollInput();
        beforeFrame();
        _backend->runFrame();
        ++ran;
        ++_framesRun;
        afterFrame();
    }
    return ran;
}

void HeadlessRun::runToEnd() {
    const unsigned requested = requestedFrameCount();
    if (_options.headless) {
        runFrames(requested ? requested : defaultFrameCount());
        return;
    }
    // The window paces itself; frames are counted as the director runs them.
    const unsigned start = eng::Director::getInstance().getTotalFrames();
    // Compared as a difference from `start`, because the director's count need not begin at zero.
    // Without a requested length only quitting ends the loop.
    while (!_backend->shouldQuit() &&
           (requested == 0 || eng::Director::getInstance().getTotalFrames() - start < requested)) {
        const unsigned before = eng::Director::getInstance().getTotalFrames();
        beforeFrame();
        _backend->tick();
        // Takes the director's count rather than assuming one frame for each tick.
        _framesRun += eng::Director::getInstance().getTotalFrames() - before;
        afterFrame();
    }
}

// A failure kept from the run comes first, and then no report is written.
bool HeadlessRun::finish(std::string& error) {
    if (!_runError.empty()) {
        error = _runError;
        return false;
    }
    if (!_options.reportPath.empty()) {
        const RunReport report(gameReportSections());
        if (!report.writeTo(_options.reportPath, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace harness
