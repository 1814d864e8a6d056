#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "eng/app/Application.h"
#include "eng/app/Director.h"
#include "eng/app/FrameLoop.h"
#include "eng/app/GLView.h"
#include "eng/app/WindowBackend.h"
#include "eng/base/Log.h"
#include "eng/input/EventDispatcher.h"
#include "eng/input/EventListener.h"
#include "eng/render/SdlRenderer.h"
#include "eng/scene/Scene.h"

namespace {

// Launching does nothing here except report success, since the fixture builds the view and scene
// itself. The calls are kept in order, so a test can check the sequence.
class LifecycleApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

// Platform events pushed into SDL's queue come out as engine touches, keys and lifecycle calls.
class WindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // Without a display SDL would probe every video driver, and the probes leak inside system libraries.
        if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
        eng::WindowSettings settings;
        settings.title = "Given title";
        settings.leftFingerKey = 'j';
        settings.rightFingerKey = 'k';
        // The window's own pixels are checked against the software frame.
        settings.renderer = eng::RendererChoice::SOFTWARE;
        backend = std::make_unique<eng::WindowBackend>(settings);
        if (!backend->isOpen()) GTEST_SKIP() << "no video driver";
        loop = std::make_unique<eng::FrameLoop>(*backend);
        openedTitle = SDL_GetWindowTitle(SDL_GetWindowFromID(1));
        ASSERT_TRUE(app.launch(*backend));
        auto view = app.createGLView("test");
        view->setDesignResolutionSize(480, 800, eng::ResolutionPolicy::FIXED_HEIGHT);
        eng::Director::getInstance().setOpenGLView(std::move(view));
        scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene);

        auto* touches = eng::EventListenerTouchAllAtOnce::create();
        auto record = [this](const char* phase) {
            return [this, phase](const std::vector<eng::Touch*>& list, eng::Event*) {
                for (eng::Touch* t : list) heard.push_back({phase, t->getId(), t->getLocation()});
            };
        };
        touches->onTouchesBegan = record("began");
        touches->onTouchesMoved = record("moved");
        touches->onTouchesEnded = record("ended");
        touches->onTouchesCancelled = record("cancelled");
        auto* keys = eng::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](eng::KeyCode key, eng::Event*) { keysDown.push_back(key); };
        eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();
        dispatcher.addEventListenerWithSceneGraphPriority(touches, scene);
        dispatcher.addEventListenerWithSceneGraphPriority(keys, scene);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void TearDown() override {
        eng::Director::reset();
        loop.reset();
        backend.reset();
    }

    // Turns the window's frame loop, waiting as the desktop does, until a frame has run.
    bool runAFrame() {
        for (int i = 0; i < 200; ++i) {
            if (loop->turn() > 0) return true;
            backend->waitForNextFrame();
        }
        return false;
    }

    // SDL copies the event into its queue, so tests can change and push the same SDL_Event again.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    // Motion and button events use different members of the SDL_Event union, so the fields must
    // match the type. Device 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks mouse events
    // that SDL makes up from a finger.
    static void mouse(Uint32 type, int x, int y, Uint32 device = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = device;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = device;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        push(e);
    }
    // A set repeat flag marks the extra key-down events sent while a key is held.
    static void key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        push(e);
    }
    // Takes window coordinates as frame pixels, which holds only while the window and frame have
    // the same size. After a resize the expected points must be worked out from the frame instead.
    eng::Vec2 world(int x, int y) const {
        return eng::Director::getInstance().getOpenGLView()->pixelToWorld(eng::Vec2(static_cast<float>(x), static_cast<float>(y)));
    }

    struct Heard {
        std::string phase;
        int id;
        eng::Vec2 at;
    };
    LifecycleApp app;
    std::unique_ptr<eng::WindowBackend> backend;
    std::unique_ptr<eng::FrameLoop> loop;
    std::string openedTitle;
    eng::Scene* scene = nullptr;
    std::vector<Heard> heard;
    std::vector<eng::KeyCode> keysDown;
};

TEST_F(WindowBackendTest, MouseIsTouchZeroWhileTheButtonIsDown) {
    mouse(SDL_MOUSEMOTION, 5, 5);  // not pressed: no touch
    mouse(SDL_MOUSEBUTTONDOWN, 7, 7, SDL_TOUCH_MOUSEID);  // a finger's echo as a mouse
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    mouse(SDL_MOUSEMOTION, 30, 40);
    mouse(SDL_MOUSEBUTTONUP, 30, 40);
    backend->pollInput();
    // Five events go in and three touches come out: the motion without a button and the finger's
    // echo are dropped.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].phase, "began");
    EXPECT_EQ(heard[1].phase, "moved");
    EXPECT_EQ(heard[2].phase, "ended");
    for (const Heard& h : heard) EXPECT_EQ(h.id, 0);
    EXPECT_EQ(heard[0].at, world(10, 20));
    EXPECT_EQ(heard[1].at, world(30, 40));
}

