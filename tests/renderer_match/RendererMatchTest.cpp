// The graphics card's renderer draws the game's frames as the software rasteriser does: every
// screen a player meets, drawn by both, compared by their peak signal-to-noise ratio.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "XvfbDisplay.h"
#include "app/ProcessReset.h"
#include "course/GameCourse.h"
#include "eng/app/Backend.h"
#include "eng/app/Director.h"
#include "eng/app/GLView.h"
#include "eng/app/WindowBackend.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/render/TextureImpl.h"
#include "eng/scene/Scene.h"
#include "eng/render/GpuRenderer.h"
#include "eng/render/WindowRenderer.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"
#include "harness/HeadlessRun.h"
#include "harness/ScreenTour.h"

namespace {

constexpr double kLeastPsnr = 35.0;
// Frames in one second of game time; the tests below count their waits in it.
constexpr unsigned kSecond = 60;

// Pixels copied out of a renderer, with the rows packed without padding: a 480x800 frame holds 480
// * 800 * 4 = 1,536,000 bytes.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

Frame readFrame(eng::WindowRenderer& renderer, int width, int height) {
    Frame frame{width, height, {}};
    renderer.readFrame([&](const uint8_t* pixels, int pitch) {
        // Copied row by row because `pitch`, the distance between row starts in bytes, may be
        // larger than the width * 4 bytes that hold pixels.
        for (int y = 0; y < height; ++y) {
            frame.rgba.insert(frame.rgba.end(), pixels + y * pitch, pixels + y * pitch + width * 4);
        }
    });
    return frame;
}

// Over the colour channels; infinite for equal frames.
double psnr(const Frame& a, const Frame& b) {
    // Frames of different sizes, or without pixels, score 0 and so fail the comparison instead of
    // being read out of bounds.
    if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 0;
    double squares = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        // Byte 3 of each pixel is alpha, which is left out here and in the divisor below.
        if (i % 4 == 3) continue;
        const double d = static_cast<double>(a.rgba[i]) - b.rgba[i];
        squares += d * d;
    }
    if (squares == 0) return std::numeric_limits<double>::infinity();
    // Three of four bytes were summed, 1,152,000 for a 480x800 frame. If each of them differed by
    // 1, the error would be 1 and the result about 48.1 dB.
    const double mse = squares / (static_cast<double>(a.rgba.size()) / 4 * 3);
    return 10 * std::log10(255.0 * 255.0 / mse);
}

// Started at the first call and kept until the program ends, so the tests share one X server. Its
// constructor sets DISPLAY and SDL's video driver, so this has to be called before a renderer or
// window is created.
const XvfbDisplay& display() {
    static XvfbDisplay xvfb;
    return xvfb;
}

// Runs each test once per frame size. `SetUp` makes the offscreen card renderer and an empty
// folder, `launch` starts a headless game of the same size, and `expectSameFrame` draws that
// game's current scene with both renderers. A test has to call `launch` before `expectSameFrame`,
// which uses `_run` without checking it.
class RendererMatch : public ::testing::TestWithParam<eng::Size> {
protected:
    void SetUp() override {
        ASSERT_TRUE(display().isRunning()) << display().error();
        resetProcessState();
        // The name of a parameterised test contains its size after a slash, as in
        // PauseAndResult/480x800, so each size works in a folder of its own.
        _dir = std::filesystem::path(MELONADE_BINARY_DIR) / "renderer_match" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        _width = static_cast<int>(GetParam().width);
        _height = static_cast<int>(GetParam().height);
        _gpu = eng::GpuRenderer::createOffscreen(_width, _height);
        ASSERT_NE(_gpu, nullptr) << "no accelerated SDL renderer on the test's X display";
    }
    void TearDown() override {
        // gtest calls TearDown even after SetUp failed, so either pointer may still be null here;
        // resetting a null pointer does nothing.
        _run.reset();
        _gpu.reset();
        resetProcessState();
        std::filesystem::remove_all(_dir);
    }

    // May be called several times in one test; each call replaces the run before it. The fixed
    // seed repeats the same game, and both renderers are given the same scene in any case.
    void launch(bool firstRun, harness::BotKind bot) {
        harness::RunOptions options;
        options.headless = true;
        options.frameSize = GetParam();
        options.saveDir = (_dir / "save").string();
        options.seed = 7;
        options.bot = bot;
        options.settings.push_back({"IsFirstRun", eng::Value(firstRun)});
        // The old run has to be gone before the state it worked on is reset, and the new one is
        // built only after that.
        _run.reset();
        resetProcessState();
        _run = std::make_unique<harness::HeadlessRun>(options);
        std::string error;
        ASSERT_TRUE(_run->start(error)) << error;
        _run->runFrames(1);
    }

