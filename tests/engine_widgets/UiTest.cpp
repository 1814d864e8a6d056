/*
 * Tests the widget layer from layout file to screen: building a tree from JSON, sending touches to
 * buttons, and what buttons, bars and text draw. The tree and touch tests share a menu whose play
 * button is 40 by 20 and centred at (240, 400), so it covers x from 220 to 260 and y from 390 to
 * 410. Touches go in through the dispatcher and come out as button events or, if unclaimed, at a
 * listener standing in for the game. Looks are judged by the batches of a drawn frame.
 */
#include "WidgetFixture.h"

#include "eng/input/EventDispatcher.h"
#include "eng/render/Texture2D.h"
#include "eng/scene/Sprite.h"
#include "eng/ui/Button.h"
#include "eng/ui/GUIReader.h"
#include "eng/ui/Helper.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/Layout.h"
#include "eng/ui/LoadingBar.h"
#include "eng/ui/TextBMFont.h"

namespace widgettest {
namespace {

using eng::TouchPhase;
using eng::Vec2;
using eng::ui::Button;
using eng::ui::TouchEventType;

class UiTest : public WidgetTest {
protected:
    // Gives null when the file does not load or its root is not a Layout, and then adds nothing to
    // the scene. Callers have to check the result before using it.
    eng::ui::Layout* loadMenu() {
        eng::ui::Widget* root = eng::ui::GUIReader::getInstance().widgetFromJsonFile(data("menu.ExportJson"));
        auto* layout = dynamic_cast<eng::ui::Layout*>(root);
        if (layout) scene->addChild(layout);
        return layout;
    }
    // The id tells fingers apart: a press and its release must carry the same one, and a second
    // finger held at the same time needs another.
    void touch(TouchPhase phase, Vec2 at, int id = 1) {
        director().getEventDispatcher().dispatchTouches(phase, {{id, at}});
    }
    eng::Texture2D* texture(const char* name) {
        // Found by the same full path the widget was created with, so the result can be compared
        // by pointer with the texture of a drawn batch.
        return eng::TextureCache::getInstance().getTextureForKey(data(name));
    }
};

TEST_F(UiTest, LayoutFileBuildsTheWidgetTree) {
    eng::ui::Layout* root = loadMenu();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), eng::Size(480, 800));
    // The root covers the whole design area, so if it swallowed touches, those beside the buttons
    // would not reach the game.
    EXPECT_FALSE(root->isSwallowTouches());

    auto* play = dynamic_cast<Button*>(root->getChildByTag(201));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getName(), "play");
    EXPECT_EQ(play->getPosition(), Vec2(240, 400));
    EXPECT_EQ(play->getContentSize(), eng::Size(40, 20));
    EXPECT_TRUE(play->isTouchEnabled());
    // The position is the centre: 240 - 40 / 2 = 220 and 400 - 20 / 2 = 390.
    EXPECT_EQ(play->getBoundingBox().origin, Vec2(220, 390));

    auto* pause = dynamic_cast<Button*>(root->getChildByTag(203));
    ASSERT_NE(pause, nullptr);
    // A hidden widget is still built and found by its tag, so it can be shown later.
    EXPECT_FALSE(pause->isVisible());

    auto* bar = dynamic_cast<eng::ui::LoadingBar*>(root->getChildByTag(300));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);

    auto* time = dynamic_cast<eng::ui::TextBMFont*>(root->getChildByTag(553));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->getString(), "1:30");

    EXPECT_NE(dynamic_cast<eng::ui::ImageView*>(root->getChildByTag(102)), nullptr);
    // Nested widgets are not the root's children, but a subtree search finds them.
    EXPECT_EQ(root->getChildByTag(900), nullptr);
    auto* deep = dynamic_cast<eng::ui::TextBMFont*>(eng::ui::Helper::seekWidgetByTag(root, 900));
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->getString(), "AB");
    // The widget takes its size from its text: 12 - 2 + 10 = 20 wide and one line of 20 high.
    EXPECT_EQ(deep->getContentSize(), eng::Size(20, 20));
    EXPECT_EQ(eng::ui::Helper::seekWidgetByTag(root, 201), play);
    EXPECT_EQ(eng::ui::Helper::seekWidgetByTag(root, 4242), nullptr);
    // A null root is allowed and finds nothing, just like an unknown tag.
    EXPECT_EQ(eng::ui::Helper::seekWidgetByTag(nullptr, 201), nullptr);
}