TEST_F(WindowBackendTest, FingersAreSeparateTouches) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    // SDL gives finger positions as fractions of the window, so 0.25 means a quarter of the way
    // across.
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.5f;
    push(e);
    e.tfinger.fingerId = 78;
    e.tfinger.x = 0.75f;
    push(e);
    // The first finger lifts while the second stays down, so the end has to be matched by finger
    // id rather than by order.
    e.type = SDL_FINGERUP;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.25f;
    push(e);
    backend->pollInput();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_NE(heard[0].id, heard[1].id);
    // Id 0 belongs to the mouse, so a finger must get another one.
    EXPECT_NE(heard[0].id, 0);
    EXPECT_EQ(heard[2].phase, "ended");
    EXPECT_EQ(heard[2].id, heard[0].id);
    const eng::Size frame = backend->getFrameSize();
    EXPECT_EQ(heard[0].at, eng::Director::getInstance().getOpenGLView()->pixelToWorld(
                               eng::Vec2(0.25f * frame.width, 0.5f * frame.height)));
}

TEST_F(WindowBackendTest, WindowOpensWithTheGivenTitle) {
    EXPECT_EQ(openedTitle, "Given title");
}

// The start says once what SDL opened: the video driver and the renderer, and the sound format.
TEST_F(WindowBackendTest, TheStartIsLoggedWithTheDriverRendererAndSound) {
    loop.reset();
    backend.reset();
    eng::LogBook::getInstance().clear();
    backend = std::make_unique<eng::WindowBackend>(eng::WindowSettings());
    ASSERT_TRUE(backend->isOpen());
    const std::string driver = SDL_GetCurrentVideoDriver();
    int video = 0, sound = 0;
    for (const eng::LogEntry& entry : eng::LogBook::getInstance().entries()) {
        if (entry.text.rfind("SDL opened", 0) == 0) {
            ++video;
            EXPECT_EQ(entry.level, eng::LogLevel::Info);
            EXPECT_EQ(entry.text, "SDL opened video driver " + driver);
        } else if (entry.text.rfind("Audio: ", 0) == 0) {
            ++sound;
            // The test's dummy sound driver opens like a device.
            EXPECT_NE(entry.text.find("dummy driver, 44100 Hz"), std::string::npos) << entry.text;
        }
    }
    EXPECT_EQ(video, 1);
    EXPECT_EQ(sound, 1);
}

// Only the keys the settings name hold fingers; the engine has none of its own.
TEST_F(WindowBackendTest, KeysHoldFingersAndEscapeIsBack) {
    key(SDL_KEYDOWN, SDLK_a);
    key(SDL_KEYDOWN, SDLK_l);
    key(SDL_KEYDOWN, SDLK_j);
    // The repeat must not start a second touch while j is held.
    key(SDL_KEYDOWN, SDLK_j, true);
    key(SDL_KEYUP, SDLK_j);
    key(SDL_KEYDOWN, SDLK_k);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_AC_BACK);
    backend->pollInput();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].phase, "began");
    EXPECT_EQ(heard[1].phase, "ended");
    EXPECT_EQ(heard[2].phase, "began");
    const eng::Vec2 origin = eng::Director::getInstance().getVisibleOrigin();
    const eng::Size visible = eng::Director::getInstance().getVisibleSize();
    // The left finger sits at a quarter of the visible width and the right one at three quarters,
    // both measured from the visible origin.
    EXPECT_FLOAT_EQ(heard[0].at.x, origin.x + visible.width / 4);
    EXPECT_FLOAT_EQ(heard[2].at.x, origin.x + visible.width * 3 / 4);
    // The unbound keys a and l arrive as KEY_OTHER, Escape and the Android back key both as
    // KEY_BACK. The finger keys j and k are missing because they turn into touches.
    EXPECT_EQ(keysDown, (std::vector<eng::KeyCode>{eng::KeyCode::KEY_OTHER, eng::KeyCode::KEY_OTHER,
                                                   eng::KeyCode::KEY_BACK, eng::KeyCode::KEY_BACK}));
}