    // The scene as it stands, drawn by both renderers.
    void expectSameFrame(const std::string& what) {
        // The cast is not checked at run time: it relies on the headless backend drawing with a
        // WindowRenderer.
        auto& software = static_cast<eng::WindowRenderer&>(_run->backend().getRenderer());
        eng::Director& director = eng::Director::getInstance();
        Frame drawn[2];
        eng::WindowRenderer* renderers[2] = {&software, _gpu.get()};
        for (int k = 0; k < 2; ++k) {
            // No game frame runs between the two draws, so both renderers see the same positions
            // and animation times.
            director.drawScene(*renderers[k]);
            drawn[k] = readFrame(*renderers[k], _width, _height);
        }
        const double match = psnr(drawn[0], drawn[1]);
        // An EXPECT and not an ASSERT, so that a poor match is still recorded and its frames can
        // still be saved below.
        EXPECT_GE(match, kLeastPsnr) << what << " at " << _width << "x" << _height;
        RecordProperty(what + "_psnr", std::to_string(match));
        // To look at both frames: MELONADE_RENDERER_SHOTS=folder.
        if (const char* shots = std::getenv("MELONADE_RENDERER_SHOTS")) {
            const std::string stem = std::string(shots) + "/" + what + "_" + std::to_string(_width) + "x" +
                                     std::to_string(_height);
            software.saveFrame(stem + "_software.png");
            _gpu->saveFrame(stem + "_gpu.png");
        }
    }

    std::filesystem::path _dir;
    int _width = 0, _height = 0;
    std::unique_ptr<eng::GpuRenderer> _gpu;
    std::unique_ptr<harness::HeadlessRun> _run;
};

// Each lesson once its dialog has stood for a moment, with its ring and mask; the human bot takes
// a while to react, so the moment comes before the lesson is done.
TEST_P(RendererMatch, TitleAndEveryTutorialLesson) {
    // An ASSERT inside `launch` only returns from `launch`; the wrapper is what stops the test
    // when the game did not start.
    ASSERT_NO_FATAL_FAILURE(launch(true, harness::BotKind::HUMAN));
    _run->runFrames(kSecond / 2);
    expectSameFrame("title");
    harness::pressModeButton(GAME_MODE_CLASSIC);
    const std::vector<std::pair<uint32_t, const char*>> lessons = {
        {COURSE_STEP_ATTACK_PROMPT, "lesson_attack"}, {COURSE_STEP_CUT_RIGHT, "lesson_cut_right"},
        {COURSE_STEP_CUT_LEFT, "lesson_cut_left"},    {COURSE_STEP_AVOID_RIGHT, "lesson_avoid_right"},
        {COURSE_STEP_AVOID_LEFT, "lesson_avoid_left"}};
    // Index of the lesson waited for. The list has to be in the order in which the course gives
    // the lessons, since a later one is not looked for until this one has been drawn.
    std::size_t next = 0;
    unsigned shownFor = 0;
    // Gives up after 120 * 60 = 7200 frames; the check after the loop then tells how many lessons
    // were reached.
    for (unsigned frame = 0; frame < 120 * kSecond && next < lessons.size(); ++frame) {
        _run->runFrames(1);
        const GameCourse* course = GameCourse::getInstance(GameControl::getCurLayer());
        const bool asking = course->getCourseStep() == lessons[next].first && course->getDialogLable();
        // Counts frames in a row: a dialog that closes, or another lesson, sets it back to 0. At 6
        // frames, a tenth of a second, the lesson is drawn.
        shownFor = asking ? shownFor + 1 : 0;
        if (shownFor == kSecond / 10) {
            expectSameFrame(lessons[next].second);
            ++next;
        }
    }
    EXPECT_EQ(next, lessons.size()) << "lessons reached: " << next;
}