TEST_F(UiTest, BrokenLayoutFilesLogAndGiveNull) {
    const struct {
        const char* file;
        // What the log entry has to mention: the file when it is missing or cut short, the
        // offending field or class when the trouble lies in the content.
        const char* logged;
    } cases[] = {
        {"missing.ExportJson", "missing.ExportJson"},
        {"truncated.ExportJson", "truncated.ExportJson"},
        {"bad_tag.ExportJson", "tag"},
        {"unknown_class.ExportJson", "Slider"},
    };
    for (const auto& c : cases) {
        eng::LogBook::getInstance().clear();
        EXPECT_EQ(eng::ui::GUIReader::getInstance().widgetFromJsonFile(data(c.file)), nullptr) << c.file;
        // Exactly one entry: a fault inside the tree must not be logged again on the way out.
        EXPECT_EQ(faultsMentioning(c.logged), 1) << c.file;
    }
    // Valid JSON of the wrong shape: the tree has to be an object, not a number.
    EXPECT_EQ(eng::ui::GUIReader::getInstance().widgetFromJsonText(R"({"widgetTree": 3})", "inline"), nullptr);
    eng::LogBook::getInstance().clear();
    // The brackets balance, but a parser that recurses once per level would go 5000 calls deep.
    // Such depth has to end in an ordinary log entry and null, not in an exhausted stack.
    const std::string deep = R"({"widgetTree": )" + std::string(5000, '[') + std::string(5000, ']') + "}";
    EXPECT_EQ(eng::ui::GUIReader::getInstance().widgetFromJsonText(deep, "deep"), nullptr);
    EXPECT_EQ(faultsMentioning("layout \"deep\" is not valid JSON"), 1);
    // The children are given as an object where a list is wanted, and that refuses the whole
    // button, not just its children.
    EXPECT_EQ(eng::ui::GUIReader::getInstance().widgetFromJsonText(
                  R"({"widgetTree": {"classname": "Button", "children": {"a": 1}}})", "inline"),
              nullptr);
}

class ButtonTouchTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Reset by hand because one test below runs SetUp again on the same object, where the
        // member initialisers do not run a second time.
        events.clear();
        gameBegan = 0;
        root = loadMenu();
        // When GoogleTest itself calls SetUp, a fatal failure here skips the test body, so the
        // tests can use root and play without checking them.
        ASSERT_NE(root, nullptr);
        play = dynamic_cast<Button*>(root->getChildByTag(201));
        ASSERT_NE(play, nullptr);
        play->addTouchEventListener([this](eng::Ref* sender, TouchEventType type) {
            EXPECT_EQ(sender, play);
            events.push_back(type);
        });
        // The game's own listener, below the layout.
        gameListener = eng::EventListenerTouchAllAtOnce::create();
        gameListener->onTouchesBegan = [this](const std::vector<eng::Touch*>& t, eng::Event*) {
            // Counts touches rather than calls, so several fingers delivered in one call are not
            // mistaken for one.
            gameBegan += static_cast<int>(t.size());
        };
        // Tied to the scene node, the parent of the layout, so the widgets are offered a touch
        // first and this listener hears what they leave.
        director().getEventDispatcher().addEventListenerWithSceneGraphPriority(gameListener.get(), scene.get());
    }

    eng::ui::Layout* root = nullptr;
    Button* play = nullptr;
    std::vector<TouchEventType> events;
    eng::RefPtr<eng::EventListenerTouchAllAtOnce> gameListener;
    int gameBegan = 0;
};

