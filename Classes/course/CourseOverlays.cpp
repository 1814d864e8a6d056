// GameCourse: the tutorial's dialogs, finger prompts and highlights.

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/AssetPaths.h"
#include "eng/action/Actions.h"
#include "app/ScreenAdaptation.h"
#include "eng/base/Log.h"
#include "course/GameCourse.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "eng/scene/ClippingNode.h"
#include "eng/scene/DrawNode.h"
#include "eng/scene/Label.h"
#include "eng/scene/Scene.h"
#include "eng/scene/Sprite.h"
#include "ui/TextFit.h"
#include "warrior/CatSpriteManager.h"

namespace {

// Made at the size it is drawn: capitals 20 points high at scale 1.

constexpr float kDialogHeightShare = 0.65f;
// The frame is as wide as this, or as the screen allows; the text wraps inside it and the
// frame grows down to hold its lines.
constexpr float kDialogFrameWidth = 464.0f;
constexpr float kDialogFrameHeight = 90.0f;
// Clear of the nails in the board's corners.
constexpr float kDialogPaddingX = 28.0f;
constexpr float kDialogPaddingY = 24.0f;
// Capitals of 18 points, the smallest the game draws.
constexpr float kDialogSmallestScale = 0.9f;

// The hand is shown from 0.8 to 1.25 times its design size; its picture is drawn at the largest, so a
// tall phone never magnifies it beyond its set, and the scales below are those sizes over that one.
constexpr float kFingerPictureZoom = 1.25f;
constexpr float kFingerScale = 0.8f / kFingerPictureZoom;
constexpr float kFingerPressedScale = 1.25f / kFingerPictureZoom;
constexpr float kFingerRaise = 200.0f;
constexpr float kFingerStartAngle = -15.0f;
constexpr float kFingerPointAngle = 45.0f;
constexpr float kFingerLiftAngle = 15.0f;
constexpr float kSwipeSeconds = 1.0f;
constexpr float kHoldSeconds = 0.5f;
constexpr float kReturnSeconds = 0.3f;
// Forced cycles before the first check of the player's touch. One cycle lasts 1.0 + 0.5 + 0.3 =
// 1.8 seconds, so three take 5.4.
constexpr unsigned kAttackPromptCycles = 3;
constexpr unsigned kAvoidPromptCycles = 1;

constexpr float kTouchMarkScale = 0.8f;
constexpr float kTouchMarkInset = 45.0f;
constexpr float kTouchMarkRaise = 240.0f;

constexpr uint8_t kMaskAlpha = 169;
// Points times angle step must make a full turn: 400 * 0.015708 is about 6.2832, or two pi. Change
// one without the other and the circle stays open or overlaps itself.
constexpr int kRangePoints = 400;
constexpr float kRangeAngleStep = 0.015708f;
// The ring picture is this many units across at the adaptation scale.
constexpr float kRingPictureSize = 252.0f;
constexpr uint8_t kCutRingOpacity = 75;
constexpr uint8_t kAvoidRingOpacity = 169;

bool isAttackPromptStep(uint32_t step) {
    return step == COURSE_STEP_ATTACK_PROMPT || step == COURSE_STEP_CUT_RIGHT || step == COURSE_STEP_CUT_LEFT;
}

bool isAvoidPromptStep(uint32_t step) {
    return step == COURSE_STEP_AVOID_RIGHT || step == COURSE_STEP_AVOID_LEFT;
}

// Clockwise degrees toward the warrior: the left one leans right, the right one left.
float towards(WarriorIndex warrior, float degrees) {
    return warrior == WARRIOR_WUSHI ? degrees : -degrees;
}

// The three actions run side by side with the same duration, so place, size and tilt arrive
// together.
eng::Spawn* fingerMove(float seconds, const eng::Vec2& to, float scale, float rotation) {
    return eng::Spawn::create(
        {eng::MoveTo::create(seconds, to), eng::ScaleTo::create(seconds, scale), eng::RotateTo::create(seconds, rotation)});
}

// The ring and the hole in the darkness mark the cat's reach itself: an ellipse as wide and high
// as the attack range, on its middle. Round the mouth with the range's diagonal as radius, they
// ran off narrow screens and over the energy bars.
struct RangeMark {
    eng::Vec2 centre;
    float radiusX, radiusY;
};

RangeMark rangeMark(GameControl* layer, WarriorIndex warrior) {
    const eng::Rect range = CatSpriteManager::getInstance()->getMouthRect(layer, warrior);
    return {eng::Vec2(range.getMidX(), range.getMidY()), range.size.width / 2, range.size.height / 2};
}

// Runs a prompt cycle on the finger for ever, or `times` times followed by the course's check.
void runCycles(eng::Node* finger, eng::Sequence* cycle, unsigned times, const eng::RefPtr<GameCourse>& course) {
    // An endless cycle has no check at its end, so the prompt has to be ended from elsewhere, such
    // as the touch handlers or removePromptFinger.
    if (times == eng::kRepeatForever) {
        finger->runAction(eng::RepeatForever::create(cycle));
        return;
    }
    // The callback holds its own reference to the course, so the object is still there when the
    // cycles finish, even if the shared instance was released meanwhile.
    finger->runAction(eng::Sequence::create(
        {eng::Repeat::create(cycle, times),
         eng::CallFuncN::create([course](eng::Node* node) { course->actionAfterCoercivePrompt(node); })}));
}

}  // namespace

