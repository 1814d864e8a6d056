#include "eng/app/WindowBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <SDL.h>
#include <SDL_syswm.h>

#include "eng/app/Application.h"
#include "eng/app/Director.h"
#include "eng/app/GLView.h"
#include "eng/app/Letterbox.h"
#include "eng/app/SceneSnapshot.h"
#include "eng/audio/RecordingAudioEngine.h"
#include "eng/audio/SdlMixerAudioEngine.h"
#include "eng/base/Log.h"
#include "eng/input/EventDispatcher.h"
#include "eng/render/GpuRenderer.h"
#include "eng/render/SdlRenderer.h"

namespace eng {

struct WindowBackend::Window {
    SDL_Window* window = nullptr;
    bool ownsAudio = false;
    ~Window() {
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

namespace {

// The preferred size, shrunk to fit nine tenths of the desktop's usable area.
Size fitToDesktop(Size preferred) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return preferred;
    const float scale = std::min({1.0f, 0.9f * usable.w / preferred.width, 0.9f * usable.h / preferred.height});
    return Size(std::floor(preferred.width * scale), std::floor(preferred.height * scale));
}

// With no display SDL settles for a driver that shows nothing, and the window would run unseen
// until killed; a driver named in SDL_VIDEODRIVER is meant, though.
constexpr const char* kNoDisplay = "no display found: set DISPLAY, or run with --headless";

// On Linux a display is named in the environment; looking for one without it only probes each
// driver in turn (their libraries print lines of their own) and settles for an unseen one.
bool displayExpected() {
#if defined(__linux__) && !defined(__ANDROID__)
    return SDL_getenv("SDL_VIDEODRIVER") || SDL_getenv("DISPLAY") || SDL_getenv("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// Under X11 a window manager makes a window full screen. With none SDL takes the window for full
// screen all the same and draws a desktop-sized frame into the window, which stays as it was; so
// switch only when an EWMH window manager says it is there. Xlib is reached through SDL's own
// loader, as SDL reaches it.
bool fullScreenCanTake(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return true;
    auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(SDL_LoadFunction(xlib, "XInternAtom"));
    auto getProperty = reinterpret_cast<decltype(&XGetWindowProperty)>(SDL_LoadFunction(xlib, "XGetWindowProperty"));
    auto release = reinterpret_cast<decltype(&XFree)>(SDL_LoadFunction(xlib, "XFree"));
    bool managed = true;
    if (internAtom && getProperty && release) {
        Display* display = info.info.x11.display;
        const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        managed = check != None &&
                  getProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                              &count, &after, &data) == Success &&
                  data && count == 1;
        if (data) release(data);
    }
    SDL_UnloadObject(xlib);
    return managed;
#else
    (void)window;
    return true;
#endif
}

// Smaller than this the buttons could not be hit.
constexpr SDL_Point kMinimumWindow{180, 320};

// In a browser the page fits the canvas to the screen: the frame is the size the page asks for,
// and SDL must not resize the canvas to its size on the page.
#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

std::unique_ptr<WindowRenderer> rendererFor(SDL_Window* window, RendererChoice choice) {
    if (choice != RendererChoice::SOFTWARE) {
        if (std::unique_ptr<WindowRenderer> gpu = GpuRenderer::createForWindow(window)) return gpu;
        if (choice == RendererChoice::GPU) logWarning("WindowBackend: no graphics card to draw with; drawing in software");
    }
    return SdlRenderer::createForWindow(window);
}

}  // namespace

WindowBackend::WindowBackend(WindowSettings settings)
    : _settings(std::move(settings)), _window(std::make_unique<Window>()), _clock(1.0 / 60.0) {
    Size preferred = _settings.preferred;
    if (preferred.width < 1 || preferred.height < 1) preferred = WindowSettings().preferred;
    if (!displayExpected()) {
        _failure = kNoDisplay;
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logError("WindowBackend: no video: %s", SDL_GetError());
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool unseen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (unseen && !SDL_getenv("SDL_VIDEODRIVER")) {
        _failure = kNoDisplay;
        return;
    }
    // On X11 the window's own shared-memory image shows a frame for the price of a copy; SDL would
    // otherwise upload it into a GL texture, which under a software GL (no GPU, Xvfb) costs more
    // than drawing the frame. The environment's SDL_FRAMEBUFFER_ACCELERATION still wins.
    if (driver && std::strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    _frameSize = kInBrowser ? preferred : fitToDesktop(preferred);
    _window->window = SDL_CreateWindow(_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       static_cast<int>(_frameSize.width), static_cast<int>(_frameSize.height),
                                       SDL_WINDOW_SHOWN | (kInBrowser ? 0 : SDL_WINDOW_RESIZABLE));
    if (!_window->window) {
        logError("WindowBackend: cannot open a window: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowMinimumSize(_window->window, kMinimumWindow.x, kMinimumWindow.y);
    _renderer = rendererFor(_window->window, _settings.renderer);
    if (!_renderer) return;
    // Sounds are recorded for run reports and played through the mixer.
    if (auto audio = SdlMixerAudioEngine::open()) {
        AudioEngine::install(std::make_unique<RecordingAudioEngine>(std::move(audio)));
        _window->ownsAudio = true;
    }
    // The renderer and the sound device's format have lines of their own.
    logInfo("SDL opened video driver %s", driver);
    _lastTicks = SDL_GetPerformanceCounter();
}

WindowBackend::~WindowBackend() {
    if (_window->ownsAudio) AudioEngine::install(nullptr);
    _renderer.reset();
}

KeyCode WindowBackend::keyFor(int sym) const {
    if (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) return KeyCode::KEY_BACK;
    // SDL names a letter key by its lower-case character.
    if (_settings.leftFingerKey != 0 && sym == _settings.leftFingerKey) return KeyCode::KEY_LEFT_FINGER;
    if (_settings.rightFingerKey != 0 && sym == _settings.rightFingerKey) return KeyCode::KEY_RIGHT_FINGER;
    return KeyCode::KEY_OTHER;
}

void WindowBackend::setTitle(const std::string& title) {
    if (_window->window) SDL_SetWindowTitle(_window->window, title.c_str());
}

Renderer& WindowBackend::getRenderer() { return *_renderer; }

const char* WindowBackend::rendererName() const { return _renderer ? _renderer->name() : "software"; }

void WindowBackend::cancelTouches() {
    Director::getInstance().getEventDispatcher().cancelAllTouches();
    _mouseDown = false;
    _fingers.clear();
    _keyFingers.releaseAllSilently();
}

int WindowBackend::fingerId(long long sdlFinger, bool allocate) {
    auto it = _fingers.find(sdlFinger);
    if (it != _fingers.end()) return it->second;
    if (!allocate) return -1;
    const int id = _nextFingerId++;
    if (_nextFingerId >= KeyFingers::kLeftTouchId) _nextFingerId = 1;
    _fingers.emplace(sdlFinger, id);
    return id;
}

void WindowBackend::handleEvent(const void* sdlEvent) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    Director& director = Director::getInstance();
    EventDispatcher& dispatcher = director.getEventDispatcher();
    const GLView* view = director.getOpenGLView();
    switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            notify(WindowNotice::LOST_FOCUS);
            if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
            break;
        case SDL_APP_WILLENTERFOREGROUND:
            if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                cancelTouches();
                notify(WindowNotice::LOST_FOCUS);
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                // A browser tells of its page going to the background as the window hidden.
                notify(WindowNotice::LOST_FOCUS);
                if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
                if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
            } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED && _renderer) {
                _renderer->showAllNextTime();
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool pressed = e.type == SDL_KEYDOWN;
            if (handleWindowKey(e.key.keysym.sym, e.key.keysym.mod, pressed && !e.key.repeat)) break;
            const KeyCode key = keyFor(e.key.keysym.sym);
            if (key == KeyCode::KEY_LEFT_FINGER || key == KeyCode::KEY_RIGHT_FINGER) {
                if (view) _keyFingers.handleKey(key, pressed, *view, dispatcher);
            } else if (!(pressed && e.key.repeat)) {
                dispatcher.dispatchKey(key, pressed);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            const Uint32 device = e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which;
            if (!view || device == SDL_TOUCH_MOUSEID) break;  // fingers arrive on their own
            if (e.type == SDL_MOUSEMOTION) {
                if (!_mouseDown) break;
                dispatcher.dispatchTouches(TouchPhase::MOVED,
                                           {{0, toWorld(*view, Vec2(static_cast<float>(e.motion.x),
                                                                    static_cast<float>(e.motion.y)))}});
                break;
            }
            if (e.button.button != SDL_BUTTON_LEFT) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == _mouseDown) break;
            _mouseDown = down;
            const Vec2 at = toWorld(*view, Vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            dispatcher.dispatchTouches(down ? TouchPhase::BEGAN : TouchPhase::ENDED, {{0, at}});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (!view) break;
            const int id = fingerId(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            const Size window = windowSize();
            const Vec2 at = toWorld(*view, Vec2(e.tfinger.x * window.width, e.tfinger.y * window.height));
            const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::BEGAN
                                     : e.type == SDL_FINGERUP ? TouchPhase::ENDED
                                                              : TouchPhase::MOVED;
            if (phase == TouchPhase::ENDED) _fingers.erase(static_cast<long long>(e.tfinger.fingerId));
            dispatcher.dispatchTouches(phase, {{id, at}});
            break;
        }
        default:
            break;
    }
}

Size WindowBackend::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window->window, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

Vec2 WindowBackend::toWorld(const GLView& view, const Vec2& windowPoint) const {
    return view.pixelToWorld(Letterbox(_frameSize, windowSize()).toFrame(windowPoint));
}

// F11 and Alt+Enter switch full screen, F12 asks for a screenshot; the game never hears them.
bool WindowBackend::handleWindowKey(int sym, int mod, bool pressed) {
    const bool fullScreenKey = sym == SDLK_F11 || (sym == SDLK_RETURN && (mod & KMOD_ALT) != 0);
    if (!fullScreenKey && sym != SDLK_F12) return false;
    if (!pressed) return true;
    if (sym == SDLK_F12) {
        notify(WindowNotice::SCREENSHOT);
        return true;
    }
    const bool full = (SDL_GetWindowFlags(_window->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full && !fullScreenCanTake(_window->window)) {
        logWarning("WindowBackend: full screen needs a window manager; the window stays as it is");
        return true;
    }
    if (SDL_SetWindowFullscreen(_window->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        logWarning("WindowBackend: cannot switch full screen: %s", SDL_GetError());
    }
    return true;
}

void WindowBackend::pollInput() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(&e);
    if (!_renderer) _quit = true;
}

int WindowBackend::framesDue() {
    const unsigned long long now = SDL_GetPerformanceCounter();
    const double elapsed = static_cast<double>(now - _lastTicks) / static_cast<double>(SDL_GetPerformanceFrequency());
    _lastTicks = now;
    _clock.setFrameSeconds(Director::getInstance().getAnimationInterval());
    return _clock.advance(elapsed);
}

// A minimised or hidden window shows nothing.
bool WindowBackend::showsFrames() const {
    return _renderer && (SDL_GetWindowFlags(_window->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void WindowBackend::present() { _renderer->present(); }

// Sleep to the next frame, never spin: a millisecond late is caught up by the clock.
void WindowBackend::waitForNextFrame() {
    const double wait = _clock.untilNextFrame();
    if (wait > 0) SDL_Delay(static_cast<Uint32>(std::ceil(wait * 1000.0)));
}

bool WindowBackend::renderTo(const std::string& pngPath) {
    if (!_renderer) {
        logError("WindowBackend: no window to draw \"%s\" from", pngPath.c_str());
        return false;
    }
    return snapshotScene(*_renderer, pngPath);
}

}  // namespace eng