TEST_F(WindowBackendTest, FocusLossCancelsEveryTouch) {
    mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    key(SDL_KEYDOWN, SDLK_k);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    mouse(SDL_MOUSEMOTION, 30, 40);  // the button is no longer held as far as the game knows
    key(SDL_KEYDOWN, SDLK_k);        // a fresh press after the cancel starts a new touch
    backend->pollInput();
    std::vector<std::string> phases;
    for (const Heard& h : heard) phases.push_back(h.phase);
    // The mouse and k each begin a touch, losing focus cancels both, the motion is ignored, and k
    // begins anew. If k were still marked as held after the cancel, the last "began" would be
    // missing.
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "began", "cancelled", "cancelled", "began"}));
}

// However the window is resized, a click lands on the frame pixel drawn under it.
TEST_F(WindowBackendTest, ClicksMapThroughTheLetterboxAfterAResize) {
    // Taken before the resize: the frame keeps this size while the window around it changes.
    const eng::Size frame = backend->getFrameSize();
    SDL_Window* window = SDL_GetWindowFromID(1);
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1280, 1024);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Some video drivers keep their own window size, and the positions below only make sense at
    // 1280x1024.
    if (w != 1280 || h != 1024) GTEST_SKIP() << "the video driver does not resize windows";
    mouse(SDL_MOUSEBUTTONDOWN, 640, 512);  // the window's centre is the frame's
    mouse(SDL_MOUSEBUTTONUP, 10, 512);     // over the left bar: the frame's left edge
    backend->pollInput();
    ASSERT_EQ(heard.size(), 2u);
    const eng::GLView& view = *eng::Director::getInstance().getOpenGLView();
    const eng::Vec2 centre = view.pixelToWorld(eng::Vec2(frame.width / 2, frame.height / 2));
    // Scaling from window to frame and on to world units is done in floats, hence the small
    // tolerance.
    EXPECT_NEAR(heard[0].at.x, centre.x, 1e-2);
    EXPECT_NEAR(heard[0].at.y, centre.y, 1e-2);
    // The release over the bar still ends the touch, with x held at 0 instead of going negative.
    const eng::Vec2 edge = view.pixelToWorld(eng::Vec2(0, frame.height / 2));
    EXPECT_NEAR(heard[1].at.x, edge.x, 1e-2);
    EXPECT_NEAR(heard[1].at.y, edge.y, 1e-2);
}

// F11, Alt+Enter and F12 belong to the window; the game hears none of them.
TEST_F(WindowBackendTest, WindowKeysAreNotTheGames) {
    std::vector<eng::WindowNotice> notices;
    backend->setNoticeHandler([&](eng::WindowNotice n) { notices.push_back(n); });
    key(SDL_KEYDOWN, SDLK_F12);
    key(SDL_KEYUP, SDLK_F12);
    key(SDL_KEYDOWN, SDLK_F11);
    key(SDL_KEYUP, SDLK_F11);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    backend->pollInput();
    EXPECT_TRUE(keysDown.empty());
    // F12 gives a screenshot notice and the focus loss one of its own; F11 gives none.
    EXPECT_EQ(notices, (std::vector<eng::WindowNotice>{eng::WindowNotice::SCREENSHOT, eng::WindowNotice::LOST_FOCUS}));
}

TEST_F(WindowBackendTest, LifecycleAndQuitEvents) {
    SDL_Event e{};
    e.type = SDL_APP_DIDENTERBACKGROUND;
    push(e);
    e.type = SDL_APP_WILLENTERFOREGROUND;
    push(e);
    // A browser's page going to the background and back arrives as the window hidden and shown.
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_HIDDEN;
    push(e);
    e.window.event = SDL_WINDOWEVENT_SHOWN;
    push(e);
    backend->pollInput();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
    EXPECT_FALSE(backend->shouldQuit());
    e.type = SDL_QUIT;
    push(e);
    backend->pollInput();
    EXPECT_TRUE(backend->shouldQuit());
}