void GameCourse::createCourceDialog(bool pause, const std::string& text) {
    GameControl* layer = liveLayer();
    if (!layer) return;
    if (pause) {
        pauseGameForCourse();
    }
    removeCourseDialog();
    const eng::Vec2 at(layer->_visibleOrigin.x + layer->_visibleSize.width / 2,
                       layer->_visibleOrigin.y + layer->_visibleSize.height * kDialogHeightShare);
    const float frameWidth =
        std::min(kDialogFrameWidth, layer->_visibleSize.width - 2 * textfit::kScreenMargin);
    const float inside = frameWidth - 2 * kDialogPaddingX;
    // The dialog's own lines, a little smaller if that is all it takes; wrapped by words otherwise.
    eng::Label* label = eng::Label::createWithBMFont(asset::kTextFont, text, eng::TextHAlignment::CENTER);
    if (textfit::scaleToFit(label, 1.0f, inside) < kDialogSmallestScale) {
        label->setMaxLineWidth(inside);
    }
    label->setPosition(at);
    // A word longer than the frame is the only thing that still needs shrinking.
    label->setScale(textfit::scaleToFit(label, 1.0f, inside));
    const float frameHeight =
        std::max(kDialogFrameHeight, label->getContentSize().height * label->getScaleY() + 2 * kDialogPaddingY);

    eng::Sprite* frame = eng::Sprite::create(asset::kDialogFrame);
    frame->setPosition(at);
    const eng::Size picture = frame->getContentSize();
    if (picture.width > 0 && picture.height > 0) {
        frame->setScaleX(frameWidth / picture.width);
        frame->setScaleY(frameHeight / picture.height);
    } else {
        eng::logWarning("%s: the dialog frame has no picture", asset::kDialogFrame);
    }
    frame->setName("dialogFrame");
    label->setName("dialog");
    layer->addChild(frame, 3, tagDialogButtom);
    layer->addChild(label, 4);
    _dialogLable = label;
}

// The label leaves through its own parent, so that half works even when the layer is no longer the
// current one; the frame is looked up by tag and needs the live layer.
void GameCourse::removeCourseDialog() {
    if (_dialogLable) {
        _dialogLable->removeFromParentAndCleanup(true);
        _dialogLable.reset();
    }
    if (GameControl* layer = liveLayer()) {
        layer->removeChildByTag(tagDialogButtom, true);
    }
}

