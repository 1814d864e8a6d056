/*
 * Plays the game on screens of many shapes and checks that what is drawn stays on screen, keeps
 * apart, keeps its proportions and is not magnified too far. The tour tests start a run through
 * enter(), which sets the frame size, brings up one screen and stores its layer and visible area;
 * they then measure nodes directly or read the harness's JSON reports. Tests that visit several
 * screens tear the fixture down and set it up again after each visit. Boxes from the reports are
 * measured from the corner of the visible area, whereas rectangles taken from nodes still contain
 * the visible origin.
 */
#include "ShellFixture.h"

#include <json/json.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "eng/render/Texture2D.h"
#include "eng/scene/Label.h"
#include "eng/scene/Magnification.h"
#include "eng/scene/Sprite.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "eng/ui/LoadingBar.h"
#include "eng/ui/Widget.h"
#include "app/ScreenAdaptation.h"
#include "data/GameParams.h"
#include "fruit/FunnySpriteManger.h"
#include "warrior/CatSpriteManager.h"
#include "harness/DrawnReport.h"
#include "harness/MenuReport.h"
#include "harness/RenderReport.h"
#include "harness/ScreenTour.h"
#include "ui/MenuButtons.h"
#include "ui/ScoreBoard.h"
#include "ui/SpeciallyEffect.h"
#include "ui/TextFit.h"

namespace {

using harness::TourScreen;

// The name is also the test's suffix and the key by which picturesStaySharpAt finds a shape, so a
// phone listed in both tables must be spelled the same in both.
struct Shape {
    const char* name;
    float width, height;
};

void PrintTo(const Shape& c, std::ostream* os) {
    *os << c.name;
}

// Phones from 3:5 to 9:20, and two tablets.
const Shape kShapes[] = {
    {"480x800", 480, 800},     {"720x1280", 720, 1280},   {"1080x1920", 1080, 1920}, {"1080x2340", 1080, 2340},
    {"1170x2532", 1170, 2532}, {"1440x3200", 1440, 3200}, {"768x1024", 768, 1024},   {"1536x2048", 1536, 2048},
};

// Only the button test walks this list; the text and magnification tests visit every tour screen.
const TourScreen kScreens[] = {TourScreen::TITLE, TourScreen::GAME, TourScreen::PAUSE, TourScreen::RESULT};

// The background picture's ground line, in its points above the bottom edge.
constexpr float kPictureGround = 75.0f;
// Allowance in points for float rounding, so that a thing lying exactly on an edge does not fail.
constexpr float kEdgeSlack = 0.01f;
// DejaVu Sans Bold's capitals are 0.56 of the line height of our atlases (size, descent, rim).
constexpr float kCapsPerLine = 0.56f;
// In points after all scaling: a label at world scale 1 needs a line height of at least 18 / 0.56,
// about 32.1.
constexpr float kSmallestCaps = 18.0f;
// Screen pixels per texture pixel: the density sets keep text sharp on every screen, and pictures
// on the common tall phones.
constexpr float kMostTextMagnification = 1.5f;
constexpr float kMostPictureMagnification = 1.6f;

// The phones where pictures must stay sharp.
const Shape kTallPhones[] = {{"1080x2340", 1080, 2340}, {"1170x2532", 1170, 2532}};

bool picturesStaySharpAt(const Shape& shape) {
    return std::any_of(std::begin(kTallPhones), std::end(kTallPhones),
                       [&](const Shape& tall) { return std::string(tall.name) == shape.name; });
}

Json::Value renderReport() {
    Json::Value report;
    harness::renderSection(report);
    return report["render"];
}

// Multiplies the node's vertical scale with that of every ancestor, so a label at 1.2 inside a
// parent at 0.5 counts as 0.6. Rotation plays no part, and a null node gives 1.
float worldScaleY(const eng::Node* node) {
    float scale = 1;
    for (; node; node = node->getParent()) scale *= node->getScaleY();
    return scale;
}

// An invisible node ends the descent, because its children are not drawn either, whatever their
// own flags say. A label's children are searched as well. The pointers are borrowed from the scene
// and must not be used after the run is torn down.
void collectLabels(eng::Node* node, std::vector<eng::Label*>& out) {
    if (!node->isVisible()) return;
    if (auto* label = dynamic_cast<eng::Label*>(node)) out.push_back(label);
    for (eng::Node* child : node->getChildren()) collectLabels(child, out);
}

// Searches direct children only and returns the first whose texture path ends in the given path,
// so directories in front of it do not matter. The length test must come first: for a shorter
// texture path the unsigned subtraction would wrap around and compare() would throw.
eng::Sprite* childWithPicture(eng::Node* parent, const std::string& path) {
    for (eng::Node* child : parent->getChildren()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && sprite->getTexture() && sprite->getTexture()->getPath().size() >= path.size() &&
            sprite->getTexture()->getPath().compare(sprite->getTexture()->getPath().size() - path.size(), path.size(),
                                                   path) == 0) {
            return sprite;
        }
    }
    return nullptr;
}