TEST_F(ButtonTouchTest, ReleasedInsideEndsReleasedOutsideCancels) {
    const struct {
        const char* name;
        Vec2 end;
        TouchPhase endPhase;
        std::vector<TouchEventType> expected;
    } cases[] = {
        {"released on the button", Vec2(245, 405), TouchPhase::ENDED, {TouchEventType::BEGAN, TouchEventType::ENDED}},
        {"slid off and released", Vec2(300, 405), TouchPhase::ENDED, {TouchEventType::BEGAN, TouchEventType::CANCELED}},
        {"cancelled", Vec2(240, 400), TouchPhase::CANCELLED, {TouchEventType::BEGAN, TouchEventType::CANCELED}},
    };
    // The end decides the outcome: (245, 405) lies on the button, x = 300 is past its right edge
    // at 260, and a cancelled phase gives CANCELED even at the button's centre. The highlight must
    // go in all three cases, or the button would look held.
    for (const auto& c : cases) {
        events.clear();
        touch(TouchPhase::BEGAN, Vec2(240, 400));
        EXPECT_TRUE(play->isHighlighted()) << c.name;
        touch(c.endPhase, c.end);
        EXPECT_EQ(events, c.expected) << c.name;
        EXPECT_FALSE(play->isHighlighted()) << c.name;
    }
}

TEST_F(ButtonTouchTest, MovesReportAndTrackTheHighlight) {
    touch(TouchPhase::BEGAN, Vec2(240, 400));
    // x = 300 is off the button: the highlight goes but the press lives on, so moving back to 250
    // lights it again.
    touch(TouchPhase::MOVED, Vec2(300, 400));
    EXPECT_FALSE(play->isHighlighted());
    touch(TouchPhase::MOVED, Vec2(250, 400));
    EXPECT_TRUE(play->isHighlighted());
    touch(TouchPhase::ENDED, Vec2(250, 400));
    // Having been outside does not spoil the press, since what counts is where the finger lifts.
    // Both moves are reported, the one outside included.
    EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::BEGAN, TouchEventType::MOVED,
                                                   TouchEventType::MOVED, TouchEventType::ENDED}));
}

TEST_F(ButtonTouchTest, ClaimedTouchesAreSwallowedOthersReachTheGame) {
    touch(TouchPhase::BEGAN, Vec2(240, 400), 1);
    EXPECT_EQ(gameBegan, 0);
    touch(TouchPhase::BEGAN, Vec2(50, 700), 2);  // on the root layout only: it lets touches through
    // Claims go by finger: the button still holds finger 1, yet finger 2 is free to reach the
    // game.
    EXPECT_EQ(gameBegan, 1);
    // This is the BEGAN of finger 1; finger 2 brings the button nothing.
    EXPECT_EQ(events.size(), 1u);
}

