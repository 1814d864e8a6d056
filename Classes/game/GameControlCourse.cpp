// GameControl: the timers the tutorial runs on the game layer.

#include "course/GameCourse.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"

namespace {

constexpr int kThrowZOrder = 3;

}  // namespace

void GameControl::sendABatchFruitsCourse(float) {
    // The step is read once and picks both the warrior and the batch, so the two agree within a
    // throw.
    const uint32_t step = GameCourse::getInstance(this)->getCourseStep();
    FunnySpriteManger::getInstance()->addFruitsCourse(GameCourse::lessonWarrior(step), this, kThrowZOrder,
                                                      static_cast<int>(step));
}

// The elapsed time is ignored; the course object decides what follows the message.
void GameControl::cutFruitCalmExplainTimeOut(float) {
    GameCourse::getInstance(this)->finishTimedMessage();
}

void GameControl::cutFruitAvoidFailTimeOut(float) {
    GameCourse::getInstance(this)->retryAfterFail();
}