// Lower left corner and size in points, with the corner measured from the visible origin, so 0 is
// the left or bottom edge of the screen.
struct Box {
    std::string name;
    float x, y, w, h;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << b.name << " [" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "]";
}

// Strict comparisons let boxes share an edge: spans 0 to 10 and 10 to 20 do not overlap, since 10
// < 10 is false.
bool overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class ScreenShapes : public ShellFixture, public ::testing::WithParamInterface<Shape> {
protected:
    // An ASSERT only returns from the function it stands in, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE to end the test when the run does not start or has no layer. Frame
    // size and settings go into the options before start(); layer, visible and origin are read
    // once the screen is up, and must be read again for every new run.
    void enter(TourScreen screen) {
        harness::RunOptions options = baseOptions();
        options.frameSize = eng::Size(GetParam().width, GetParam().height);
        options.settings = harness::tourSettings(screen);
        ASSERT_NO_FATAL_FAILURE(start(options));
        harness::enterTourScreen(*run, screen);
        layer = GameControl::getCurLayer();
        ASSERT_NE(layer, nullptr);
        visible = eng::Director::getInstance().getVisibleSize();
        origin = eng::Director::getInstance().getVisibleOrigin();
    }

    // The visible buttons as the run report gives them.
    std::vector<Box> visibleButtons() const {
        Json::Value report;
        harness::buttonsSection(report);
        std::vector<Box> boxes;
        for (const Json::Value& b : report["buttons"]) {
            if (!b["visible"].asBool()) continue;
            const Json::Value& r = b["rect"];
            boxes.push_back({b["name"].asString(), r[0].asFloat(), r[1].asFloat(), r[2].asFloat(), r[3].asFloat()});
        }
        return boxes;
    }

    // Takes a rectangle that still contains the visible origin and subtracts it here; a Box,
    // already measured from that origin, would be shifted twice. All four sides are tested with
    // EXPECT, so one call can report several of them.
    void expectInside(const eng::Rect& world, const std::string& what) const {
        EXPECT_GE(world.getMinX() - origin.x, -kEdgeSlack) << what;
        EXPECT_GE(world.getMinY() - origin.y, -kEdgeSlack) << what;
        EXPECT_LE(world.getMaxX() - origin.x, visible.width + kEdgeSlack) << what;
        EXPECT_LE(world.getMaxY() - origin.y, visible.height + kEdgeSlack) << what;
    }

    // Borrowed from the running game. Only enter() fills in all three of these members, so a test
    // that starts its own run has to set whichever of them it uses.
    GameControl* layer = nullptr;
    eng::Size visible;
    eng::Vec2 origin;
};

TEST_P(ScreenShapes, ButtonsStayApartAndOnScreen) {
    for (TourScreen screen : kScreens) {
        SCOPED_TRACE(harness::tourScreenName(screen));
        ASSERT_NO_FATAL_FAILURE(enter(screen));
        const std::vector<Box> boxes = visibleButtons();
        // The loops below would pass on an empty list, so a screen without visible buttons has to
        // fail here.
        EXPECT_FALSE(boxes.empty());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            EXPECT_GE(b.x, -kEdgeSlack) << b.name;
            EXPECT_GE(b.y, -kEdgeSlack) << b.name;
            EXPECT_LE(b.x + b.w, visible.width + kEdgeSlack) << b.name;
            EXPECT_LE(b.y + b.h, visible.height + kEdgeSlack) << b.name;
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                EXPECT_FALSE(overlap(b, boxes[j])) << b.name << " and " << boxes[j].name;
            }
        }
        // Ends this run and prepares a fresh one for the next screen. The order keeps the calls
        // paired: GoogleTest itself makes the first SetUp and the last TearDown, also when an
        // ASSERT leaves the loop early.
        TearDown();
        SetUp();
    }
}