// Colours the letters from first up to, but not including, first + count. Positions for which the
// label has no letter are skipped.
void GameCourse::colourLetters(int first, int count, const eng::Color3B& colour) {
    if (!_dialogLable) return;
    for (int i = first; i < first + count; ++i) {
        if (eng::Sprite* letter = _dialogLable->getLetter(i)) {
            letter->setColor(colour);
        }
    }
}

// Says which warrior the prompt is about. The attack lesson alternates by the number of attacks
// made: 0 gives WUSHI, 1 NIUZAI, 2 WUSHI again.
WarriorIndex GameCourse::fingerSide() const {
    switch (_courseStep) {
        case COURSE_STEP_CUT_RIGHT:
        case COURSE_STEP_AVOID_RIGHT: return WARRIOR_NIUZAI;
        case COURSE_STEP_ATTACK_PROMPT: return _courseAttackCount % 2 == 0 ? WARRIOR_WUSHI : WARRIOR_NIUZAI;
        default: return WARRIOR_WUSHI;
    }
}

// Uses the stored layer without a check, as does fingerEdgePoint, so callers must have made sure
// that liveLayer is not null.
eng::Vec2 GameCourse::fingerHighPoint(WarriorIndex warrior) const {
    const eng::Vec2 mouth = CatSpriteManager::getInstance()->GetMouthPoint(_gameLayer, warrior);
    return {mouth.x, mouth.y + ScreenAdaptation::getYWithWinScale(kFingerRaise, _gameLayer)};
}

// The resting place at the warrior's side of the screen, level with the high point, so the finger
// travels sideways. A missing finger counts as having no size.
eng::Vec2 GameCourse::fingerEdgePoint(WarriorIndex warrior) const {
    const eng::Size finger = _PromptFinger ? _PromptFinger->getContentSize() : eng::Size::ZERO;
    const float left = _gameLayer->_visibleOrigin.x;
    const float right = left + _gameLayer->_visibleSize.width;
    // With a screen from 0 to 800 and a finger 100 wide, this gives 825 on the right and 25 on the
    // left, before the clamp below.
    const float x = warrior == WARRIOR_NIUZAI ? right + finger.width / 4 : left + finger.width / 4;
    // Pulled in until the finger, at its biggest and most tilted there, is whole on screen.
    const float tilt = kFingerLiftAngle * static_cast<float>(M_PI) / 180.0f;
    // Width of the box around the rotated finger, times its scale there. A finger of 100 by 100
    // tilted by 15 degrees needs 1.25 * (96.6 + 25.9), about 153 units.
    const float across = kFingerPressedScale * (finger.width * std::cos(tilt) + finger.height * std::sin(tilt));
    return {textfit::xInside(x, across, left, right), fingerHighPoint(warrior).y};
}

void GameCourse::coursePrompt() {
    GameControl* layer = liveLayer();
    if (!layer) return;
    const bool attack = isAttackPromptStep(_courseStep);
    if (!attack && !isAvoidPromptStep(_courseStep)) {
        return;
    }
    // A prompt still on screen gives way to the new one.
    if (_PromptFinger && _PromptFinger->getParent()) {
        _PromptFinger->stopAllActions();
        _PromptFinger->removeFromParentAndCleanup(true);
    }
    _PromptFinger = eng::Sprite::create(asset::kFingerPicture);
    _PromptFinger->setScale(kFingerScale);
    _PromptFinger->setName("promptFinger");
    const WarriorIndex side = fingerSide();
    if (attack) {
        _PromptFinger->setRotation(kFingerStartAngle);
        _PromptFinger->setPosition(fingerEdgePoint(side));
    } else {
        _PromptFinger->setRotation(towards(side, kFingerPointAngle));
        _PromptFinger->setPosition(fingerHighPoint(side));
    }
    layer->addChild(_PromptFinger.get(), 4);
    if (attack) {
        startAttackCycles(kAttackPromptCycles);
    } else {
        startAvoidCycles(kAvoidPromptCycles);
    }
}

