/*
 * Tests the frame loop and what hangs on it: scene changes, the counting of time, the release of
 * autoreleased objects, the mapping between screen and design sizes, and a recording audio engine.
 * Scenes write their life events into a log, so that the order within a frame can be compared as a
 * list. The screen tests use a view alone, without a director. The audio tests swap the shared
 * engine and put a new one in place at their end.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "eng/app/GLView.h"
#include "eng/audio/AudioEngine.h"
#include "eng/audio/RecordingAudioEngine.h"
#include "eng/base/Containers.h"

namespace {

using enginetest::EngineFixture;

// The scene log outlives the director's tear-down, which releases the last scene.
class DirectorTest : public EngineFixture {
protected:
    std::vector<std::string> log;
};

// A scene that reports its life.
class TrackedScene : public eng::Scene {
public:
    // The log is set after init, so nothing that init sets off may write to it. The destructor
    // uses the log unchecked, so scenes must be made here, and the log must outlive them.
    static TrackedScene* create(std::vector<std::string>& log, const std::string& name) {
        auto* scene = new TrackedScene();
        scene->init();
        scene->_log = &log;
        scene->_name = name;
        scene->autorelease();
        return scene;
    }
    ~TrackedScene() override { _log->push_back(_name + " released"); }
    void onEnter() override {
        eng::Scene::onEnter();
        _log->push_back(_name + " enter");
    }
    // The exit is noted before the base class acts on it, whereas the entry is noted after.
    void onExit() override {
        _log->push_back(_name + " exit");
        eng::Scene::onExit();
    }
    void update(float) override { _log->push_back(_name + " update"); }

private:
    std::vector<std::string>* _log = nullptr;
    std::string _name;
};

TEST_F(DirectorTest, ReplacedSceneLeavesAtTheNextFrameAndIsReleasedAfterIt) {
    director().replaceScene(TrackedScene::create(log, "old"));
    runFrames(1);
    director().getRunningScene()->scheduleUpdate();
    runFrames(1);
    // This drops what the old scene wrote on entering and updating, leaving just the events of the
    // change.
    log.clear();

    eng::Scene* next = TrackedScene::create(log, "new");
    director().replaceScene(next);
    next->scheduleUpdate();
    EXPECT_TRUE(log.empty());
    runFrames(1);
    // The change comes before the updates, so the old scene gets no update in this frame and the
    // new one already does. The old scene is released last, after the new one has run.
    EXPECT_EQ(log, (std::vector<std::string>{"old exit", "new enter", "new update", "old released"}));
}

TEST_F(DirectorTest, FrameLoopCountsTimeAndStopsWhenTheAnimationStops) {
    runFrames(3);
    EXPECT_EQ(director().getTotalFrames(), 3u);
    // Three frames of 1/60 s make 0.05 s. While the animation is stopped, mainLoop may still be
    // called but counts nothing.
    EXPECT_NEAR(director().getTotalTime(), 0.05, 1e-6);
    director().stopAnimation();
    runFrames(5);
    EXPECT_EQ(director().getTotalFrames(), 3u);
    director().startAnimation();
    runFrames(1);
    EXPECT_EQ(director().getTotalFrames(), 4u);
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    eng::Array* kept = eng::Array::create();
    kept->retain();
    eng::Array* dropped = eng::Array::create();
    kept->addObject(eng::Integer::create(7));
    EXPECT_TRUE(eng::AutoreleasePool::getInstance().contains(dropped));
    runFrames(1);
    // The object behind dropped is gone by now; its pointer serves as a value to look for and must
    // not be followed. The kept array is left with the one reference taken above, and it holds the
    // number in turn.
    EXPECT_FALSE(eng::AutoreleasePool::getInstance().contains(dropped));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(kept->at<eng::Integer>(0)->getValue(), 7);
    kept->release();
}

TEST_F(DirectorTest, VisibleAreaComesFromTheViewOrIsTheDefaultDesign) {
    EXPECT_EQ(director().getVisibleSize(), eng::Size(480, 800));
    EXPECT_EQ(director().getVisibleOrigin(), eng::Vec2::ZERO);
    auto view = std::make_unique<eng::GLView>("test", eng::Size(720, 1280));
    // A fixed height gives the scale 1280 / 800 = 1.6, so the visible width is 720 / 1.6 = 450.
    view->setDesignResolutionSize(480, 800, eng::ResolutionPolicy::FIXED_HEIGHT);
    director().setOpenGLView(std::move(view));
    EXPECT_EQ(director().getVisibleSize(), eng::Size(450, 800));
    EXPECT_EQ(director().getVisibleOrigin(), eng::Vec2::ZERO);
    EXPECT_EQ(director().getWinSize(), eng::Size(450, 800));
}

struct Adaptation {
    const char* name;
    eng::Size frame;
    eng::ResolutionPolicy policy;
    eng::Size visible;
    eng::Vec2 origin;
    float scaleX, scaleY;
};

void PrintTo(const Adaptation& c, std::ostream* os) {
    *os << c.name;
}

class ScreenAdaptation : public ::testing::TestWithParam<Adaptation> {};

TEST_P(ScreenAdaptation, VisibleAreaAndScaleFollowThePolicy) {
    const Adaptation& a = GetParam();
    eng::GLView view("test", a.frame);
    view.setDesignResolutionSize(480, 800, a.policy);
    EXPECT_EQ(view.getVisibleSize(), a.visible);
    EXPECT_EQ(view.getVisibleOrigin(), a.origin);  // exact: a 480 x 800 screen has no tiny remainder
    EXPECT_FLOAT_EQ(view.getScaleX(), a.scaleX);
    EXPECT_FLOAT_EQ(view.getScaleY(), a.scaleY);
}

// Fixed height or width takes the scale from that side and lets the other side grow or shrink, so
// 960 x 800 shows 960 units across. SHOW_ALL takes the smaller of 960 / 480 = 2 and 800 / 800 = 1
// and keeps the design size. EXACT_FIT scales the sides apart: 960 / 480 = 2 and 400 / 800 = 0.5.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenAdaptation,
    ::testing::Values(
        Adaptation{"Phone720", {720, 1280}, eng::ResolutionPolicy::FIXED_HEIGHT, {450, 800}, {0, 0}, 1.6f, 1.6f},
        Adaptation{"Design", {480, 800}, eng::ResolutionPolicy::FIXED_HEIGHT, {480, 800}, {0, 0}, 1, 1},
        Adaptation{"Wide", {960, 800}, eng::ResolutionPolicy::FIXED_HEIGHT, {960, 800}, {0, 0}, 1, 1},
        Adaptation{"ShowAllLetterbox", {960, 800}, eng::ResolutionPolicy::SHOW_ALL, {480, 800}, {0, 0}, 1, 1},
        Adaptation{"ExactFitStretch", {960, 400}, eng::ResolutionPolicy::EXACT_FIT, {480, 800}, {0, 0}, 2, 0.5f},
        Adaptation{"FixedWidth", {480, 960}, eng::ResolutionPolicy::FIXED_WIDTH, {480, 960}, {0, 0}, 1, 1}),
    [](const ::testing::TestParamInfo<Adaptation>& info) { return info.param.name; });

TEST(ScreenMapping, PixelsMapOntoTheVisibleAreaWithYUp) {
    eng::GLView view("test", eng::Size(720, 1280));
    view.setDesignResolutionSize(480, 800, eng::ResolutionPolicy::FIXED_HEIGHT);
    // Pixels count down from the top and world units up from the bottom. At the scale 1.6, pixel
    // (360, 640) becomes (360 / 1.6, 800 - 640 / 1.6) = (225, 400).
    const struct {
        eng::Vec2 pixel, world;
    } cases[] = {{{0, 0}, {0, 800}}, {{720, 1280}, {450, 0}}, {{360, 640}, {225, 400}}};
    for (const auto& c : cases) {
        const eng::Vec2 world = view.pixelToWorld(c.pixel);
        EXPECT_NEAR(world.x, c.world.x, 1e-3);
        EXPECT_NEAR(world.y, c.world.y, 1e-3);
        const eng::Vec2 back = view.worldToPixel(world);
        EXPECT_NEAR(back.x, c.pixel.x, 1e-3);
        EXPECT_NEAR(back.y, c.pixel.y, 1e-3);
    }
}

TEST(ScreenMapping, EmptyFrameLogsAndKeepsAUsableScale) {
    // No fixture prepares the shared log here, so the test clears it itself; the count of one
    // entry below depends on that.
    eng::LogBook::getInstance().setEcho(false);
    eng::LogBook::getInstance().clear();
    eng::GLView view("test", eng::Size(0, 0));
    view.setDesignResolutionSize(480, 800, eng::ResolutionPolicy::FIXED_HEIGHT);
    // A height of 0 would make the scale 0 and the visible width a division by it. The view falls
    // back to scale 1 and the design size instead.
    EXPECT_EQ(view.getScaleX(), 1);
    EXPECT_EQ(view.getVisibleSize(), eng::Size(480, 800));
    ASSERT_EQ(eng::LogBook::getInstance().entries().size(), 1u);
    EXPECT_EQ(eng::LogBook::getInstance().entries()[0].level, eng::LogLevel::Warning);
}

// A run nobody reads the sounds of keeps none, but the recorder still answers as a player would.
TEST_F(DirectorTest, RecordingAudioEngineToldToKeepNoCallsStillTracksTheMusic) {
    // Installing null makes the next getInstance supply a new recorder, so no calls or settings
    // from an earlier test are left.
    eng::AudioEngine::install(nullptr);
    auto* audio = dynamic_cast<eng::RecordingAudioEngine*>(&eng::AudioEngine::getInstance());
    ASSERT_NE(audio, nullptr);
    audio->playEffect("sound/cut.mp3", 0.0f);
    audio->setKeepCalls(false);
    // Switching the keeping off also throws away the effect recorded before it. Preloads are
    // stored apart and go on being counted.
    EXPECT_TRUE(audio->calls().empty());
    audio->preloadEffect("sound/cut.mp3");
    audio->playBackgroundMusic("sound/title.mp3", true);
    EXPECT_NE(audio->playEffect("sound/cut.mp3", 0.0f), 0u);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->calls().empty());
    EXPECT_EQ(audio->preloads().size(), 1u);
    audio->setKeepCalls(true);
    audio->stopBackgroundMusic(false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->calls().size(), 1u);
    // The recorder is given up here, and the audio pointer must not be used after this.
    eng::AudioEngine::install(nullptr);
}

TEST_F(DirectorTest, RecordingAudioEngineStampsCallsWithGameTime) {
    eng::AudioEngine::install(nullptr);
    auto* audio = dynamic_cast<eng::RecordingAudioEngine*>(&eng::AudioEngine::getInstance());
    ASSERT_NE(audio, nullptr);
    // Six frames make 0.1 s, the time expected for the three plays; the stop comes after six more,
    // at 0.2 s.
    runFrames(6);
    audio->playBackgroundMusic("sound/title.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    const unsigned first = audio->playEffect("sound/cut.mp3", 0.0f);
    const unsigned second = audio->playEffect("sound/cut.mp3", 0.35f);
    runFrames(6);
    audio->stopBackgroundMusic(false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);

    using Channel = eng::RecordingAudioEngine::Channel;
    const auto& calls = audio->calls();
    // The loop below indexes the expected table by the number of calls, so a different count has
    // to end the test here.
    ASSERT_EQ(calls.size(), 4u);
    const struct {
        Channel channel;
        const char* kind;
        const char* path;
        double time;
        float pan;
    } expected[] = {{Channel::MUSIC, "play", "sound/title.mp3", 0.1, 0.0f},
                    {Channel::EFFECT, "play", "sound/cut.mp3", 0.1, 0.0f},
                    {Channel::EFFECT, "play", "sound/cut.mp3", 0.1, 0.35f},
                    {Channel::MUSIC, "stop", "", 0.2, 0.0f}};
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].channel, expected[i].channel) << i;
        EXPECT_EQ(calls[i].kind, expected[i].kind) << i;
        EXPECT_EQ(calls[i].path, expected[i].path) << i;
        EXPECT_NEAR(calls[i].time, expected[i].time, 1e-6) << i;
        EXPECT_EQ(calls[i].pan, expected[i].pan) << i;
    }
    eng::AudioEngine::install(nullptr);
}

}  // namespace