TEST_P(ScreenShapes, LogoWholeBackgroundUniformCatsOnTheGround) {
    ASSERT_NO_FATAL_FAILURE(enter(TourScreen::TITLE));
    ASSERT_NE(layer->_logo, nullptr);
    expectInside(worldRectOf(layer->_logo), "logo");
    EXPECT_FLOAT_EQ(layer->_logo->getScaleX(), layer->_logo->getScaleY());

    // One factor across and down, covering the whole visible area.
    eng::Sprite* background = layer->_background;
    ASSERT_NE(background, nullptr);
    EXPECT_FLOAT_EQ(background->getScaleX(), background->getScaleY());
    const eng::Rect covered = background->getBoundingBox();
    EXPECT_LE(covered.getMinX(), origin.x + kEdgeSlack);
    EXPECT_LE(covered.getMinY(), origin.y + kEdgeSlack);
    EXPECT_GE(covered.getMaxX(), origin.x + visible.width - kEdgeSlack);
    EXPECT_GE(covered.getMaxY(), origin.y + visible.height - kEdgeSlack);

    // The ground line scales with the picture: at a scale of 1.2 it lies 75 * 1.2 = 90 points
    // above the picture's lower edge, which may itself be below the visible area.
    const float ground = covered.getMinY() + kPictureGround * background->getScaleY();
    for (eng::SkeletonAnimation* cat : layer->_catSkeleton) {
        ASSERT_NE(cat, nullptr);
        EXPECT_FLOAT_EQ(cat->getScaleX(), cat->getScaleY());
        // The skeleton's box has the feet on its bottom edge.
        const float feet = cat->getPositionY() - cat->getContentSize().height * cat->getScaleY() / 2;
        EXPECT_NEAR(feet, ground, 0.01f);
    }
}

TEST_P(ScreenShapes, EveryTextIsWholeAndTallEnough) {
    for (TourScreen screen : harness::allTourScreens()) {
        SCOPED_TRACE(harness::tourScreenName(screen));
        ASSERT_NO_FATAL_FAILURE(enter(screen));
        std::vector<eng::Label*> labels;
        collectLabels(eng::Director::getInstance().getRunningScene(), labels);
        // The title is all pictures; every other screen shows at least its score.
        EXPECT_EQ(labels.empty(), screen == TourScreen::TITLE);
        for (eng::Label* label : labels) {
            if (label->getString().empty()) continue;
            SCOPED_TRACE(label->getString());
            const eng::Rect box = worldRectOf(label);
            EXPECT_GE(box.getMinX(), origin.x - kEdgeSlack);
            EXPECT_LE(box.getMaxX(), origin.x + visible.width + kEdgeSlack);
            // The line height is the label's own, so scales further up the tree have to be counted
            // in: a 40 point line at world scale 0.8 gives 40 * 0.56 * 0.8 = 17.92 and fails.
            EXPECT_GE(label->getLineHeight() * kCapsPerLine * worldScaleY(label), kSmallestCaps);
        }
        TearDown();
        SetUp();
    }
}

TEST_P(ScreenShapes, NewBestBadgeClearsScoresOfUpToSixDigits) {
    ASSERT_NO_FATAL_FAILURE(enter(TourScreen::RESULT));
    eng::Sprite* badge = childWithPicture(layer, "background/newhigh.png");
    ASSERT_NE(badge, nullptr);
    for (const char* score : {"7", "42", "123", "9999", "88888", "123456"}) {
        SCOPED_TRACE(score);
        layer->_scoreLable->setString(score);
        // Has to follow setString for every score, because the room left for the badge changes
        // with the width of the digits.
        ScoreBoard::placeNewBestBadge(layer, badge);
        const eng::Rect mark = badge->getBoundingBox();
        EXPECT_FALSE(mark.intersectsRect(layer->_scoreLable->getBoundingBox()));
        EXPECT_FALSE(mark.intersectsRect(layer->getMaxScoreLable()->getBoundingBox()));
        expectInside(mark, "badge");
        expectInside(layer->_scoreLable->getBoundingBox(), "score");
    }
}