// The rows of the window's picture that differ from the frame drawn, and bars that are not black.
int wrongWindowRows(eng::SdlRenderer& renderer) {
    SDL_Surface* shown = SDL_ConvertSurfaceFormat(SDL_GetWindowSurface(SDL_GetWindowFromID(1)), SDL_PIXELFORMAT_RGBA32, 0);
    if (!shown) return -1;
    // The frame is expected centred and unscaled: an output 600 wide in a window 1280 wide would
    // start at x = (1280 - 600) / 2 = 340.
    const int left = (shown->w - renderer.getOutputWidth()) / 2, top = (shown->h - renderer.getOutputHeight()) / 2;
    int wrong = 0;
    renderer.readFrame([&](const uint8_t* frame, int pitch) {
        for (int y = 0; y < shown->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(shown->pixels) + y * shown->pitch;
            bool same = true;
            // Stops at the first differing pixel, since a row counts once however much of it is
            // wrong.
            for (int x = 0; x < shown->w && same; ++x) {
                const int fx = x - left, fy = y - top;
                const bool inFrame = fx >= 0 && fy >= 0 && fx < renderer.getOutputWidth() && fy < renderer.getOutputHeight();
                const uint8_t black[3] = {0, 0, 0};
                const uint8_t* want = inFrame ? frame + fy * pitch + fx * 4 : black;
                // Compares red, green and blue only; alpha means nothing in a window.
                for (int c = 0; c < 3; ++c) same = same && row[x * 4 + c] == want[c];
            }
            if (!same) ++wrong;
        }
    });
    // The converted copy belongs to this function; the window's own surface belongs to SDL and
    // must not be freed.
    SDL_FreeSurface(shown);
    return wrong;
}

// Only the rows that changed are copied to the window, yet it always shows the frame drawn last,
// after a move, a resize and lost pixels alike.
TEST_F(WindowBackendTest, TheWindowShowsEachFrameDrawn) {
    scene->addChild(eng::LayerColor::create(eng::Color4B(20, 40, 160, 255)));
    eng::LayerColor* box = eng::LayerColor::create(eng::Color4B(250, 200, 0, 255), 60, 40);
    scene->addChild(box);
    auto& renderer = static_cast<eng::SdlRenderer&>(backend->getRenderer());
    for (int frame = 0; frame < 6; ++frame) {
        box->setPosition(100.0f + 17.3f * frame, 300.0f - 41.6f * frame);
        ASSERT_TRUE(runAFrame());
        EXPECT_EQ(wrongWindowRows(renderer), 0) << "frame " << frame;
    }
    SDL_Window* window = SDL_GetWindowFromID(1);
    SDL_SetWindowSize(window, 1280, 1024);
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    ASSERT_NE(shown, nullptr);
    SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 255, 0, 255));
    ASSERT_TRUE(runAFrame());
    EXPECT_EQ(wrongWindowRows(renderer), 0) << "resized";
    SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 255, 0, 255));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&e);
    ASSERT_TRUE(runAFrame());
    EXPECT_EQ(wrongWindowRows(renderer), 0) << "exposed with nothing moving";
}

// The colour at the centre of the frame the renderer holds.
eng::Color4B frameCentre(eng::SdlRenderer& renderer) {
    eng::Color4B centre;
    renderer.readFrame([&](const uint8_t* pixels, int pitch) {
        const uint8_t* p = pixels + renderer.getOutputHeight() / 2 * pitch + renderer.getOutputWidth() / 2 * 4;
        centre = eng::Color4B(p[0], p[1], p[2], p[3]);
    });
    return centre;
}

// Frames keep running in a hidden window, but none is painted until it shows again.
TEST_F(WindowBackendTest, AHiddenWindowRunsFramesUnpainted) {
    eng::LayerColor* layer = eng::LayerColor::create(eng::Color4B(200, 0, 0, 255));
    scene->addChild(layer);
    auto& renderer = static_cast<eng::SdlRenderer&>(backend->getRenderer());
    ASSERT_TRUE(runAFrame());
    EXPECT_EQ(frameCentre(renderer), eng::Color4B(200, 0, 0, 255));
    SDL_Window* window = SDL_GetWindowFromID(1);
    SDL_HideWindow(window);
    layer->setColor(eng::Color3B(0, 200, 0));
    ASSERT_TRUE(runAFrame());
    EXPECT_EQ(frameCentre(renderer), eng::Color4B(200, 0, 0, 255)) << "painted while hidden";
    SDL_ShowWindow(window);
    ASSERT_TRUE(runAFrame());
    EXPECT_EQ(frameCentre(renderer), eng::Color4B(0, 200, 0, 255));
    EXPECT_EQ(wrongWindowRows(renderer), 0);
}

