#include "harness/HeadlessRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

#include <stdlib.h>
#include <unistd.h>

#include "app/DesktopHost.h"
#include "eng/app/Director.h"
#include "app/GameApplication.h"
#include "app/GameIdentity.h"
#include "eng/app/FrameLoop.h"
#include "eng/app/HeadlessBackend.h"
#include "app/JavaInterface.h"
#include "app/RandomSeed.h"
#include "eng/app/WindowBackend.h"
#include "eng/assets/AssetCaches.h"
#include "eng/assets/FileUtils.h"
#include "eng/audio/MixLevels.h"
#include "eng/audio/RecordingAudioEngine.h"
#include "eng/base/Log.h"
#include "eng/render/Texture2D.h"
#include "data/GameArchive.h"
#include "data/JsonConfReader.h"
#include "game/GameControl.h"
#include "harness/ResourceLocator.h"
#include "harness/MixCapture.h"
#include "harness/RunReport.h"
#include "eng/ui/Button.h"
#include "ui/MenuButtons.h"

namespace harness {

namespace fs = std::filesystem;

namespace {

// The browser has no threads for the host to answer on.
#ifdef __EMSCRIPTEN__
constexpr bool kHostOnGameTime = true;
#else
constexpr bool kHostOnGameTime = false;
#endif

constexpr double kFrameSeconds = 1.0 / 60.0;
// Times in the options are compared with a sum of float frame steps.
constexpr double kTimeSlack = 1e-6;
// The finger --mode taps with, out of the way of a script's fingers.
constexpr int kModeFinger = 1 << 20;

unsigned framesFor(double seconds) {
    return static_cast<unsigned>(std::ceil(seconds / kFrameSeconds - kTimeSlack));
}

double now() {
    return eng::Director::getInstance().getTotalTime();
}

// `source` names what chose the folder, so that the line points at what to fix. A folder that
// cannot be made is no reason to stop: the archive finds it unusable and the game plays unsaved.
void prepareSaveDir(const SaveDirChoice& choice) {
    std::error_code ec;
    fs::create_directories(choice.dir, ec);
    if (!fs::is_directory(choice.dir, ec)) {
        eng::logWarning("%s: cannot create the save folder %s", choice.source.c_str(), choice.dir.c_str());
    }
    // Absolute, so that the save is never looked for along the resource search paths.
    eng::FileUtils::getInstance().setWritablePath(fs::absolute(choice.dir, ec).string());
}

// A new folder only this process knows, under the system's temporary folder.
std::string makeTemporarySaveDir() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "melonade-save-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// The folders given with --resources come first, then the game's own folder next to the program.
bool installResourcePaths(const std::vector<std::string>& dirs, std::string& error) {
    std::vector<std::string> paths = dirs;
    const std::string exeDir = executableDir();
    const std::string builtIn = findBuiltInResources(exeDir);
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
    for (std::string& p : paths) {
        // Absolute: a found file's path is looked up again later (the sound check of --mix-out),
        // and a relative one would then be taken as relative to the folder once more.
        std::error_code ec;
        if (!p.empty()) p = fs::absolute(p, ec).string();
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

std::string pressModeButton(GameMode mode) {
    GameControl* layer = GameControl::getCurLayer();
    if (!layer || !GameControl::isInLogo()) {
        eng::logWarning("--mode ignored: the title screen is not showing");
        return "the title screen is not showing";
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
        return std::string("the ") + mainMenuTagName(tag) + " button is not on the title screen";
    }
    // A tap in the middle of the button, as a finger would give it.
    const eng::Rect box = worldRectOf(button);
    const eng::Vec2 centre(box.getMidX(), box.getMidY());
    eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();
    dispatcher.dispatchTouches(eng::TouchPhase::BEGAN, {{kModeFinger, centre}});
    dispatcher.dispatchTouches(eng::TouchPhase::ENDED, {{kModeFinger, centre}});
    if (GameControl::isInLogo()) {
        eng::logWarning("--mode: the %s button started no game", mainMenuTagName(tag));
        return std::string("the ") + mainMenuTagName(tag) + " button started no game";
    }
    return {};
}

HeadlessRun::HeadlessRun(RunOptions options) : _options(std::move(options)) {
    std::stable_sort(_options.screenshots.begin(), _options.screenshots.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.at < b.at; });
}

HeadlessRun::~HeadlessRun() {
    if (_recorder) {
        eng::Director::getInstance().getEventDispatcher().setInputObserver(nullptr);
    }
    if (_app) {
        eng::Director::reset();
    }
    if (!_temporarySaveDir.empty()) {
        std::error_code ec;
        fs::remove_all(_temporarySaveDir, ec);
    }
    if (_backend) {
        JavaInterface::getInstance()->setChannel(nullptr);
    }
    clearFixedRandomSeed();
    eng::Texture2D::setMaxPictureSide(eng::Texture2D::kDefaultMaxPictureSide);
}

bool HeadlessRun::start(std::string& error) {
    bool replay = false;
    if (!_options.scriptPath.empty()) {
        ScriptParse script = loadInputScript(_options.scriptPath);
        if (!script.ok()) {
            error = script.error;
            return false;
        }
        _script = ScriptPlayer(std::move(script.events));
        _scriptEnd = script.endTime;
        if (script.header) {
            applyRecordHeader(*script.header);
            replay = true;
        }
    }
    if (!_options.recordPath.empty() && !_options.seed) {
        // A recording is replayed with the seed it was played with, so it must have one.
        _options.seed = static_cast<long>(std::time(nullptr));
    }
    if (_options.bot) {
        // Without --seed the bot's play differs from run to run, like the game's.
        const long seed = _options.seed ? *_options.seed : static_cast<long>(std::time(nullptr));
        _bot = makeAutoplayBot(*_options.bot, static_cast<unsigned long>(seed));
    }
    eng::Texture2D::setMaxPictureSide(_options.maxPictureSide);
    if (!installResourcePaths(_options.resourceDirs, error)) {
        return false;
    }
    SaveDirChoice saveDir{_options.saveDir, "--save-dir"};
    if (saveDir.dir.empty() && !_options.headless && !replay) {
        saveDir = defaultSaveDir();
        if (saveDir.dir.empty()) eng::logWarning("no home folder is known: this game's save is not kept");
    }
    if (saveDir.dir.empty()) {
        _temporarySaveDir = makeTemporarySaveDir();
        if (_temporarySaveDir.empty()) {
            error = "cannot make a temporary save folder";
            return false;
        }
        saveDir = {_temporarySaveDir, "the run's temporary save folder"};
    }
    prepareSaveDir(saveDir);
    _saveDir = saveDir.dir;
    // The archive belongs to the save folder of this run.
    GameArchive::getInstance()->readData();
    if (_options.seed) {
        setFixedRandomSeed(*_options.seed);
    }
    if (!_options.settings.empty()) {
        // One write for them all; a later --set of a key wins.
        eng::ValueMap settings;
        for (const Setting& setting : _options.settings) {
            settings[setting.key] = setting.value;
        }
        if (!GameArchive::getInstance()->setValuesByKey(settings)) {
            const std::string& notSaved = GameArchive::getInstance()->notSavedReason();
            error = notSaved.empty() ? "--set: the settings were not stored; the save file is kept as it was"
                                     : "--set: the settings were not stored: " + notSaved;
            return false;
        }
    }

    eng::HeadlessBackend* headless = nullptr;
    if (_options.headless) {
        auto offscreen = std::make_unique<eng::HeadlessBackend>(_options.frameSize.value_or(eng::Size(480, 800)));
        headless = offscreen.get();
        headless->setDrawThreads(static_cast<int>(_options.drawThreads));
        _backend = std::move(offscreen);
    } else {
        eng::WindowSettings settings;
        if (_options.frameSize) settings.preferred = *_options.frameSize;
        settings.title = gameidentity::kWindowTitle;
        settings.leftFingerKey = gameidentity::kLeftFingerKey;
        settings.rightFingerKey = gameidentity::kRightFingerKey;
        settings.renderer = _options.renderer;
        auto window = std::make_unique<eng::WindowBackend>(std::move(settings));
        if (!window->isOpen()) {
            error = window->failure();
            return false;
        }
        _backend = std::move(window);
        // Only a report reads the sounds played; a session of hours would hold them all.
        keepSoundCalls(!_options.reportPath.empty());
    }
    _loop = std::make_unique<eng::FrameLoop>(*_backend);
    _loop->setFrameHooks([this] { beforeFrame(); },
                         [this] {
                             ++_framesRun;
                             afterFrame();
                         });
    _backend->setNoticeHandler([this](eng::WindowNotice notice) {
        if (notice == eng::WindowNotice::LOST_FOCUS) {
            background();
        } else if (notice == eng::WindowNotice::SCREENSHOT) {
            saveWindowScreenshot();
        }
    });
    if (!_options.recordPath.empty() && !startRecording(error)) {
        return false;
    }
    // A headless run's host answers on game time, so the run stays a replay; so does the browser's,
    // which has no threads.
    auto host = std::make_unique<DesktopHost>(0.5f, kHostOnGameTime || _options.headless);
    _host = kHostOnGameTime || _options.headless ? host.get() : nullptr;
    host->setQuitCallback([this] { _backend->requestQuit(); });
    JavaInterface::getInstance()->setChannel(std::move(host));

    _app = std::make_unique<GameApplication>();
    if (!_app->launch(*_backend)) {
        const std::string config = JsonConfReader::getInstance()->configProblem(CONFIG_TYPE_BASE);
        error = config.empty() ? "the game failed to launch" : config + ": the game cannot start without it";
        return false;
    }
    if (headless && !_options.videoPath.empty()) {
        const eng::Size size = headless->getFrameSize();
        _video = VideoPipe::open(_options.videoPath, static_cast<int>(size.width), static_cast<int>(size.height),
                                 static_cast<int>(std::lround(1 / kFrameSeconds)), error);
        if (!_video) {
            return false;
        }
        headless->setDrawEachFrame(true);
        headless->setFrameSink([this](const uint8_t* pixels, int pitch) { _video->write(pixels, pitch); });
    }
    return true;
}

// A recorded run's seed, frame size and stored settings, where the command line does not say
// otherwise.
void HeadlessRun::applyRecordHeader(const RecordHeader& header) {
    if (!_options.seed) {
        _options.seed = header.seed;
    }
    if (!_options.frameSize) {
        _options.frameSize = header.frameSize;
    }
    std::vector<Setting> settings = header.settings;
    settings.insert(settings.end(), _options.settings.begin(), _options.settings.end());
    _options.settings = std::move(settings);
}

bool HeadlessRun::startRecording(std::string& error) {
    RecordHeader header;
    header.seed = *_options.seed;
    header.frameSize = _backend->getFrameSize();
    for (const auto& [key, value] : GameArchive::getInstance()->values()) {
        header.settings.push_back({key, value});
    }
    _recorder = std::make_unique<SessionRecorder>();
    if (!_recorder->open(_options.recordPath, header, error)) {
        return false;
    }
    eng::Director::getInstance().getEventDispatcher().setInputObserver(_recorder.get());
    return true;
}

void HeadlessRun::background() {
    if (_recorder) {
        _recorder->onBackground();
    }
    if (_app) {
        _app->applicationDidLoseFocus();
    }
}

// Named by the local time, so they sort in the order they were taken; a second one within the
// same second gets a number. Told on stdout, not in the game's log, so a recorded run's report
// does not depend on them.
void HeadlessRun::saveWindowScreenshot() {
    const fs::path folder = fs::path(_saveDir) / "screenshots";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::time_t t = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", std::localtime(&t));
    fs::path path = folder / (std::string("melonade_") + stamp + ".png");
    for (int n = 2; fs::exists(path, ec); ++n) {
        path = folder / (std::string("melonade_") + stamp + "_" + std::to_string(n) + ".png");
    }
    if (_backend->renderTo(path.string())) {
        std::printf("melonade: screenshot saved to %s\n", path.c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "melonade: cannot save a screenshot to %s\n", path.c_str());
    }
}

unsigned HeadlessRun::requestedFrameCount() const {
    if (_options.frames) {
        return *_options.frames;
    }
    return _options.seconds ? framesFor(*_options.seconds) : 0;
}

unsigned HeadlessRun::defaultFrameCount() const {
    double last = _script.lastTime();
    if (!_options.screenshots.empty()) {
        last = std::max(last, _options.screenshots.back().at);
    }
    return last > 0 ? framesFor(last) + 1 : framesFor(1.0);
}

void HeadlessRun::beforeFrame() {
    if (_host) {
        _host->answerDue(now());
    }
    for (const ScriptEvent& event : _script.take(now() + kTimeSlack)) {
        dispatch(event);
    }
    if (_bot) {
        _botEvents.clear();
        _bot->touchesFor(now(), _botEvents);
        for (const ScriptEvent& event : _botEvents) {
            dispatch(event);
        }
    }
}

void HeadlessRun::afterFrame() {
    if (_options.mode && !_modePressed) {
        _modePressed = true;
        const std::string problem = pressModeButton(*_options.mode);
        // A window stays up for the player; a headless run has nothing left to show.
        if (!problem.empty() && _options.headless && _runError.empty()) {
            _runError = std::string("--mode ") + gameModeName(*_options.mode) + ": the game cannot start: " + problem;
            _backend->requestQuit();
        }
    }
    while (_nextShot < _options.screenshots.size() && _options.screenshots[_nextShot].at <= now() + kTimeSlack) {
        const std::string& path = _options.screenshots[_nextShot++].path;
        if (!_backend->renderTo(path) && _runError.empty()) {
            _runError = "--screenshot: cannot write " + path;
        }
    }
}

void HeadlessRun::dispatch(const ScriptEvent& event) {
    if (event.kind == ScriptEvent::Kind::BACKGROUND) {
        background();
        return;
    }
    eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();
    if (event.kind == ScriptEvent::Kind::KEY) {
        dispatcher.dispatchKey(event.key, true);
        dispatcher.dispatchKey(event.key, false);
        return;
    }
    const eng::Vec2 world = eng::Director::getInstance().getVisibleOrigin() + event.position;
    dispatcher.dispatchTouches(event.phase, {{event.id, world}});
}

unsigned HeadlessRun::runFrames(unsigned count) {
    const unsigned start = _framesRun;
    while (_framesRun - start < count && !_backend->shouldQuit()) {
        turnOrWait();
    }
    return _framesRun - start;
}

int HeadlessRun::turn() {
    return _loop->turn();
}

// A window paces itself: a turn too early runs nothing, and then waits for the next frame.
void HeadlessRun::turnOrWait() {
    if (turn() == 0) {
        _backend->waitForNextFrame();
    }
}

bool HeadlessRun::reachedScriptEnd() const {
    return _scriptEnd && requestedFrameCount() == 0 && now() + kTimeSlack >= *_scriptEnd;
}

bool HeadlessRun::isOver() const {
    if (_backend->shouldQuit() || reachedScriptEnd()) {
        return true;
    }
    if (const unsigned requested = requestedFrameCount()) {
        return _framesRun >= requested;
    }
    return _options.headless && !_scriptEnd && _framesRun >= defaultFrameCount();
}

void HeadlessRun::runToEnd() {
    while (!isOver()) {
        turnOrWait();
    }
}

bool HeadlessRun::finish(std::string& error) {
    if (!_runError.empty()) {
        error = _runError;
        return false;
    }
    if (_video) {
        const bool written = _video->close(error);
        _video.reset();
        if (!written) {
            return false;
        }
    }
    if (_recorder) {
        _recorder->onEnd();
    }
    if (_recorder && _recorder->failed()) {
        error = "--record: cannot write " + _options.recordPath;
        return false;
    }
    if (_nextShot < _options.screenshots.size()) {
        const ScreenshotRequest& missed = _options.screenshots[_nextShot];
        char when[96];
        std::snprintf(when, sizeof when, " --at %g: the run ended at %.3f s, before that time", missed.at, now());
        error = "--screenshot " + missed.path + when;
        return false;
    }
    if (!_options.reportPath.empty()) {
        std::vector<ReportSection> sections = gameReportSections();
        sections.push_back([this](Json::Value& report) { report["render"]["renderer"] = _backend->rendererName(); });
        const RunReport report(std::move(sections));
        if (!report.writeTo(_options.reportPath, error)) {
            return false;
        }
    }
    return _options.mixOutPath.empty() || writeMix(error);
}

void HeadlessRun::keepSoundCalls(bool keep) {
    if (auto* recorder = dynamic_cast<eng::RecordingAudioEngine*>(&eng::AudioEngine::getInstance())) {
        recorder->setKeepCalls(keep);
    }
}

bool HeadlessRun::writeMix(std::string& error) const {
    const auto* recorder = dynamic_cast<const eng::RecordingAudioEngine*>(&eng::AudioEngine::getInstance());
    MixedRun mix;
    if (!recorder) {
        error = "--mix-out: no sound was recorded";
        return false;
    }
    if (!mixRecordedRun(recorder->calls(), recorder->holds(), eng::Director::getInstance().getTotalTime(), mix,
                        error) ||
        !writeMixWav(mix, _options.mixOutPath, error)) {
        error = "--mix-out: " + error;
        return false;
    }
    std::printf("mix: %.1f s, %zu of %zu samples clipped (%.4f %%), %zu effects found no channel\n",
                static_cast<double>(mix.samples.size() / 2) / eng::MixLevels::kRate, mix.clipped, mix.samples.size(),
                mix.clipRate() * 100, mix.dropped);
    return true;
}

}  // namespace harness