TEST_P(ScreenShapes, DoubleBadgeSitsBesideTheScoreNotOnIt) {
    ASSERT_NO_FATAL_FAILURE(enter(TourScreen::GAME));
    SpeciallyEffect::getInstance()->createDoubleBM(layer);
    eng::Node* badge = layer->getChildByTag(SpeciallyEffect::kTagDoubleBadge);
    ASSERT_NE(badge, nullptr);
    for (const char* score : {"2", "42", "123", "9999", "88888", "123456"}) {
        SCOPED_TRACE(score);
        layer->_scoreLable->setString(score);
        SpeciallyEffect::placeDoubleBadge(layer);
        // Clear of the digits even at the top of the score's pulse.
        layer->_scoreLable->setScale(ScoreBoard::kScorePulseScale);
        EXPECT_FALSE(badge->getBoundingBox().intersectsRect(layer->_scoreLable->getBoundingBox()));
        // Back to the resting scale before the next score, so that the badge is placed beside a
        // label of normal size and not one still at the top of its pulse.
        layer->_scoreLable->setScale(ScoreBoard::kScoreScale);
        EXPECT_FLOAT_EQ(badge->getScaleX(), badge->getScaleY());
        expectInside(badge->getBoundingBox(), "badge");
    }
}

TEST_P(ScreenShapes, TheTutorialHandStaysWholeOnScreen) {
    ASSERT_NO_FATAL_FAILURE(enter(TourScreen::TUTORIAL));
    unsigned seen = 0;
    // Two prompt cycles, each from the screen's edge up to the cat and back.
    for (int frame = 0; frame < 240; ++frame) {
        run->runFrames(1);
        // Fetched again every frame, because the hand may be absent, detached or hidden at times.
        // Those frames are skipped and do not count as seen.
        const eng::Sprite* finger = GameCourse::getInstance(layer)->getPromptFinger();
        if (!finger || !finger->getParent() || !finger->isVisible()) continue;
        ++seen;
        expectInside(finger->getBoundingBox(), "finger");
    }
    // Keeps the test from passing on skipped frames alone: the hand must have been checked in more
    // than a quarter of the 240 frames.
    EXPECT_GT(seen, 60u);
}

// One entry of the report's "drawn".
struct Drawn {
    std::string kind, name, text;
    // True when the entry has a "text" member, even an empty one, so an empty text does not mean
    // that the entry is a picture.
    bool isText;
    Box box;
    int z;
};

// Keeps the order of the report, which expectThePauseShadesTheGame reads as the drawing order:
// entries after the shade lie over it. For an entry without text JsonCpp yields a null value,
// which reads as an empty string.
std::vector<Drawn> drawnNow() {
    Json::Value report;
    harness::drawnSection(report);
    std::vector<Drawn> out;
    for (const Json::Value& d : report["drawn"]) {
        const Json::Value& r = d["rect"];
        const std::string name = d["name"].asString();
        out.push_back({d["kind"].asString(), name, d["text"].asString(), d.isMember("text"),
                       {name, r[0].asFloat(), r[1].asFloat(), r[2].asFloat(), r[3].asFloat()}, d["z"].asInt()});
    }
    return out;
}

// The game's scripted moments, each played from a fresh run on the screen named.
struct Moment {
    const char* name;
    TourScreen screen;
    // A plain function pointer, so the lambdas in kMoments cannot capture anything. It is called
    // once, straight after enter(), with the layer of that run.
    void (*act)(GameControl* layer);
};

// Two texts for one cat and one for the other. With the first replaced, two remain, which is the
// most that EveryDrawnThingStaysInItsPlace allows.
void sameCatTwice(GameControl* layer) {
    SpeciallyEffect* effect = SpeciallyEffect::getInstance();
    // The second replaces the first.
    effect->energyEffect(layer, WARRIOR_WUSHI);
    effect->scoringEffect(layer, 5, WARRIOR_WUSHI);
    effect->energyEffect(layer, WARRIOR_NIUZAI);
}

// All three start without a frame between them, so that the overlap check meets them on screen
// together.
void penalties(GameControl* layer) {
    SpeciallyEffect* effect = SpeciallyEffect::getInstance();
    effect->loseScoringEffect(layer, FRUIT_BOMB, WARRIOR_WUSHI);
    effect->scoringEffect(layer, 9, WARRIOR_NIUZAI);
    effect->addHPEffect(layer);
}

void doubleEvent(GameControl* layer) {
    SpeciallyEffect::getInstance()->createDoubleBM(layer);
    SpeciallyEffect::getInstance()->doubleScoreSpecially(layer);
}
// For the moments that entering the tour screen already brings up.
void nothing(GameControl*) {}

