/*
 * Exercises the sign-in guide that opens over the result screen and the sign-in button of the
 * title screen. The guide tests share one path: start the game, play to a result, open the guide,
 * forget what was recorded on the way, then tap or send a key and check the flag, the frame and
 * the records. The flag _isInSignInGuid is static, and layer() is asked again for each check, so a
 * different layer pointer shows that a new game was started. The remaining tests feed in host
 * reports, or wait for a simulated one, and check the sign-in state and the button that follows
 * it.
 */
#include "support/MenuFixture.h"
#include "app/HostSignIn.h"
#include "data/GameParams.h"
#include "eng/ui/Layout.h"

namespace {

using SignIn = MenuFixture;

// Searches the current layer's layout on each call, so a layer with a loaded _uiLayout must exist.
// The node belongs to that layout.
eng::Node* guideFrame() {
    return MenuFixture::layer()->_uiLayout->getChildByTag(tagSignInButtom);
}

class SignInGuide : public MenuFixture {
protected:
    // Needs start() first. A failed ASSERT leaves only this helper; the calling test goes on with
    // the failure recorded.
    void openGuide() {
        playToResult(MAIN_MENU_TAG_PLAY);
        UIManagerAndMenu::getInstance()->guideForSignIn(layer());
        ASSERT_TRUE(UIManagerAndMenu::_isInSignInGuid);
        // Drops the sounds and events of the game just played, so that later checks see only what
        // the test itself causes.
        clearRecords();
    }
};

TEST_F(SignInGuide, ShowsItsFrameAndButton) {
    start();
    openGuide();
    EXPECT_TRUE(guideFrame()->isVisible());
    EXPECT_TRUE(shown(MAIN_MENU_TAG_LOGIN_AFTER_COURSE));
}

TEST_F(SignInGuide, ReplayAndReturnOnlyClickWhileItShows) {
    start();
    openGuide();
    GameControl* before = layer();
    for (MainMenuTag tag : {MAIN_MENU_TAG_REPLAY, MAIN_MENU_TAG_RETURN}) {
        SCOPED_TRACE(mainMenuTagName(tag));
        clearRecords();
        // Goes straight to the dispatcher, because a touch could land on the frame and close the
        // guide, as the tests below show.
        UIManagerAndMenu::getInstance()->dispatchProcForGameLayer(layer(), tag);
        run->runFrames(2);
        EXPECT_EQ(layer(), before);
        EXPECT_TRUE(GameControl::isGameStoped());
        EXPECT_TRUE(UIManagerAndMenu::_isInSignInGuid);
        EXPECT_EQ(effectsHeard(), std::vector<std::string>{"sound/menu/button.mp3"});
    }
}

TEST_F(SignInGuide, ATapInsideTheFrameClosesItAndReturnWorksAgain) {
    start();
    openGuide();
    // Fetched before the tap and still used after it: closing the guide hides the frame but keeps
    // the node.
    const eng::Node* frame = guideFrame();
    const eng::Rect box = worldRectOf(frame);
    // Just inside the frame's left edge, clear of every button.
    tapAt(eng::Vec2(box.getMinX(), box.getMidY() + box.size.height / 4));
    EXPECT_FALSE(UIManagerAndMenu::_isInSignInGuid);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(shown(MAIN_MENU_TAG_LOGIN_AFTER_COURSE));
    tap(MAIN_MENU_TAG_RETURN);
    run->runFrames(1);
    EXPECT_TRUE(GameControl::isInLogo());
}

TEST_F(SignInGuide, TheFrameTakesTapsMeantForTheButtonsUnderIt) {
    start();
    openGuide();
    GameControl* before = layer();
    const eng::Rect frame = worldRectOf(guideFrame());
    const eng::Rect guideButton = worldRectOf(button(MAIN_MENU_TAG_LOGIN_AFTER_COURSE));
    const eng::Rect replay = worldRectOf(button(MAIN_MENU_TAG_REPLAY));
    // On the replay button where the frame covers it, above the guide's own button.
    const eng::Vec2 point(replay.getMidX(), (replay.getMaxY() + guideButton.getMaxY()) / 2);
    // The point lies halfway between the top edges of the two buttons. With tops at 300 and 260,
    // say, it is at 280, inside the replay button and above the guide's own. The three asserts
    // stop the test if a changed layout no longer gives such a point.
    ASSERT_TRUE(frame.containsPoint(point));
    ASSERT_TRUE(replay.containsPoint(point));
    ASSERT_FALSE(guideButton.containsPoint(point));
    tapAt(point);
    run->runFrames(2);
    EXPECT_FALSE(UIManagerAndMenu::_isInSignInGuid);
    // The replay under the frame neither clicked nor started a new game once the guide closed.
    EXPECT_EQ(layer(), before);
    EXPECT_TRUE(GameControl::isGameStoped());
    EXPECT_TRUE(effectsHeard().empty());
}

TEST_F(SignInGuide, ATapOutsideTheFrameLeavesItOpen) {
    start();
    openGuide();
    const eng::Rect box = worldRectOf(guideFrame());
    tapAt(eng::Vec2(box.getMidX(), box.getMaxY() + 20));
    EXPECT_TRUE(UIManagerAndMenu::_isInSignInGuid);
}

TEST_F(SignInGuide, ItsButtonSignsInAndClosesIt) {
    start();
    openGuide();
    tap(MAIN_MENU_TAG_LOGIN_AFTER_COURSE);
    // The whole list is compared, so a second event would fail as well.
    EXPECT_EQ(gameEvents(), std::vector<std::string>{"1::0"});
    EXPECT_FALSE(UIManagerAndMenu::_isInSignInGuid);
    EXPECT_FALSE(guideFrame()->isVisible());
}

TEST_F(SignInGuide, BackKeyClosesItAndGoesToTheTitle) {
    start();
    openGuide();
    eng::EventDispatcher& d = eng::Director::getInstance().getEventDispatcher();
    // A full key press, down and then up. The guide has to be closed as soon as both are
    // dispatched, while the title gets one more frame to appear.
    d.dispatchKey(eng::KeyCode::KEY_BACK, true);
    d.dispatchKey(eng::KeyCode::KEY_BACK, false);
    EXPECT_FALSE(UIManagerAndMenu::_isInSignInGuid);
    run->runFrames(1);
    EXPECT_TRUE(GameControl::isInLogo());
}

TEST_F(SignInGuide, IsNotShownToASignedInPlayer) {
    start();
    playToResult(MAIN_MENU_TAG_PLAY);
    // Has to come before guideForSignIn(), which looks at the sign-in state when it is called.
    UIManagerAndMenu::getInstance()->markSignIn();
    UIManagerAndMenu::getInstance()->guideForSignIn(layer());
    EXPECT_FALSE(UIManagerAndMenu::_isInSignInGuid);
    EXPECT_FALSE(guideFrame()->isVisible());
}

TEST_F(SignIn, HostReportsSwitchTheButtonAndWhatItAsksFor) {
    start();
    // The second argument decides the outcome here: after 0 the player counts as signed in, after
    // 3 no longer.
    hostGameCall(0, 0);
    run->runFrames(1);
    EXPECT_TRUE(UIManagerAndMenu::getInstance()->isSignIn());
    EXPECT_FALSE(layer()->_loginButton->isBright());
    tap(MAIN_MENU_TAG_LOGIN);
    EXPECT_EQ(gameEvents(), std::vector<std::string>{"2::0"});
    // Nothing changes until the host says so.
    EXPECT_TRUE(UIManagerAndMenu::getInstance()->isSignIn());

    hostGameCall(0, 3);
    run->runFrames(1);
    EXPECT_FALSE(UIManagerAndMenu::getInstance()->isSignIn());
    EXPECT_TRUE(layer()->_loginButton->isBright());
}

TEST_F(SignIn, ASignedInPlayerSeesADimButtonOnTheNextTitle) {
    start();
    UIManagerAndMenu::getInstance()->markSignIn();
    tap(MAIN_MENU_TAG_PLAY_ZEN);
    runSeconds(0.1);
    tap(MAIN_MENU_TAG_PAUSE);
    tap(MAIN_MENU_TAG_RETURN);
    run->runFrames(2);
    ASSERT_TRUE(GameControl::isInLogo());
    EXPECT_TRUE(shown(MAIN_MENU_TAG_LOGIN));
    EXPECT_FALSE(layer()->_loginButton->isBright());
}

}  // namespace

namespace {

// On wall-clock time the answer came 0.5 s later on the machine's clock, so frames run back to
// back saw it at a different frame on every machine.
TEST_F(SignIn, AHeadlessRunIsAnsweredHalfASecondOfGameTimeLater) {
    start();
    tap(MAIN_MENU_TAG_LOGIN);
    // Both loops measure from this moment in the director's time. The answer must come between
    // 0.45 and 0.55 s, which leaves 0.05 s on each side for a loop running past its limit by up to
    // one frame, about 0.017 s at 60 frames a second.
    const double asked = eng::Director::getInstance().getTotalTime();
    while (eng::Director::getInstance().getTotalTime() - asked < 0.45) run->runFrames(1);
    EXPECT_FALSE(UIManagerAndMenu::_isSignIn);
    while (eng::Director::getInstance().getTotalTime() - asked < 0.55) run->runFrames(1);
    EXPECT_TRUE(UIManagerAndMenu::_isSignIn);
}

}  // namespace