// One cycle swings the finger in from the edge, leaves a touch mark, holds, and then travels back
// while hidden, so the player sees just the way in. The side is fixed when the cycle is built, so
// a change of side needs a new prompt.
void GameCourse::startAttackCycles(unsigned times) {
    const WarriorIndex side = fingerSide();
    const eng::RefPtr<GameCourse> self(this);
    auto* cycle = eng::Sequence::create(
        {eng::Show::create(), fingerMove(kSwipeSeconds, fingerHighPoint(side), kFingerScale, towards(side, kFingerPointAngle)),
         eng::CallFuncN::create([self](eng::Node* finger) { self->fingerTouchCallback(finger); }),
         eng::DelayTime::create(kHoldSeconds), eng::Hide::create(),
         fingerMove(kReturnSeconds, fingerEdgePoint(side), kFingerPressedScale, towards(side, kFingerLiftAngle))});
    runCycles(_PromptFinger.get(), cycle, times, self);
}

// The attack cycle in reverse: the finger visibly moves from the mouth to the edge, and its return
// to the mouth is hidden. It leaves no touch mark, since the lesson is to let go.
void GameCourse::startAvoidCycles(unsigned times) {
    const WarriorIndex side = fingerSide();
    const eng::RefPtr<GameCourse> self(this);
    auto* cycle = eng::Sequence::create(
        {eng::Show::create(),
         fingerMove(kSwipeSeconds, fingerEdgePoint(side), kFingerPressedScale, towards(side, kFingerLiftAngle)),
         eng::DelayTime::create(kHoldSeconds), eng::Hide::create(),
         fingerMove(kReturnSeconds, fingerHighPoint(side), kFingerScale, towards(side, kFingerPointAngle))});
    runCycles(_PromptFinger.get(), cycle, times, self);
}

void GameCourse::fingerTouchCallback(eng::Node*) {
    GameControl* layer = liveLayer();
    if (!layer) return;
    const WarriorIndex side = fingerSide();
    const eng::Vec2 mouth = CatSpriteManager::getInstance()->GetMouthPoint(layer, side);
    const float inset = ScreenAdaptation::getXWithWinScale(kTouchMarkInset, layer);
    eng::Sprite* mark = eng::Sprite::create(asset::kTouchMarkPicture);
    mark->setScale(kTouchMarkScale);
    mark->setName("touchMark");
    mark->setPosition(side == WARRIOR_NIUZAI ? mouth.x - inset : mouth.x + inset,
                      mouth.y + ScreenAdaptation::getYWithWinScale(kTouchMarkRaise, layer));
    layer->addChild(mark, 3);
    mark->runAction(eng::Sequence::create({eng::DelayTime::create(kHoldSeconds), eng::RemoveSelf::create(true)}));
}

void GameCourse::actionAfterCoercivePrompt(eng::Node*) {
    GameControl* layer = liveLayer();
    if (!layer || !_PromptFinger || _PromptFinger->getNumberOfRunningActions() == 0) return;
    const WarriorIndex side = fingerSide();
    if (isAttackPromptStep(_courseStep)) {
        // Step one's prompt waits on the left side, whichever cat the finger shows.
        const WarriorIndex watched =
            _courseStep == COURSE_STEP_ATTACK_PROMPT ? WARRIOR_WUSHI : lessonWarrior(_courseStep);
        if (fingersOn(layer, watched) != 0) {
            _PromptFinger->removeFromParentAndCleanup(true);
            resumeGameForCourse();
            return;
        }
        _PromptFinger->setPosition(fingerEdgePoint(side));
        _PromptFinger->setRotation(kFingerStartAngle);
        startAttackCycles(eng::kRepeatForever);
    } else if (isAvoidPromptStep(_courseStep)) {
        if (fingersOn(layer, lessonWarrior(_courseStep)) == 0) {
            _PromptFinger->removeFromParentAndCleanup(true);
            layer->removeChildByTag(tagAttackRangeYuan, true);
            resumeGameForCourse();
            return;
        }
        _PromptFinger->setPosition(fingerHighPoint(side));
        _PromptFinger->setRotation(towards(side, kFingerPointAngle));
        _PromptFinger->setScale(kFingerScale);
        startAvoidCycles(eng::kRepeatForever);
    }
}