const Moment kMoments[] = {
    {"both cats' texts", TourScreen::TEXTS, nothing},
    {"a cat's texts one after the other", TourScreen::GAME, sameCatTwice},
    {"penalty, combo and life", TourScreen::GAME, penalties},
    {"attack lesson", TourScreen::TUTORIAL, [](GameControl*) { harness::showCourseLesson(COURSE_STEP_ATTACK_PROMPT); }},
    {"attack explained", TourScreen::TUTORIAL,
     [](GameControl*) { harness::showCourseLesson(COURSE_STEP_ATTACK_EXPLAIN); }},
    {"cut right lesson", TourScreen::CUT_LESSON, nothing},
    {"cut left lesson", TourScreen::TUTORIAL, [](GameControl*) { harness::showCourseLesson(COURSE_STEP_CUT_LEFT); }},
    {"avoid right lesson", TourScreen::TUTORIAL,
     [](GameControl*) { harness::showCourseLesson(COURSE_STEP_AVOID_RIGHT); }},
    {"avoid left lesson", TourScreen::AVOID_LESSON, nothing},
    {"jet event", TourScreen::JET, nothing},
    {"double event", TourScreen::GAME, doubleEvent},
    {"frozen event", TourScreen::FROZEN, nothing},
    {"pause", TourScreen::PAUSE, nothing},
    {"countdown", TourScreen::COUNTDOWN, nothing},
    {"result", TourScreen::RESULT, nothing},
    {"sign-in guide", TourScreen::SIGN_IN, nothing},
    {"title", TourScreen::TITLE, nothing},
};

// What the pause layer draws above its shade.
bool isPauseScreensOwn(const Drawn& d) {
    return d.name == "paused" || d.name == "countdown";
}

// The pause shade covers the whole screen; everything of the game is drawn under it, only the
// pause screen's own texts above it, and the game's pause button is gone from it.
void expectThePauseShadesTheGame(const std::vector<Drawn>& drawn, const std::vector<Box>& buttons,
                                 const eng::Size& visible) {
    const auto shade = std::find_if(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.name == "pauseShade"; });
    // Has to stop here when there is no shade: the checks below dereference the iterator and step
    // to shade + 1, neither of which is valid at the end of the list.
    ASSERT_NE(shade, drawn.end());
    EXPECT_NEAR(shade->box.x, 0, kEdgeSlack);
    EXPECT_NEAR(shade->box.y, 0, kEdgeSlack);
    EXPECT_NEAR(shade->box.w, visible.width, kEdgeSlack);
    EXPECT_NEAR(shade->box.h, visible.height, kEdgeSlack);
    // Shows that the game is still drawn beneath; without it the next loop would also pass with
    // nothing under the shade.
    EXPECT_TRUE(std::any_of(drawn.begin(), shade, [](const Drawn& d) { return d.name == "score"; }));
    for (auto d = drawn.begin(); d != shade; ++d) EXPECT_FALSE(isPauseScreensOwn(*d)) << d->name << " under the shade";
    for (auto d = shade + 1; d != drawn.end(); ++d) EXPECT_TRUE(isPauseScreensOwn(*d)) << d->name << " over the shade";
    for (const Box& b : buttons) EXPECT_NE(b.name, "MAIN_MENU_TAG_PAUSE");
}

bool isHudTop(const Drawn& d) {
    return d.name == "score" || d.name == "time_left" || d.name == "heart" || d.name == "lostHeart";
}