TEST_P(RendererMatch, BusyArcadeGameAndEachEvent) {
    ASSERT_NO_FATAL_FAILURE(launch(false, harness::BotKind::GREEDY));
    harness::pressModeButton(GAME_MODE_ARCADE);
    _run->runFrames(15 * kSecond);
    expectSameFrame("arcade");
    using Start = void (*)(GameControl*);
    // The events are started by direct calls, because waiting for the right fruit to be cut would
    // leave their moment to chance.
    const std::vector<std::pair<Start, const char*>> events = {{&FunnySpriteManger::jetFruitFruitProc, "event_jet"},
                                                               {&FunnySpriteManger::frozenFruitProc, "event_frozen"},
                                                               {&FunnySpriteManger::doubleFruitProc, "event_double"}};
    for (const auto& [start, name] : events) {
        start(GameControl::getCurLayer());
        _run->runFrames(2 * kSecond);
        expectSameFrame(name);
    }
}

TEST_P(RendererMatch, PauseAndResult) {
    for (const harness::TourScreen screen : {harness::TourScreen::PAUSE, harness::TourScreen::RESULT}) {
        // Each screen gets a fresh game, so the result screen is not reached through the paused
        // one.
        ASSERT_NO_FATAL_FAILURE(launch(false, harness::BotKind::GREEDY));
        harness::enterTourScreen(*_run, screen);
        expectSameFrame(harness::tourScreenName(screen));
    }
}

// A window on a display with OpenGL draws through the card unless told otherwise, and its frame
// holds what the scene shows.
TEST(RendererChoice, AWindowDrawsThroughTheCardUnlessToldOtherwise) {
    ASSERT_TRUE(display().isRunning()) << display().error();
    const std::filesystem::path dir = std::filesystem::path(MELONADE_BINARY_DIR) / "renderer_match" / "choice";
    std::filesystem::create_directories(dir);
    // The setting and the renderer name expected for it. AUTO and GPU share the name and therefore
    // the picture file, which the second of them overwrites.
    const std::vector<std::pair<eng::RendererChoice, const char*>> cases = {
        {eng::RendererChoice::AUTO, "gpu"}, {eng::RendererChoice::GPU, "gpu"},
        {eng::RendererChoice::SOFTWARE, "software"}};
    for (const auto& [choice, drawn] : cases) {
        // The Director is a singleton, so the view and scene of the pass before are dropped before
        // a new window is opened.
        eng::Director::reset();
        eng::WindowSettings settings;
        settings.preferred = eng::Size(240, 400);
        settings.renderer = choice;
        eng::WindowBackend window(settings);
        ASSERT_TRUE(window.isOpen());
        EXPECT_STREQ(window.rendererName(), drawn);
        auto view = std::make_unique<eng::GLView>("test", window.getFrameSize());
        // The 240x400 window has the same proportions as the 480x800 design, so the scene fills it
        // at half scale.
        view->setDesignResolutionSize(480, 800, eng::ResolutionPolicy::FIXED_HEIGHT);
        eng::Director::getInstance().setOpenGLView(std::move(view));
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::LayerColor::create(eng::Color4B(200, 120, 40, 255)));
        eng::Director::getInstance().runWithScene(scene);
        eng::Director::getInstance().drawScene(window.getRenderer());
        window.present();
        const std::string png = (dir / (std::string(drawn) + ".png")).string();
        ASSERT_TRUE(window.renderTo(png)) << drawn;
        // The picture is read back from disk, so the check covers the drawing and the saved file
        // together.
        eng::Texture2D* shot = eng::Texture2D::createWithFile(png);
        ASSERT_NE(shot, nullptr);
        const SDL_Surface* pixels = shot->impl().surface;
        ASSERT_NE(pixels, nullptr);
        // The middle pixel, counted in bytes: in a 240x400 picture that is row 200 and byte 120 *
        // 4 = 480 within it.
        const auto* centre = static_cast<const uint8_t*>(pixels->pixels) + pixels->h / 2 * pixels->pitch + pixels->w / 2 * 4;
        EXPECT_EQ(eng::Color4B(centre[0], centre[1], centre[2], centre[3]), eng::Color4B(200, 120, 40, 255)) << drawn;
        // Emptied while `window` still exists, so objects waiting in the pool are let go before
        // the renderer is.
        eng::AutoreleasePool::getInstance().clear();
    }
    eng::Director::reset();
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Screens, RendererMatch, ::testing::Values(eng::Size(480, 800), eng::Size(1080, 2340)),
                         [](const ::testing::TestParamInfo<eng::Size>& size) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // so the size is written as 480x800.
                             return std::to_string(static_cast<int>(size.param.width)) + "x" +
                                    std::to_string(static_cast<int>(size.param.height));
                         });

}  // namespace