eng::Sprite* GameCourse::createRangeRing(WarriorIndex warrior, const eng::Color3B& colour, uint8_t opacity) {
    GameControl* layer = _gameLayer;
    // One ring at a time.
    layer->removeChildByTag(tagAttackRangeYuan, true);
    eng::Sprite* ring = eng::Sprite::create(asset::kRingPicture);
    const float adapt = ScreenAdaptation::getScale().x > 0 ? ScreenAdaptation::getScale().x : 1.0f;
    const RangeMark mark = rangeMark(layer, warrior);
    ring->setScaleX(mark.radiusX / (adapt * kRingPictureSize / 2));
    ring->setScaleY(mark.radiusY / (adapt * kRingPictureSize / 2));
    ring->setColor(colour);
    ring->setPosition(mark.centre);
    ring->setOpacity(opacity);
    layer->addChild(ring, 4, tagAttackRangeYuan);
    return ring;
}

void GameCourse::createAttackFruitCourseMaskLayer(WarriorIndex warrior) {
    GameControl* layer = liveLayer();
    if (!layer) return;
    const int tag = warrior == WARRIOR_NIUZAI ? tagAttackMaskClipNiuzai : tagAttackMaskClipWushi;
    removeMaskClip(tag);

    const RangeMark mark = rangeMark(layer, warrior);
    std::vector<eng::Vec2> circle;
    circle.reserve(kRangePoints);
    for (int i = 0; i < kRangePoints; ++i) {
        const float angle = static_cast<float>(i) * kRangeAngleStep;
        circle.emplace_back(mark.radiusX * std::cos(angle), mark.radiusY * std::sin(angle));
    }
    eng::DrawNode* hole = eng::DrawNode::create();
    const eng::Color4F red(1, 0, 0, 1);
    hole->drawPolygon(circle, red, 0, red);
    hole->setPosition(mark.centre);

    eng::ClippingNode* clip = eng::ClippingNode::create(hole);
    clip->setInverted(true);
    clip->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, kMaskAlpha)));
    layer->addChild(clip, 2, tag);

    createRangeRing(warrior, eng::Color3B(0, 255, 0), kCutRingOpacity)->setName("attackFruitMask");
}

void GameCourse::createAvoidBombCourseMaskLayer(WarriorIndex warrior) {
    if (!liveLayer()) return;
    eng::Sprite* ring = createRangeRing(warrior, eng::Color3B(255, 0, 0), kAvoidRingOpacity);
    ring->setName("avoidBombMask");
    // The pulse comes back to the ring's own size, which marks the attack range.
    ring->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::ScaleBy::create(0.05f, 0.95f), eng::ScaleTo::create(0.125f, ring->getScaleX(), ring->getScaleY())})));
}

void GameCourse::removeMaskClip(int tag) {
    if (GameControl* layer = liveLayer()) {
        layer->removeChildByTag(tag, true);
    }
}

// Takes the finger off the layer but keeps the reference, so the member being set does not mean
// the finger is on screen. A second call finds no running actions and returns.
void GameCourse::removePromptFinger() {
    if (!_PromptFinger) {
        eng::logError("ERROR: _PromptFinger is NULL");
        return;
    }
    // A finger with nothing left to play has already been taken away.
    if (_PromptFinger->getNumberOfRunningActions() == 0) return;
    _PromptFinger->stopAllActions();
    _PromptFinger->removeFromParentAndCleanup(true);
}