TEST_P(ScreenShapes, EveryDrawnThingStaysInItsPlace) {
    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.name);
        ASSERT_NO_FATAL_FAILURE(enter(moment.screen));
        moment.act(layer);
        const float margin = textfit::safeMargin(visible);
        // Several looks over the moment: texts rise, the hand swipes, the ball comes down.
        for (int look = 0; look < 4; ++look) {
            run->runFrames(12);
            const std::vector<Drawn> drawn = drawnNow();
            ASSERT_FALSE(drawn.empty());
            if (moment.screen == TourScreen::PAUSE || moment.screen == TourScreen::COUNTDOWN) {
                expectThePauseShadesTheGame(drawn, visibleButtons(), visible);
            } else {
                for (const Drawn& d : drawn) EXPECT_NE(d.name, "pauseShade");
            }
            // Holds pointers into drawn, so it is built anew for each look and must not outlive
            // it.
            std::vector<const Drawn*> texts;
            for (const Drawn& d : drawn) {
                SCOPED_TRACE(d.kind + " " + d.name + " " + d.text);
                // Only texts, rings and the hand have to be whole. Other things may hang over the
                // edge, as the background does when it covers more than the visible area.
                if (d.isText || d.kind == "ring" || d.kind == "hand") {
                    EXPECT_GE(d.box.x, -kEdgeSlack);
                    EXPECT_GE(d.box.y, -kEdgeSlack);
                    EXPECT_LE(d.box.x + d.box.w, visible.width + kEdgeSlack);
                    EXPECT_LE(d.box.y + d.box.h, visible.height + kEdgeSlack);
                }
                if (d.isText && !d.text.empty()) texts.push_back(&d);
                // The score display keeps the wider safe margin at the left, right and top; its
                // lower edge is not limited here.
                if (d.kind == "hud") {
                    EXPECT_GE(d.box.x, margin - kEdgeSlack);
                    EXPECT_LE(d.box.x + d.box.w, visible.width - margin + kEdgeSlack);
                    EXPECT_LE(d.box.y + d.box.h, visible.height - margin + kEdgeSlack);
                }
                // Over the flying fruit, their pieces and the effects.
                if (isHudTop(d)) {
                    EXPECT_GT(d.z, FunnySpriteManger::kPieceZOrder);
                }
            }
            // Starting j at i + 1 compares each pair once and never a text with itself. Empty
            // texts were left out above, as they show nothing that could collide.
            for (std::size_t i = 0; i < texts.size(); ++i) {
                for (std::size_t j = i + 1; j < texts.size(); ++j) {
                    EXPECT_FALSE(overlap(texts[i]->box, texts[j]->box))
                        << texts[i]->box << " '" << texts[i]->text << "' and " << texts[j]->box << " '"
                        << texts[j]->text << "'";
                }
            }
            // A cat's newer text took the place of its older one.
            unsigned catTexts = 0;
            // The || gives a bool, so each text adds 0 or 1. Two cats with one text each make 2; a
            // third would mean that an older text had stayed beside its replacement.
            for (const Drawn* t : texts) catTexts += t->name == "energyEffect" || t->name == "scoringEffect";
            EXPECT_LE(catTexts, 2u);
            // Rings mark the reach, clear of the energy bars; the hand swipes above them.
            for (const Drawn& ring : drawn) {
                // The outer loop picks the rings and the hand, the inner one the bars and their
                // frames, so each marker is held against every bar of the same look.
                if (ring.kind != "ring" && ring.kind != "hand") continue;
                for (const Drawn& bar : drawn) {
                    if (bar.name == "energyBar" || bar.name == "barFrame") {
                        EXPECT_FALSE(overlap(ring.box, bar.box))
                            << ring.box << " on " << bar.box;
                    }
                }
            }
        }
        TearDown();
        SetUp();
    }
}

TEST_P(ScreenShapes, RoundButtonsKeepOffTheCats) {
    for (TourScreen screen : {TourScreen::TITLE, TourScreen::PAUSE, TourScreen::RESULT}) {
        SCOPED_TRACE(harness::tourScreenName(screen));
        ASSERT_NO_FATAL_FAILURE(enter(screen));
        for (const Box& b : visibleButtons()) {
            for (eng::SkeletonAnimation* cat : layer->_catSkeleton) {
                ASSERT_NE(cat, nullptr);
                // The pictures of the pose, the cowboy's hat included.
                const eng::Rect box = cat->getBoundingBox();
                // The cat's rectangle still contains the visible origin while the button boxes are
                // measured from it, so it is subtracted here to compare them in the same
                // coordinates.
                const Box drawn{"cat", box.origin.x - origin.x, box.origin.y - origin.y, box.size.width, box.size.height};
                EXPECT_FALSE(overlap(b, drawn)) << b << " on " << drawn;
            }
        }
        TearDown();
        SetUp();
    }
}

