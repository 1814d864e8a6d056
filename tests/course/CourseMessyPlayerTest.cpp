/*
 * Feeds the tutorial seeded random input for a while, then plays it properly and checks that it
 * still reaches the free game. messAbout makes one random move at a time; once liftAll has
 * released the held fingers, playAsAsked takes over frame by frame. Both phases draw touch ids
 * from nextId, and down lists the fingers not yet lifted. A seed repeats its sequence of moves, so
 * a failing case can be run again.
 */
#include <random>
#include <vector>

#include "CourseFixture.h"
#include "app/GameApplication.h"
#include "eng/ui/Button.h"
#include "ui/GamePauseLayer.h"
#include "ui/MenuButtons.h"

namespace {

// A first player who does everything at the wrong moment for a while: fingers down and up on
// either side, taps during the freezes, the back key, the pause button, the window losing focus.
// Then they settle and play as asked. The tutorial must not be left stuck by anything before.
class CourseMessyPlayer : public CourseTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void press(eng::ui::Button* button) {
        const eng::Rect box = worldRectOf(button);
        const eng::Vec2 at(box.getMidX(), box.getMidY());
        eng::EventDispatcher& d = eng::Director::getInstance().getEventDispatcher();
        // This id is far above those counted up from 1 in nextId, so a button press is not
        // mistaken for a finger still held on the game.
        d.dispatchTouches(eng::TouchPhase::BEGAN, {{100000, at}});
        d.dispatchTouches(eng::TouchPhase::ENDED, {{100000, at}});
    }

    static bool shown(const eng::ui::Button* button) { return button && button->isShownInTree(); }

    void liftAll() {
        // Each finger is lifted at the x where it went down, so that it leaves the side it was
        // pressed on.
        for (const Finger& f : down) touch(eng::TouchPhase::ENDED, f.id, f.x);
        down.clear();
    }

    void messAbout(std::mt19937& random) {
        std::uniform_int_distribution<int> pick(0, 9);
        switch (pick(random)) {
            case 0:
            case 1: {
                const float x = random() % 2 ? kLeftX : kRightX;
                touch(eng::TouchPhase::BEGAN, nextId, x);
                // The id moves on only after the touch has used it, so the stored finger carries
                // the id its later lift needs.
                down.push_back({nextId++, x});
                break;
            }
            case 2:
            case 3:
                if (!down.empty()) {
                    touch(eng::TouchPhase::ENDED, down.back().id, down.back().x);
                    down.pop_back();
                }
                break;
            case 4:
                tap(nextId++, random() % 2 ? kLeftX : kRightX);
                break;
            case 5: {
                eng::EventDispatcher& d = eng::Director::getInstance().getEventDispatcher();
                d.dispatchKey(eng::KeyCode::KEY_BACK, true);
                d.dispatchKey(eng::KeyCode::KEY_BACK, false);
                break;
            }
            case 6:
                // press taps the button's place whether or not it is shown, and a tap on a hidden
                // one could land on the game instead.
                if (shown(layer->_pauseButton)) press(layer->_pauseButton);
                break;
            case 7:
                app.applicationDidLoseFocus();
                break;
            case 8:
                if (shown(layer->_pauseLayer->_continueButton)) press(layer->_pauseLayer->_continueButton);
                break;
            default:
                break;
        }
    }

    // One frame of a player doing what the lesson asks.
    void playAsAsked(int frame) {
        // A pause by the player holds up the lesson, so it is undone first. Until the continue
        // button shows, the frame passes without input.
        if (layer->isPausedByPlayer()) {
            if (shown(layer->_pauseLayer->_continueButton)) press(layer->_pauseLayer->_continueButton);
            return;
        }
        const uint32_t lesson = courseStep();
        // The cut lessons want a touch only while they are frozen. In the bomb lessons nothing is
        // sent, because keeping off is the right answer there.
        const bool attackNow =
            lesson == COURSE_STEP_ATTACK_PROMPT ||
            (GameControl::isGamePause() && (lesson == COURSE_STEP_CUT_RIGHT || lesson == COURSE_STEP_CUT_LEFT));
        // Taps come on frames 0, 20, 40 and so on, so one that had no effect is tried again later.
        if (attackNow && frame % 20 == 0) {
            tap(nextId++, sideX(GameCourse::lessonWarrior(lesson)));
        }
    }

    struct Finger {
        int id;
        float x;
    };
    std::vector<Finger> down;
    int nextId = 1;
    GameApplication app;
};

TEST_P(CourseMessyPlayer, TheTutorialReachesTheFreeGameOnceThePlayerDoesAsAsked) {
    std::mt19937 random(GetParam());
    std::uniform_int_distribution<int> gap(1, 40);
    // The wait of 1 to 40 frames is added after each move, so this phase can run up to 39 frames
    // past its limit of 2400.
    for (int frame = 0; frame < 60 * 40 && courseStep() != COURSE_STEP_PERIOD_OVER;) {
        messAbout(random);
        const int wait = gap(random);
        step(wait);
        frame += wait;
    }
    // A finger left down would keep a bomb lesson's prompt looping, so all are lifted before the
    // proper play begins.
    liftAll();
    int frame = 0;
    // The condition also does the playing: runUntil calls it before each frame, which gives one
    // round of input per frame.
    ASSERT_TRUE(runUntil(
        [&] {
            playAsAsked(frame++);
            return courseStep() == COURSE_STEP_PERIOD_OVER;
        },
        60 * 90))
        << "stuck at step " << courseStep() << (GameControl::isGamePause() ? ", paused" : "")
        << (layer->isPausedByPlayer() ? " by the player" : "");
    EXPECT_TRUE(GameControl::isGameRunning());
    EXPECT_EQ(layer->_leftTouchCount + layer->_rightTouchCount, 0);
}

// The end of Range is excluded, so the seeds are 1 to 8.
INSTANTIATE_TEST_SUITE_P(Seeds, CourseMessyPlayer, ::testing::Range(1u, 9u));

}  // namespace