// Fingers lifting off a button in one frame each pressed it: two fingers on REPLAY started two
// games, ten thousand grew the game until the kernel killed it.
TEST_F(ButtonTouchTest, ManyFingersOnAButtonAreOnePress) {
    for (const int fingers : {2, 300}) {
        SCOPED_TRACE(fingers);
        events.clear();
        gameBegan = 0;
        std::vector<std::pair<int, Vec2>> touches;
        // x runs from 235 to 244, well within 220 to 260, so all the fingers are on the button.
        for (int id = 1; id <= fingers; ++id) touches.push_back({id, Vec2(235 + id % 10, 400)});
        director().getEventDispatcher().dispatchTouches(TouchPhase::BEGAN, touches);
        // The same fingers lift in a single dispatch, so the button must tell the one that pressed
        // it from the rest within one call.
        director().getEventDispatcher().dispatchTouches(TouchPhase::ENDED, touches);
        EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::BEGAN, TouchEventType::ENDED}));
        EXPECT_EQ(gameBegan, 0) << "the other fingers are still the button's, not the game's";
    }
    // The first finger lifting first is the press; the second lifting later is nothing.
    events.clear();
    touch(TouchPhase::BEGAN, Vec2(240, 400), 1);
    touch(TouchPhase::BEGAN, Vec2(241, 400), 2);
    touch(TouchPhase::ENDED, Vec2(240, 400), 1);
    touch(TouchPhase::ENDED, Vec2(241, 400), 2);
    EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::BEGAN, TouchEventType::ENDED}));
    // And the button answers the next press as ever.
    touch(TouchPhase::BEGAN, Vec2(240, 400), 3);
    touch(TouchPhase::ENDED, Vec2(240, 400), 3);
    // Two events from before plus a BEGAN and an ENDED for finger 3. The ignored second finger
    // must leave nothing behind that blocks the button.
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(ButtonTouchTest, HiddenDisabledOrUntouchableButtonsClaimNothing) {
    const struct {
        const char* name;
        // Run after a fresh SetUp. The lambdas capture this and not the pointers, so they act on
        // the play and root of the current round.
        std::function<void()> spoil;
    } cases[] = {
        {"hidden", [this] { play->setVisible(false); }},
        {"hidden parent", [this] { root->setVisible(false); }},
        {"disabled", [this] { play->setEnabled(false); }},
        {"touch off", [this] { play->setTouchEnabled(false); }},
        {"taken off the scene", [this] { play->removeFromParent(); }},
    };
    for (const auto& c : cases) {
        // GoogleTest has already called SetUp and will call TearDown at the end, so this order
        // keeps the calls paired. It also stops one case's change from reaching the next.
        TearDown();
        SetUp();
        c.spoil();
        touch(TouchPhase::BEGAN, Vec2(240, 400));
        touch(TouchPhase::ENDED, Vec2(240, 400));
        EXPECT_TRUE(events.empty()) << c.name;
        // A touch the button does not claim must go through to the game. The release adds nothing,
        // as only touches that begin are counted.
        EXPECT_EQ(gameBegan, 1) << c.name;
    }
}

TEST_F(ButtonTouchTest, DimButtonStillReacts) {
    // Bright affects looks only, unlike setEnabled(false), which stops the events.
    play->setBright(false);
    touch(TouchPhase::BEGAN, Vec2(240, 400));
    touch(TouchPhase::ENDED, Vec2(240, 400));
    EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::BEGAN, TouchEventType::ENDED}));
}

TEST_F(UiTest, ButtonLooksNormalPressedAndDim) {
    Button* withAll = Button::create(data("btn_normal.png"), data("btn_pressed.png"), data("btn_disabled.png"));
    Button* normalOnly = Button::create(data("btn_normal.png"));
    withAll->setPosition(100, 100);
    normalOnly->setPosition(300, 100);
    scene->addChild(withAll);
    scene->addChild(normalOnly);

    // Draws a new frame on each call and returns a copy of one batch, so it shows the state just
    // set. Index 0 is withAll and 1 is normalOnly, the order in which they joined the scene; at()
    // throws if a button drew nothing.
    auto look = [&](int i) { return drawFrame().at(i); };
    EXPECT_EQ(look(0).texture, texture("btn_normal.png"));
    EXPECT_EQ(look(0).vertices[0].color, eng::Color4B(255, 255, 255, 255));

    touch(TouchPhase::BEGAN, Vec2(100, 100));
    EXPECT_EQ(look(0).texture, texture("btn_pressed.png"));
    // A second finger with an id of its own, so that both buttons are held at once.
    touch(TouchPhase::BEGAN, Vec2(300, 100), 2);
    EXPECT_EQ(look(1).texture, texture("btn_normal.png"));  // no pressed picture
    touch(TouchPhase::ENDED, Vec2(100, 100));
    touch(TouchPhase::ENDED, Vec2(300, 100), 2);

    withAll->setBright(false);
    normalOnly->setBright(false);
    // A picture made for the dim state is shown in its own colours. Without one, the normal
    // picture is darkened to half, 255 / 2 = 127 in whole numbers, with its opacity and size
    // unchanged.
    EXPECT_EQ(look(0).texture, texture("btn_disabled.png"));
    EXPECT_EQ(look(0).vertices[0].color, eng::Color4B(255, 255, 255, 255));
    EXPECT_EQ(look(1).texture, texture("btn_normal.png"));
    EXPECT_EQ(look(1).vertices[0].color, eng::Color4B(127, 127, 127, 255));
    EXPECT_TRUE(rectNear(look(1).bounds(), eng::Rect(280, 90, 40, 20)));

    normalOnly->setBright(true);
    // The darkening has to be undone in full, not merely stopped.
    EXPECT_EQ(look(1).vertices[0].color, eng::Color4B(255, 255, 255, 255));
}