TEST_P(ScreenShapes, ThePlayFieldKeepsItsProportions) {
    // Cats, their bars and a thrown fruit stand in the same proportions on every screen.
    ASSERT_NO_FATAL_FAILURE(enter(TourScreen::GAME));
    // The one factor that everything on the play field should share. Dividing by it gives the same
    // numbers on every shape: a cat belongs at 0.8 of it, so at a factor of 1.25 its own scale
    // would be 1.0.
    const float scale = ScreenAdaptation::getUniformScale();
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        ASSERT_NE(layer->_catSkeleton[w], nullptr);
        EXPECT_FLOAT_EQ(layer->_catSkeleton[w]->getScaleY() / scale, 0.8f);
        EXPECT_FLOAT_EQ(layer->_excetingBar[w]->getScaleX(), scale);
        const eng::Rect reach = CatSpriteManager::getInstance()->getMouthRect(layer, static_cast<WarriorIndex>(w));
        EXPECT_FLOAT_EQ(reach.size.height / scale, fAttackRangeHeight);
        EXPECT_FLOAT_EQ(reach.size.width / scale, fAttackRangeWidth);
    }
}

// The largest magnifications of texts and of pictures over the frames looked at.
struct Largest {
    float text = 0;
    float picture = 0;

    // Only ever raises the two maxima, so it can be called over any number of frames. A figure
    // missing from the report reads as 0 and changes nothing, so the tests also ask for a result
    // above 0.
    void look() {
        const Json::Value render = renderReport();
        text = std::max(text, render["maxMagnification"]["text"].asFloat());
        picture = std::max(picture, render["maxMagnification"]["picture"].asFloat());
    }
};

// Each screen over one and a half seconds, so the lessons' hand is seen lifted, at its largest.
TEST_P(ScreenShapes, TextAndPicturesAreDrawnFromASetDenseEnough) {
    for (TourScreen screen : harness::allTourScreens()) {
        SCOPED_TRACE(harness::tourScreenName(screen));
        ASSERT_NO_FATAL_FAILURE(enter(screen));
        const Json::Value render = renderReport();
        EXPECT_EQ(render["renderer"].asString(), "software");
        if (picturesStaySharpAt(GetParam())) {
            EXPECT_EQ(render["density"].asInt(), 2);
        }
        // With 800 pixels for 800 points of height, each point is one pixel, so the 1x set is
        // dense enough.
        if (std::string(GetParam().name) == "480x800") {
            EXPECT_EQ(render["density"].asInt(), 1);
        }
        Largest largest;
        // Looks at frames 0, 3 and so on up to 87, 30 looks in all. Looking before running the
        // frames lets the state right after entering count too.
        for (int frame = 0; frame < 90; frame += 3) {
            largest.look();
            run->runFrames(3);
        }
        // Asked of pictures only, because the title has no labels and its text figure may stay at
        // 0.
        EXPECT_GT(largest.picture, 0.0f);
        EXPECT_LE(largest.text, kMostTextMagnification);
        // On the other shapes only the text limit is binding; pictures may be magnified further
        // there.
        if (picturesStaySharpAt(GetParam())) {
            EXPECT_LE(largest.picture, kMostPictureMagnification);
        }
        TearDown();
        SetUp();
    }
}

// Floating texts, combos, the clock and the score as a busy arcade game puts them up, and the
// fruit, effects and scenery around them, looked at every half second.
TEST_P(ScreenShapes, NothingIsMagnifiedBeyondItsSetDuringABusyArcadeGame) {
    // Starts its own run instead of calling enter(), as it needs a game played by the bot and not
    // a posed screen. The members layer, visible and origin are therefore not filled in, and
    // expectInside cannot be used in this test.
    harness::RunOptions options = baseOptions();
    options.frameSize = eng::Size(GetParam().width, GetParam().height);
    options.mode = GAME_MODE_ARCADE;
    options.bot = harness::BotKind::GREEDY;
    options.settings.push_back(harness::Setting{"IsFirstRun", eng::Value(false)});
    ASSERT_NO_FATAL_FAILURE(start(options));
    Largest largest;
    // 60 samples of 30 frames make 1800 frames, or 30 seconds of play at half a second per sample.
    for (int sample = 0; sample < 60; ++sample) {
        run->runFrames(30);
        largest.look();
    }
    // A game in play shows texts, so here, unlike on the tour, a figure of 0 would mean that
    // nothing had been measured.
    EXPECT_GT(largest.text, 0.0f);
    EXPECT_LE(largest.text, kMostTextMagnification);
    if (picturesStaySharpAt(GetParam())) {
        EXPECT_LE(largest.picture, kMostPictureMagnification);
    }
}

using ScreenTour = ShellFixture;