TEST_F(WindowBackendTest, FramesRunAndScreenshotsAreWritten) {
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 200, 0, 255)));
    const unsigned before = eng::Director::getInstance().getTotalFrames();
    ASSERT_TRUE(runAFrame());
    EXPECT_GT(eng::Director::getInstance().getTotalFrames(), before);
    const std::string path = std::string(MELONADE_BINARY_DIR) + "/render_window_shot.png";
    ASSERT_TRUE(backend->renderTo(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, static_cast<int>(backend->getFrameSize().width));
    const auto* centre = static_cast<const uint8_t*>(shot->pixels) + (shot->h / 2) * shot->pitch + (shot->w / 2) * 4;
    EXPECT_EQ(centre[0], 0);
    EXPECT_EQ(centre[1], 200);
    EXPECT_EQ(centre[2], 0);
    SDL_FreeSurface(shot);
    EXPECT_FALSE(backend->renderTo("/no/such/dir/shot.png"));
}

}  // namespace

// SDL's X11 start opens a D-Bus connection whose buffers libdbus keeps until dbus_shutdown, which
// SDL 2.26 never calls.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// An X server of the test's own with no window manager, on a display it picks itself.
class BareXServer {
public:
    BareXServer() {
        if (access("/usr/bin/Xvfb", X_OK) != 0 || access("/usr/bin/xwininfo", X_OK) != 0) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        _pid = fork();
        if (_pid == 0) {
            // Gone with the test, and off its output, whatever becomes of the test.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                  "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The number ends with a line break; a signal to this process may cut a read short.
        std::string number;
        char c = 0;
        while (_pid > 0 && number.size() < 16) {
            const ssize_t got = read(fds[0], &c, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (c == '\n' && !number.empty()) display = ":" + number;
    }
    ~BareXServer() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
    }
    BareXServer(const BareXServer&) = delete;
    BareXServer& operator=(const BareXServer&) = delete;

    std::string display;

private:
    pid_t _pid = -1;
};

// Sets an environment variable (or unsets it, for null) while alive.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = getenv(name)) _old = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { _old ? setenv(_name, _old->c_str(), 1) : unsetenv(_name); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

// The size the X server gives the window named `title`, whatever SDL believes.
eng::Size xWindowSize(const std::string& display, const std::string& title) {
    FILE* pipe = popen(("xwininfo -display " + display + " -name '" + title + "'").c_str(), "r");
    if (!pipe) return eng::Size();
    eng::Size size;
    char line[256];
    while (fgets(line, sizeof line, pipe)) {
        int value = 0;
        if (std::sscanf(line, " Width: %d", &value) == 1) size.width = static_cast<float>(value);
        if (std::sscanf(line, " Height: %d", &value) == 1) size.height = static_cast<float>(value);
    }
    pclose(pipe);
    return size;
}

}  // namespace

// Under an X server with no window manager F11 changed nothing on the screen, yet SDL took the
// window for full screen and a desktop-sized frame was drawn into it, a second F11 mending
// nothing. Full screen either takes or leaves the window as it was, and the picture drawn always
// has the window's real size.
TEST(WindowFullScreen, WithNoWindowManagerTheWindowAndItsPictureStayAsTheyWere) {
    BareXServer server;
    if (server.display.empty()) GTEST_SKIP() << "no Xvfb or xwininfo";
    const ScopedEnv display("DISPLAY", server.display.c_str());
    const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    eng::Director::reset();
    {
        eng::WindowSettings settings;
        settings.title = "Bare X";
        // The software renderer: the graphics card's, through Mesa here, leaks inside its driver.
        settings.renderer = eng::RendererChoice::SOFTWARE;
        eng::WindowBackend backend(settings);
        ASSERT_TRUE(backend.isOpen());
        LifecycleApp app;
        ASSERT_TRUE(app.launch(backend));
        eng::Director::getInstance().setOpenGLView(app.createGLView(settings.title));
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        SDL_Window* window = SDL_GetWindowFromID(1);
        ASSERT_NE(window, nullptr);
        eng::FrameLoop loop(backend);
        // A tenth of a second of turns, so every frame due is drawn and shown.
        auto play = [&] {
            for (int i = 0; i < 10; ++i) {
                loop.turn();
                SDL_Delay(10);
            }
        };
        play();
        const eng::Size before = xWindowSize(server.display, settings.title);
        ASSERT_GT(before.width, 0);
        for (int press = 1; press <= 2; ++press) {
            SCOPED_TRACE("F11 pressed " + std::to_string(press) + " times");
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = SDLK_F11;
            SDL_PushEvent(&e);
            e.type = SDL_KEYUP;
            SDL_PushEvent(&e);
            play();
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            EXPECT_EQ(xWindowSize(server.display, settings.title), before);
            EXPECT_EQ(eng::Size(static_cast<float>(w), static_cast<float>(h)), before);
        }
    }
    eng::Director::reset();
}