TEST_F(UiTest, LoadingBarShowsItsPercentOfThePicture) {
    eng::ui::LoadingBar* bar = eng::ui::LoadingBar::create(data("bar.png"), 40);
    bar->setPosition(50, 5);  // 100 x 10, centred
    scene->addChild(bar);
    // The size is that of the whole picture although only 40 percent is shown, so a filling bar
    // does not change its place in a layout.
    EXPECT_EQ(bar->getContentSize(), eng::Size(100, 10));

    // b points into what drawFrame returned, so it is fetched again after each change to the bar.
    const auto* b = &drawFrame().at(0);
    EXPECT_TRUE(rectNear(b->bounds(), eng::Rect(0, 0, 40, 10)));
    EXPECT_FLOAT_EQ(b->minU(), 0);
    // The picture is cut, not squeezed: 40 of its 100 points are drawn, using the first 0.4 of the
    // texture.
    EXPECT_FLOAT_EQ(b->maxU(), 0.4f);

    bar->setDirection(eng::ui::LoadingBar::Direction::RIGHT);
    b = &drawFrame().at(0);
    // Filled from the right, the bar shows x from 60 to 100 and the matching last part of the
    // texture, from u = 0.6.
    EXPECT_TRUE(rectNear(b->bounds(), eng::Rect(60, 0, 40, 10)));
    EXPECT_FLOAT_EQ(b->minU(), 0.6f);

    const struct {
        float set, got;
    } clamps[] = {{150, 100}, {-5, 0}, {62.5f, 62.5f}};
    // Values out of range are clamped to 0 or 100, while a fraction within it is kept.
    for (const auto& c : clamps) {
        bar->setPercent(c.set);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.got);
    }
    bar->setPercent(0);
    // An empty bar gives no batch at all, rather than one of zero width.
    EXPECT_TRUE(drawFrame().empty());

    // Turned -90 degrees the bar stands upright and fills from the bottom.
    bar->setDirection(eng::ui::LoadingBar::Direction::LEFT);
    bar->setPercent(50);
    bar->setRotation(-90);
    b = &drawFrame().at(0);
    // The turn is about the centre of the whole bar, (50, 5), not of the filled part. Full, it
    // would span y from -45 to 55; at 50 percent it covers the lower half, up to 5.
    EXPECT_NEAR(b->bounds().getMinY(), -45, 1e-3);
    EXPECT_NEAR(b->bounds().getMaxY(), 5, 1e-3);
}

TEST_F(UiTest, TextWidgetTintsItsText) {
    eng::ui::TextBMFont* text = eng::ui::TextBMFont::create("AB", data("font.fnt"));
    scene->addChild(text);
    text->setColor(eng::Color3B(0, 255, 0));
    // Set after the colour on purpose: C did not exist when the tint was applied, so the check on
    // the last batch shows that new letters take it too.
    text->setString("ABC");
    EXPECT_EQ(text->getString(), "ABC");
    // 12 - 2 + 10 + 10 = 30, as only the pair A and B is kerned.
    EXPECT_EQ(text->getContentSize(), eng::Size(30, 20));
    const auto& batches = drawFrame();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[2].vertices[0].color, eng::Color4B(0, 255, 0, 255));
}

}  // namespace
}  // namespace widgettest