// The pictures of the result screen tell the end it names: no heart is left.
TEST_F(ScreenTour, TheResultOutOfLivesShowsEveryHeartLost) {
    harness::RunOptions options = baseOptions();
    options.settings = harness::tourSettings(TourScreen::RESULT);
    ASSERT_NO_FATAL_FAILURE(start(options));
    harness::enterTourScreen(*run, TourScreen::RESULT);
    // The heart counts below hold for this ending only, so a tour that ended the game in another
    // way stops here.
    ASSERT_EQ(GameControl::_endReason, GAME_END_LIVES);
    const std::vector<Drawn> drawn = drawnNow();
    const auto count = [&](const char* name) {
        return std::count_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.name == name; });
    };
    // Both counts are needed: no full heart alone would also be true if the hearts were not drawn
    // at all.
    EXPECT_EQ(count("heart"), 0);
    EXPECT_EQ(count("lostHeart"), 3);
}

// GoogleTest allows only letters, digits and underscores in these suffixes, which the shape names
// have to respect.
INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapes, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

// A suite of its own, so that its test can be instantiated for the two tall phones alone. The
// tests written for ScreenShapes belong to that suite and are not run again through this class.
class TallPhones : public ScreenShapes {};

// The skeletal effects swell up to about twice their size as they play, and the double event's
// sparks fly out grown: every frame of them, in an arcade game (whose effects are the largest).
TEST_P(TallPhones, GrowingEffectsStaySharpEveryFrame) {
    harness::RunOptions options = baseOptions();
    options.frameSize = eng::Size(GetParam().width, GetParam().height);
    options.mode = GAME_MODE_ARCADE;
    options.settings.push_back(harness::Setting{"IsFirstRun", eng::Value(false)});
    ASSERT_NO_FATAL_FAILURE(start(options));
    layer = GameControl::getCurLayer();
    ASSERT_NE(layer, nullptr);
    // Half the visible size alone would miss the middle wherever the visible area does not start
    // at 0, so its origin is added.
    const eng::Vec2 middle = eng::Director::getInstance().getVisibleOrigin() +
                             eng::Vec2(eng::Director::getInstance().getVisibleSize().width / 2,
                                       eng::Director::getInstance().getVisibleSize().height / 2);
    const std::pair<const char*, std::function<void()>> effects[] = {
        {"blade flash", [&] { SpeciallyEffect::getInstance()->playEffectByIndex(layer, EFFECT_KNIFE_FLASH, middle); }},
        {"muzzle fire", [&] { SpeciallyEffect::getInstance()->playEffectByIndex(layer, EFFECT_GUN_FIRE, middle); }},
        {"explosion", [&] { SpeciallyEffect::getInstance()->playEffectByIndex(layer, EFFECT_EXPLOSION_1, middle); }},
        {"second explosion",
         [&] { SpeciallyEffect::getInstance()->playEffectByIndex(layer, EFFECT_EXPLOSION_2, middle); }},
        {"double event", [&] { SpeciallyEffect::getInstance()->doubleScoreSpecially(layer); }},
    };
    for (const auto& [name, play] : effects) {
        SCOPED_TRACE(name);
        // A copy and not a reference, because play() changes the layer's own list and the two are
        // compared afterwards.
        const std::vector<eng::Node*> before = layer->getChildren();
        play();
        // What the effect put up, held so it can be looked at until it takes itself off.
        std::vector<eng::RefPtr<eng::Node>> added;
        // The test runs no frame between the copy and this loop, so what is new here was put up by
        // play(). Remains of an earlier effect are in the copy and are not measured again.
        for (eng::Node* child : layer->getChildren()) {
            if (std::find(before.begin(), before.end(), child) == before.end()) added.emplace_back(child);
        }
        ASSERT_FALSE(added.empty());
        float most = 0;
        for (int frame = 0; frame < 90; ++frame) {
            run->runFrames(1);
            for (const eng::RefPtr<eng::Node>& node : added) {
                // A node that has taken itself off has no parent and is no longer drawn, so it
                // stops counting. The reference held in added keeps it alive, which makes asking
                // for its parent valid.
                if (node->getParent()) most = std::max(most, eng::drawnMagnification(*node));
            }
        }
        // Nodes that were never measurable would leave the maximum at 0 and satisfy the upper
        // limit by themselves.
        EXPECT_GT(most, 0.0f);
        EXPECT_LE(most, kMostPictureMagnification);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, TallPhones, ::testing::ValuesIn(kTallPhones),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
