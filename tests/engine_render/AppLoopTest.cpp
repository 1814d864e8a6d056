/*
 * Drives the layer between the platform and the scene: the clock that turns elapsed time into
 * whole frames, keys that stand in for fingers, the launch of an application and one turn of the
 * frame loop. The director is a shared instance, so tests that use it reset it at both ends. The
 * launch runs on a headless backend and the loop on a scripted one, whose list of calls gives the
 * order to check.
 */
#include <gtest/gtest.h>

#include "eng/app/Application.h"
#include "eng/app/Backend.h"
#include "eng/app/Director.h"
#include "eng/app/FrameLoop.h"
#include "eng/app/FrameClock.h"
#include "eng/app/GLView.h"
#include "eng/app/HeadlessBackend.h"
#include "eng/app/KeyFingers.h"
#include "eng/input/EventDispatcher.h"
#include "eng/input/EventListener.h"
#include "eng/render/Renderer.h"
#include "eng/scene/Scene.h"

namespace {

// Steps of one clock: frames[i] is what advance must return for elapsed[i], so the two lists need
// the same length.
struct ClockCase {
    const char* name;
    std::vector<double> elapsed;
    std::vector<int> frames;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(FrameClockTest, RunsWholeFramesAndCapsCatchUp) {
    // Frames of 10 ms, at most 5 for one call. One clock serves the entire row, since the time
    // left over from a step counts towards the next.
    eng::FrameClock clock(0.01, 5);
    for (std::size_t i = 0; i < GetParam().elapsed.size(); ++i) {
        EXPECT_EQ(clock.advance(GetParam().elapsed[i]), GetParam().frames[i]) << "step " << i;
    }
}

// 4 + 4 + 4 ms gives one frame with 2 ms left, and 9 more give another. A stall of 1 s yields 5
// frames and forgets the rest, or the next 4 ms would yield frames too. A negative step is dropped
// and leaves no debt, so the following 10 ms are one full frame.
INSTANTIATE_TEST_SUITE_P(
    Steps, FrameClockTest,
    ::testing::Values(ClockCase{"AccumulatesPartialFrames", {0.004, 0.004, 0.004, 0.009}, {0, 0, 1, 1}},
                      ClockCase{"SeveralDueAtOnce", {0.035, 0.005}, {3, 1}},
                      ClockCase{"StallIsCappedAndForgotten", {1.0, 0.004}, {5, 0}},
                      ClockCase{"NegativeTimeIsIgnored", {-1.0, 0.01}, {0, 1}}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

// Collects what the touch listener hears.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        auto view = std::make_unique<eng::GLView>("test", eng::Size(720, 1280));
        // The height of 800 is fixed, so the scale is 1280 / 800 = 1.6 and the visible width 720 /
        // 1.6 = 450.
        view->setDesignResolutionSize(480, 800, eng::ResolutionPolicy::FIXED_HEIGHT);
        eng::Director::getInstance().setOpenGLView(std::move(view));
        scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene);
        auto* listener = eng::EventListenerTouchAllAtOnce::create();
        auto record = [this](const char* phase) {
            return [this, phase](const std::vector<eng::Touch*>& touches, eng::Event*) {
                for (eng::Touch* t : touches) heard.push_back({phase, t->getId(), t->getLocation()});
            };
        };
        listener->onTouchesBegan = record("began");
        listener->onTouchesEnded = record("ended");
        listener->onTouchesCancelled = record("cancelled");
        eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, scene);
    }
    void TearDown() override { eng::Director::reset(); }

    struct Heard {
        std::string phase;
        int id;
        eng::Vec2 at;
    };
    eng::Scene* scene = nullptr;
    std::vector<Heard> heard;
};

TEST_F(InputTest, FingerKeysHoldATouchOnTheirHalf) {
    eng::KeyFingers keys;
    eng::Director& director = eng::Director::getInstance();
    const eng::GLView& view = *director.getOpenGLView();
    eng::EventDispatcher& dispatcher = director.getEventDispatcher();

    // A held key counts as one finger however often it repeats. Repeats and stray releases return
    // true, as the key is handled, but send no touch, so six calls lead to three events. A key
    // that isn't a finger returns false.
    EXPECT_TRUE(keys.handleKey(eng::KeyCode::KEY_LEFT_FINGER, true, view, dispatcher));
    EXPECT_TRUE(keys.handleKey(eng::KeyCode::KEY_LEFT_FINGER, true, view, dispatcher));  // repeat
    EXPECT_TRUE(keys.handleKey(eng::KeyCode::KEY_RIGHT_FINGER, true, view, dispatcher));
    EXPECT_TRUE(keys.isHeld(eng::KeyCode::KEY_LEFT_FINGER));
    EXPECT_TRUE(keys.handleKey(eng::KeyCode::KEY_LEFT_FINGER, false, view, dispatcher));
    EXPECT_TRUE(keys.handleKey(eng::KeyCode::KEY_LEFT_FINGER, false, view, dispatcher));  // stray release
    EXPECT_FALSE(keys.handleKey(eng::KeyCode::KEY_BACK, true, view, dispatcher));

    // The centres of the two halves of the visible area (450x800 on this screen).
    const eng::Vec2 origin = director.getVisibleOrigin();
    ASSERT_FLOAT_EQ(director.getVisibleSize().width, 450.0f);
    // The fingers sit at a quarter and three quarters of the width, 112.5 and 337.5, and at half
    // the height. The count is asserted because the lines below index the list.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].phase, "began");
    EXPECT_EQ(heard[0].id, eng::KeyFingers::kLeftTouchId);
    EXPECT_FLOAT_EQ(heard[0].at.x, origin.x + 112.5f);
    EXPECT_FLOAT_EQ(heard[0].at.y, origin.y + 400.0f);
    EXPECT_EQ(heard[1].phase, "began");
    EXPECT_EQ(heard[1].id, eng::KeyFingers::kRightTouchId);
    EXPECT_FLOAT_EQ(heard[1].at.x, origin.x + 337.5f);
    EXPECT_EQ(heard[2].phase, "ended");
    EXPECT_EQ(heard[2].id, eng::KeyFingers::kLeftTouchId);
}

class RecordingApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        calls.push_back("launched");
        eng::Director& director = eng::Director::getInstance();
        // A view set beforehand is kept; otherwise one is made, and the launch test expects it to
        // have the backend's frame size.
        if (!director.getOpenGLView()) director.setOpenGLView(createGLView("Title"));
        director.runWithScene(eng::Scene::create());
        return launchResult;
    }
    std::vector<std::string> calls;
    bool launchResult = true;
};

TEST(Application, LaunchRunsHooksInOrderAndSizesTheView) {
    eng::Director::reset();
    {
        eng::HeadlessBackend backend(eng::Size(360, 640));
        RecordingApp app;
        EXPECT_EQ(eng::Application::getInstance(), &app);
        ASSERT_TRUE(app.launch(backend));
        EXPECT_EQ(app.calls, (std::vector<std::string>{"launched"}));
        ASSERT_NE(eng::Director::getInstance().getOpenGLView(), nullptr);
        EXPECT_EQ(eng::Director::getInstance().getOpenGLView()->getFrameSize(), eng::Size(360, 640));
        // The director is emptied while the backend and the app still exist, because its view was
        // made through them. The app's end then clears the instance pointer.
        eng::Director::reset();
    }
    EXPECT_EQ(eng::Application::getInstance(), nullptr);
}

// Writes down what the frame loop asks of it, in order.
class ScriptedBackend : public eng::Backend {
public:
    // Shares the backend's list, so that draws and the loop's other calls fall into one order.
    // Beginning a frame stands for drawing it; the triangles are ignored.
    class Log : public eng::Renderer {
    public:
        explicit Log(std::vector<std::string>& out) : _out(out) {}
        void beginFrame(const eng::Color4B&, const eng::FrameMapping&) override { _out.push_back("draw"); }
        void drawTriangles(const eng::Texture2D*, const eng::Vertex*, int, const int*, int, eng::BlendMode) override {}
        void endFrame() override {}
        bool saveFrame(const std::string&) override { return true; }

    private:
        std::vector<std::string>& _out;
    };

    eng::Size getFrameSize() const override { return eng::Size(480, 800); }
    void setTitle(const std::string&) override {}
    eng::Renderer& getRenderer() override { return renderer; }
    const char* rendererName() const override { return "software"; }
    void pollInput() override {
        calls.push_back("input");
        if (quitOnInput) _quit = true;
    }
    int framesDue() override { return due; }
    bool showsFrames() const override { return shown; }
    void present() override { calls.push_back("present"); }
    bool renderTo(const std::string&) override { return true; }
    bool shouldQuit() const override { return _quit; }
    void requestQuit() override { _quit = true; }

    // The list is declared before the renderer, which takes a reference to it: members are built
    // in this order and destroyed in reverse.
    std::vector<std::string> calls;
    Log renderer{calls};
    int due = 1;
    bool shown = true;
    bool quitOnInput = false;

private:
    bool _quit = false;
};

struct TurnCase {
    const char* name;
    int due;
    bool shown;
    bool quitOnInput;
    std::vector<std::string> calls;
};

void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameLoopTurn : public ::testing::TestWithParam<TurnCase> {};

// Input first, then each due frame between its hooks; only the last frame of the turn is drawn
// and shown, before its after hook.
TEST_P(FrameLoopTurn, RunsInputThenTheFramesDueAndShowsTheLast) {
    const TurnCase& c = GetParam();
    eng::Director::reset();
    eng::Director::getInstance().runWithScene(eng::Scene::create());
    ScriptedBackend backend;
    backend.due = c.due;
    backend.shown = c.shown;
    backend.quitOnInput = c.quitOnInput;
    eng::FrameLoop loop(backend);
    eng::Director& director = eng::Director::getInstance();
    // The director's frame count rises between the two hooks, so a frame's pair reads "before 0"
    // and "after 1". The hooks write to the same list as the backend.
    loop.setFrameHooks([&] { backend.calls.push_back("before " + std::to_string(director.getTotalFrames())); },
                       [&] { backend.calls.push_back("after " + std::to_string(director.getTotalFrames())); });
    const int ran = loop.turn();
    EXPECT_EQ(ran, c.quitOnInput ? 0 : c.due);
    EXPECT_EQ(director.getTotalFrames(), static_cast<unsigned>(ran));
    EXPECT_EQ(backend.calls, c.calls);
    eng::Director::reset();
}

// With three frames due, the first two run their hooks without a draw, and the third is painted
// and shown before its after hook. A backend that shows no frames still runs them, so game time
// goes on. Quitting during input drops the two that were due.
INSTANTIATE_TEST_SUITE_P(
    Turns, FrameLoopTurn,
    ::testing::Values(
        TurnCase{"OneFrameDrawnAndShown", 1, true, false, {"input", "before 0", "draw", "present", "after 1"}},
        TurnCase{"ThreeDueOnlyTheLastPainted",
                 3,
                 true,
                 false,
                 {"input", "before 0", "after 1", "before 1", "after 2", "before 2", "draw", "present", "after 3"}},
        TurnCase{"HiddenRunsUnpainted", 2, false, false, {"input", "before 0", "after 1", "before 1", "after 2"}},
        TurnCase{"NoneDueDrawsNothing", 0, true, false, {"input"}},
        TurnCase{"QuitDuringInputRunsNothing", 2, true, true, {"input"}}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

}  // namespace
