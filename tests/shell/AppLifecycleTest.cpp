#include <gtest/gtest.h>

#include "app/ProcessReset.h"
#include "eng/app/Director.h"
#include "eng/app/FrameLoop.h"
#include "eng/app/GLView.h"
#include "app/GameApplication.h"
#include "eng/app/HeadlessBackend.h"
#include "app/JavaInterface.h"
#include "eng/assets/FileUtils.h"
#include "game/GameControl.h"
#include "eng/scene/Scene.h"

namespace {

class AppLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        resetProcessState();
        eng::FileUtils::getInstance().setWritablePath(std::string(MELONADE_BINARY_DIR) + "/shell_app");
        // The game does not start without its configuration.
        savedPaths = eng::FileUtils::getInstance().getSearchPaths();
        eng::FileUtils::getInstance().setSearchPaths({MELONADE_RESOURCE_DIR});
    }
    void TearDown() override {
        resetProcessState();
        eng::FileUtils::getInstance().setSearchPaths(savedPaths);
    }

    std::vector<std::string> savedPaths;

    eng::HeadlessBackend backend{eng::Size(720, 1280)};
    eng::FrameLoop loop{backend};
    GameApplication app;
};

TEST_F(AppLifecycle, LaunchSetsUpTheDisplayAndRunsTheGameScene) {
    ASSERT_TRUE(app.launch(backend));
    eng::Director& director = eng::Director::getInstance();
    ASSERT_NE(director.getOpenGLView(), nullptr);
    EXPECT_EQ(director.getOpenGLView()->getTitle(), "Melonade");
    EXPECT_EQ(director.getOpenGLView()->getFrameSize(), eng::Size(720, 1280));
    EXPECT_EQ(director.getOpenGLView()->getResolutionPolicy(), eng::ResolutionPolicy::FIXED_HEIGHT);
    // The design keeps its 800-point height; its width follows the frame.
    EXPECT_FLOAT_EQ(director.getOpenGLView()->getDesignResolutionSize().height, 800);
    EXPECT_FLOAT_EQ(director.getVisibleSize().width, 450);
    EXPECT_FLOAT_EQ(director.getAnimationInterval(), 0.016666668f);

    // The game layer is fully built before the first frame runs.
    ASSERT_NE(GameControl::getCurLayer(), nullptr);
    loop.turn();
    ASSERT_NE(director.getRunningScene(), nullptr);
    ASSERT_EQ(director.getRunningScene()->getChildrenCount(), 1u);
    EXPECT_EQ(director.getRunningScene()->getChildren()[0], GameControl::getCurLayer());
}

// Going to the background pauses a running game, as the back key would, and freezes the frame
// loop; coming back runs frames again and leaves the game paused for the player to resume.
TEST_F(AppLifecycle, BackgroundPausesARunningGameAndFreezesTheFrameLoop) {
    ASSERT_TRUE(app.launch(backend));
    loop.turn();
    GameControl::getCurLayer()->startGame();
    const unsigned frames = eng::Director::getInstance().getTotalFrames();

    app.applicationDidEnterBackground();
    for (int i = 0; i < 5; ++i) loop.turn();
    EXPECT_EQ(eng::Director::getInstance().getTotalFrames(), frames);
    EXPECT_EQ(GameControl::_gameState, GAME_STATE_PAUSE);

    app.applicationWillEnterForeground();
    loop.turn();
    EXPECT_EQ(eng::Director::getInstance().getTotalFrames(), frames + 1);
    EXPECT_EQ(GameControl::_gameState, GAME_STATE_PAUSE);
}

// Losing focus pauses only a running game; the frames go on.
TEST_F(AppLifecycle, LosingFocusPausesARunningGameOnly) {
    ASSERT_TRUE(app.launch(backend));
    loop.turn();
    app.applicationDidLoseFocus();
    EXPECT_EQ(GameControl::_gameState, GAME_STATE_OUT);

    GameControl::getCurLayer()->startGame();
    app.applicationDidLoseFocus();
    EXPECT_EQ(GameControl::_gameState, GAME_STATE_PAUSE);
    const unsigned frames = eng::Director::getInstance().getTotalFrames();
    loop.turn();
    EXPECT_EQ(eng::Director::getInstance().getTotalFrames(), frames + 1);
}

}  // namespace
