// GameControl: difficulty, lives and the attack windows.

#include <algorithm>

#include "common/AssetPaths.h"
#include "eng/base/Log.h"
#include "data/GameParams.h"
#include "fruit/FunnySprite.h"
#include "game/GameControl.h"
#include "eng/scene/Sprite.h"
#include "ui/GameSound.h"
#include "ui/ScoreBoard.h"
#include "ui/SpeciallyEffect.h"
#include "warrior/CatSpriteManager.h"

namespace {

// The icon arrays are walked up to this count, so it has to match the number of slots that
// createStatus fills.
constexpr uint32_t kMaxHP = 3;
constexpr uint32_t kMaxAttackCount = 99999;
// How far an object may fly past its warrior's mouth before it is dropped, layer points.
constexpr float kPastMouthMargin = 25.0f;

// The life icons are null until createStatus has made them, and a null node is passed over here.
void setNodeVisible(eng::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

// Current and pending values are set together. A pending step left from an earlier game would
// otherwise be taken over by the next reflushDifficulty.
void GameControl::resetdifficulty() {
    _difficulty = _nextDifficulty = fInitDifficulty;
    _lowDifficultyLevel = _nextLowDifficultyLevel = 0;
}

// Raises the pending value alone. The scaling of times and intervals reads _difficulty, which
// follows at the next reflushDifficulty.
void GameControl::incDifficulty() {
    _nextDifficulty = std::min(_nextDifficulty + fDifficultyUnit, fMaxDifficultyUnit);
}

// GameModeInterface::startSendFruits calls this just before it works out the send interval, so a
// new difficulty and its new interval start together.
void GameControl::reflushDifficulty() {
    _difficulty = _nextDifficulty;
    _lowDifficultyLevel = _nextLowDifficultyLevel;
}

// Shortens t as the difficulty climbs above standard. With a standard of 1 and a maximum of 2,
// difficulty 1.5 gives 1 - 0.5 / 1 = 0.5, so 2 seconds become 1. Below standard the factor is the
// standard difficulty itself.
float GameControl::getTimeParamWithDifficulty(float t) const {
    const float standard = fStandardDifficulty;
    const float span = fMaxDifficultyUnit - standard;
    float factor = standard;
    // A configuration without room above the standard difficulty leaves times unscaled.
    if (_difficulty >= standard && span > 0) {
        factor = standard - (_difficulty - standard) / span;
    }
    // Despite its name this is a lower bound: the factor cannot fall below fMaxAccelerate, which
    // keeps times from shrinking towards zero at the top difficulty.
    factor = std::max(factor, fMaxAccelerate);
    return t * factor;
}

// Runs after each scored cut and works in two phases: low levels first, then steps of
// fDifficultyUnit. One call raises one step at most, so a score that jumps several units catches
// up over the following cuts.
void GameControl::raiseDifficultyWithScore(int32_t score) {
    const int32_t lowUnit = uLowDifficultyScoreUnit;
    if (score <= 0) return;
    // The low phase covers scores below four units. With a unit of 50 that is 1 to 199, and 120 /
    // 50 = 2 asks for level 2, so the quotient cannot exceed 3 here.
    if (lowUnit > 0 && score < 4 * lowUnit) {
        if (_lowDifficultyLevel < score / lowUnit) {
            _nextLowDifficultyLevel += 1;
            // The send interval is fixed when the sender is scheduled, so sending has to be
            // restarted for a raised level to show.
            stopSendFruits();
            startSendFruits();
        }
        return;
    }
    // The unit is a divisor below, so a configured 0 must leave here.
    if (uDifficultyScoreUnit == 0) {
        eng::logWarning("difficulty stays at %.2f: uDifficultyScoreUnit is 0", _difficulty);
        return;
    }
    // Three low units are taken off first. With a low unit of 50 and a difficulty unit of 100, a
    // score of 350 gives (350 - 150) / 100 = 2 steps, while 200 gives 0.
    const int32_t steps = (score - 3 * lowUnit) / static_cast<int32_t>(uDifficultyScoreUnit);
    const float target = std::min(steps * fDifficultyUnit + fInitDifficulty, fMaxDifficultyUnit);
    // The target decides just whether a step is due; incDifficulty then adds a single unit to the
    // pending value, whatever the distance to the target.
    if (target > _difficulty && _difficulty < fMaxDifficultyUnit) {
        incDifficulty();
        stopSendFruits();
        startSendFruits();
    }
}

void GameControl::resetHP() {
    _hp = kMaxHP;
    for (uint32_t slot = 0; slot < kMaxHP; ++slot) {
        setNodeVisible(_hpIcons[slot], true);
        setNodeVisible(_hpLostIcons[slot], false);
    }
}

// At full lives the count stays at kMaxHP and the last slot is merely shown again. After the step
// _hp is at least 1, so the index _hp - 1 is valid.
void GameControl::incHP() {
    _hp = std::min(_hp + 1, kMaxHP);
    setNodeVisible(_hpIcons[_hp - 1], true);
    setNodeVisible(_hpLostIcons[_hp - 1], false);
}

// The early return keeps the unsigned count from wrapping below 0 and the index from leaving the
// array. The icons change before the count does: going from 3 lives to 2 swaps slot 2.
void GameControl::descHP() {
    if (_hp == 0) return;
    setNodeVisible(_hpIcons[_hp - 1], false);
    setNodeVisible(_hpLostIcons[_hp - 1], true);
    --_hp;
}

// Starts a new attack for one warrior. Cuts are collected in a window that lasts fAttackLastTime
// and are credited together when it closes.
void GameControl::generalAttakInfo(WarriorIndex warrior) {
    AttackInfo& info = *_attackInfo[warrior];
    // An attack that begins before the last window timed out must settle it first, because
    // openAttakWindow sets the cut count to 0.
    if (info._isOpen) balanceAttakInfo(warrior);
    info._attackCount += 1;
    if (info._attackCount > kMaxAttackCount) info._attackCount = 0;
    openAttakWindow(warrior);
}

// Callers make sure that no window is open for this warrior. The two warriors have a selector
// each, so their windows run out independently.
void GameControl::openAttakWindow(WarriorIndex warrior) {
    AttackInfo& info = *_attackInfo[warrior];
    info._cutCount = 0;
    info._isOpen = true;
    scheduleOnce(warrior == WARRIOR_WUSHI ? eng::selector(&GameControl::attakInfoWushiTimeOut)
                                          : eng::selector(&GameControl::attakInfoNiuzaiTimeOut),
                 fAttackLastTime);
}

void GameControl::adjustAttakInfo(WarriorIndex warrior, int n) {
    AttackInfo& info = *_attackInfo[warrior];
    // A cut late in a held attack, or by a finger slid into the half, still scores: it opens a
    // window of its own that groups the cuts following it.
    if (!info._isOpen) openAttakWindow(warrior);
    info._cutCount += n;
}

// Closes the window and turns its cuts into score. It is reached from the time-out, or from
// generalAttakInfo when the next attack comes sooner.
void GameControl::balanceAttakInfo(WarriorIndex warrior) {
    AttackInfo& info = *_attackInfo[warrior];
    const int cuts = info._cutCount;
    // The classic mode scores every cut at once and never credits a window.
    if (cuts != 0 && _curMode != GAME_MODE_CLASSIC) {
        ScoreBoard* board = ScoreBoard::getInstance();
        if (_curMode == GAME_MODE_ARCADE) {
            // The cut mode is read at closing time, so all cuts of the window are credited under
            // the mode the warrior has now.
            board->addArcadeScore(this, _cutMode[warrior], cuts, false);
        } else {
            board->addZenScore(this, _cutMode[warrior], cuts, false);
        }
        // Three or more fruit in one attack is a combo.
        if (cuts > 2) {
            SpeciallyEffect::getInstance()->scoringEffect(this, static_cast<unsigned>(cuts), warrior);
            GameSound::getInstance()->playWarriorEffect(warrior, asset::kComboSound);
        }
        if (isInSpuerEvent(SUPER_EVENT_DOUBLE)) {
            SpeciallyEffect::getInstance()->doubleScoreSpecially(this);
        }
    }
    // The window closes even with no cuts or in classic mode. The pending time-out has to go too,
    // or it would end the following window early.
    info._cutCount = 0;
    info._isOpen = false;
    unschedule(warrior == WARRIOR_WUSHI ? eng::selector(&GameControl::attakInfoWushiTimeOut)
                                        : eng::selector(&GameControl::attakInfoNiuzaiTimeOut));
}

// A scheduled selector receives nothing but the elapsed time, so each warrior needs a callback of
// its own.
void GameControl::attakInfoWushiTimeOut(float) { balanceAttakInfo(WARRIOR_WUSHI); }

void GameControl::attakInfoNiuzaiTimeOut(float) { balanceAttakInfo(WARRIOR_NIUZAI); }

// Catches an object that crossed the mouth between two frames without its box touching the mouth.
// With a margin of 25 and mouths at 200 and 600, WARRIOR_WUSHI's object is dropped below 175 and
// WARRIOR_NIUZAI's above 625. The flag is set on a drop and otherwise left as it was.
void GameControl::fruitFpsProtect(bool& removed, FunnySprite* object) {
    const eng::Sprite* picture = object->getFruit();
    if (!picture) return;
    const WarriorIndex warrior = object->getWarrior();
    const float x = picture->getPositionX();
    const float mouthX = CatSpriteManager::getInstance()->GetMouthPoint(this, warrior).x;
    const bool past = warrior == WARRIOR_WUSHI ? x < mouthX - kPastMouthMargin : x > mouthX + kPastMouthMargin;
    if (!past) return;
    eng::Array* list = object->getType() == FRUIT_BOMB ? _bombArray : _fruitArray;
    // The list may hold the last reference, so the caller has to keep one of its own while it
    // still uses the object; judgeFruitList does so with a RefPtr.
    list->removeObject(object);
    removed = true;
}
