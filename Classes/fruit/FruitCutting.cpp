// FunnySpriteManger: cutting fruit into halves and pieces, and the juice splash.

#include <cmath>

#include "app/ScreenAdaptation.h"
#include "eng/action/Actions.h"
#include "eng/assets/TextureCache.h"
#include "data/GameParams.h"
#include "fruit/FruitCutMath.h"
#include "fruit/FruitTally.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "fruit/ParabolaMove.h"
#include "game/GameControl.h"
#include "eng/scene/ParticleSystem.h"
#include "eng/scene/Sprite.h"
#include "warrior/CatSpriteManager.h"

using eng::Vec2;

namespace {

// The same value as kThrownScale in FruitThrow.cpp. If only one of them changes, the pieces no
// longer match the size of the fruit they came from.
constexpr float kPieceScale = 0.7f;

float pieceScale() { return kPieceScale * ScreenAdaptation::getUniformScale(); }

// What both cuts read off the fruit before it leaves the screen.
struct CutStart {
    // Everything is held by value, because the sprite these numbers come from is already off the
    // layer when the pieces are built.
    Vec2 position;
    FunnySpriteType type = FRUIT_NONE;
    eng::Size size;
    float launchAngle = 0;
    float rotation = 0;
    fruitcut::CutFrame frame;
};

// Difficulty and window scale are read from the layer at the moment of the call; the other values
// are those measured at the cut.
fruitcut::CutFrame frameOf(GameControl* control, float impactAngle, const Vec2& velocity, float coefficient) {
    fruitcut::CutFrame frame;
    frame.velocity = velocity;
    frame.impactAngle = impactAngle;
    frame.coefficient = coefficient;
    frame.difficulty = control->getdifficulty();
    frame.winScale = *control->getWinScale();
    return frame;
}

// Shared first half of both cuts: measure the fruit, take it off the layer and its lists, then
// count it and play the splash. All readings come before the removal. The local reference keeps
// the object alive after the fruit list lets go of it, since removeFruitStar still needs it.
CutStart beginCut(FunnySprite* object, GameControl* control, WarriorIndex warrior) {
    eng::RefPtr<FunnySprite> keep(object);
    eng::Sprite* sprite = object->getFruit();
    CutStart cut;
    cut.position = sprite->getPosition();
    cut.type = object->getType();
    cut.size = sprite->getContentSize();
    cut.launchAngle = object->getSendAngle();
    cut.rotation = fruitcut::reduceRotation(sprite->getRotation());
    Vec2 velocity;
    float coefficient = 1;
    const float impactAngle = FunnySpriteManger::getSplashCoefficient(object, warrior, control, velocity, coefficient);
    cut.frame = frameOf(control, impactAngle, velocity, coefficient);

    // Removing the sprite with clean-up also stops its flight.
    sprite->removeFromParentAndCleanup(true);
    // The stopped flight no longer reaches its own forgetFlightOf step, so the object has to be
    // taken off the list here.
    control->_fruitArray->removeObject(object);
    if (FunnySpriteManger::isSuperFruit(cut.type)) {
        FunnySpriteManger::removeFruitStar(control, object);
    }
    ++FruitTally::current().cut;
    FunnySpriteManger::playJuiceSplash(control, cut.type, cut.position);
    return cut;
}

eng::Sprite* createPiece(const char* frameName, const Vec2& position, float rotation) {
    eng::Sprite* piece = eng::Sprite::createWithSpriteFrameName(frameName);
    piece->setPosition(position);
    piece->setRotation(rotation);
    piece->setScale(pieceScale());
    return piece;
}

// A piece falls freely off the screen, spinning at `spinPerSecond`, and is removed at the end. It runs
// on the default action manager, so slow motion does not slow it.
void flyPiece(eng::Sprite* piece, GameControl* control, const Vec2& start, const Vec2& speed, float spinPerSecond) {
    // The same gravity as in runActionWithUpdate, so pieces fall along the same kind of curve as
    // whole fruit.
    const float acceleration = control->getdifficulty() * fAcceleration * control->getWinScale()->y;
    // The sign of the horizontal speed picks the edge to fly to: right for zero or more, left for
    // a negative speed.
    Vec2 end = speed.x >= 0 ? Vec2(control->_visibleSize.width, 0) : Vec2(0, 0);
    float duration = 0;
    auto* fall = ParabolaMove::create(speed, start, end, acceleration, duration);
    // RotateBy takes a total angle, so the rate is multiplied by the flight time: 90 degrees per
    // second over 2 seconds is a turn of 180.
    auto* spin = eng::RotateBy::create(fall->getDuration(), spinPerSecond * fall->getDuration());
    // Every piece reports serial 0 and FRUIT_PINEAPPLE, whatever fruit was cut, so these arguments
    // say nothing about the piece. The layer is captured as a plain pointer and must outlive the
    // action; the piece is a child of that layer.
    auto* over = eng::CallFuncN::create(
        [control](eng::Node* node) { control->spriteActionOverUpdate(node, 0, FRUIT_PINEAPPLE); });
    piece->runAction(eng::Sequence::create({eng::Spawn::create({fall, spin}), over}));
    control->addChild(piece, FunnySpriteManger::kPieceZOrder);
}

// The spin rate grows with the launch angle. With a uAngleUnit of 10, a launch angle of 35 gives
// step 3 and so three times fToMouthDeltaAngleUnit per second; an angle below one unit gives step
// 0 and no spin. The sign comes from the warrior and the half.
void runHalf(eng::Sprite* piece, GameControl* control, WarriorIndex warrior, const Vec2& start, float impactAngle,
             const Vec2& velocity, float coefficient, float launchAngle, bool upper) {
    const fruitcut::CutFrame frame = frameOf(control, impactAngle, velocity, coefficient);
    const float spin = static_cast<float>(fruitcut::angleStep(launchAngle)) * fToMouthDeltaAngleUnit *
                       static_cast<float>(fruitcut::halfSpinSign(warrior, upper));
    flyPiece(piece, control, start, fruitcut::halfSpeed(frame, warrior, upper), spin);
}

}  // namespace

// Works out the fruit's motion at the cut from its stored launch speed and present position.
// Returns the impact angle in degrees and fills in velocity and coefficient. The start point and
// the acceleration must be computed just as runActionWithUpdate does, or the velocity will not fit
// the flight on screen.
float FunnySpriteManger::getSplashCoefficient(FunnySprite* object, WarriorIndex warrior, GameControl* control,
                                              Vec2& velocity, float& coefficient) {
    const Vec2 send = object->getSendSpeed();
    const Vec2 start = getStartPosition(warrior);
    const eng::Sprite* sprite = object->getFruit();
    const Vec2 p = sprite->getPosition();
    const Vec2& scale = *control->getWinScale();
    // Horizontal speed is constant, so the distance covered gives the flight time without a clock,
    // and slow motion does not disturb it. From x 960 to 480 at -240 per second is 2 seconds. A
    // speed of 0 counts as no time flown.
    const float t = send.x != 0 ? std::fabs((p.x - start.x) / send.x) : 0.0f;
    // Gravity acts on the vertical part only: 300 upwards with an acceleration of 200 is -100
    // after 2 seconds. With -240 across, the impact angle is then about 22.6 degrees; fabs drops
    // the direction.
    velocity = Vec2(send.x, send.y - control->getdifficulty() * fAcceleration * scale.y * t);
    const float impactAngle = static_cast<float>(std::fabs(std::atan(velocity.y / velocity.x) * 180 / 3.14));

    const Vec2 mouth = CatSpriteManager::getInstance()->GetMouthPoint(control, warrior);
    const float width = fAttackRangeWidth * scale.x;
    const float height = fAttackRangeHeight * scale.y;
    const eng::Rect box = sprite->getBoundingBox();
    const float halfWidth = box.size.width / 2;
    const float halfHeight = box.size.height / 2;
    const bool left = warrior == WARRIOR_WUSHI;
    // The attack range reaches from the mouth upwards and towards the side the fruit comes from.
    // For the left warrior, a mouth at (100, 300) and a range of 200 by 150 put the far corner at
    // (300, 450).
    const Vec2 farCorner(left ? mouth.x + width : mouth.x - width, mouth.y + height);
    // The lower corner of the fruit's box on the mouth's side, which is the part that gets there
    // first. A box of 40 by 40 centred on (200, 380) gives (180, 360) for the left warrior.
    const Vec2 leadingCorner(left ? p.x - halfWidth : p.x + halfWidth, p.y - halfHeight);
    coefficient = fruitcut::closenessCoefficient(mouth, leadingCorner, farCorner, fMaxSpeedCoefficient);
    return impactAngle;
}

// The splash is decoration: a kind without a colour file, or a particle file that gives no system,
// just means no splash, and the cut goes on.
void FunnySpriteManger::playJuiceSplash(GameControl* control, FunnySpriteType type, const Vec2& position) {
    const std::string colorFile = getFruitColorFile(type);
    if (colorFile.empty()) {
        return;
    }
    eng::ParticleSystem* juice = eng::ParticleSystem::create(_juiceParticleFile);
    if (!juice) {
        return;
    }
    juice->setScale(fruitFlashEffectScale * ScreenAdaptation::getUniformScale());
    // One particle file serves all kinds; the texture set here is what makes the juice differ from
    // fruit to fruit.
    juice->setTexture(eng::TextureCache::getInstance().addImage(colorFile));
    juice->setAutoRemoveOnFinish(true);
    juice->setPosition(position);
    control->addFlashEffect(juice);
}

void FunnySpriteManger::runUpperFruitAction(eng::Sprite* piece, GameControl* control, WarriorIndex warrior,
                                            const Vec2& start, float impactAngle, const Vec2& velocity,
                                            float coefficient, float launchAngle) {
    runHalf(piece, control, warrior, start, impactAngle, velocity, coefficient, launchAngle, true);
}

void FunnySpriteManger::runUnderFruitAction(eng::Sprite* piece, GameControl* control, WarriorIndex warrior,
                                            const Vec2& start, float impactAngle, const Vec2& velocity,
                                            float coefficient, float launchAngle) {
    runHalf(piece, control, warrior, start, impactAngle, velocity, coefficient, launchAngle, false);
}

// launchAngle comes before coefficient here, while the two half methods take them the other way
// round. Both are floats, so a swapped call still compiles. The spin is that of an upper half,
// changed in direction and strength by the piece's place in the stack.
void FunnySpriteManger::runSmashFruitAction(eng::Sprite* piece, GameControl* control, WarriorIndex warrior,
                                            const Vec2& start, float impactAngle, const Vec2& velocity,
                                            float fragmentAngle, float launchAngle, float coefficient,
                                            fruitSmashPartNum part) {
    const fruitcut::CutFrame frame = frameOf(control, impactAngle, velocity, coefficient);
    const float spin = static_cast<float>(fruitcut::angleStep(launchAngle)) * fToMouthDeltaAngleUnit *
                       static_cast<float>(fruitcut::halfSpinSign(warrior, true)) * fruitcut::smashSpinFactor(part);
    flyPiece(piece, control, start, fruitcut::smashPieceSpeed(frame, fragmentAngle, part), spin);
}

// names[0] is the picture for the top of the stack and names[3] the one for the bottom;
// splitFruitMonst places the pieces by the same index.
void FunnySpriteManger::getSmashFruitSmashFragmentPath(FunnySprite* object, float fragmentAngle,
                                                       char (&names)[4][kNameBufferSize]) {
    const auto order = fruitcut::smashPartOrder(fragmentAngle);
    for (std::size_t i = 0; i < order.size(); ++i) {
        getSmashFruitPathScheme2(names[i], object->getType(), order[i]);
    }
}

// Only the copied values are used once beginCut has run, so no extra reference to the object is
// needed here.
void FunnySpriteManger::splitFruitCalm(FunnySprite* object, GameControl* control, WarriorIndex warrior) {
    const CutStart cut = beginCut(object, control, warrior);
    char upperName[kNameBufferSize] = {};
    char underName[kNameBufferSize] = {};
    getNormalFruitPathScheme2(upperName, cut.type, NORMAL_PART_A);
    getNormalFruitPathScheme2(underName, cut.type, NORMAL_PART_B);

    const Vec2 upperStart = cut.position;
    // The content size is unscaled, hence the factor: a width of 100 at a uniform scale of 1 gives
    // 0.7 * 100 / 2 = 35. The under half starts that far from the centre, on the side away from
    // the mouth; the upper half starts at the centre.
    const float offset = pieceScale() * cut.size.width / 2;
    const Vec2 underStart(warrior == WARRIOR_WUSHI ? cut.position.x + offset : cut.position.x - offset,
                          cut.position.y);
    eng::Sprite* upper = createPiece(upperName, upperStart, cut.rotation);
    eng::Sprite* under = createPiece(underName, underStart, cut.rotation);
    const fruitcut::CutFrame& f = cut.frame;
    runUpperFruitAction(upper, control, warrior, upperStart, f.impactAngle, f.velocity, f.coefficient,
                        cut.launchAngle);
    runUnderFruitAction(under, control, warrior, underStart, f.impactAngle, f.velocity, f.coefficient,
                        cut.launchAngle);
    addFruitToArray(control, upper);
    addFruitToArray(control, under);
}

void FunnySpriteManger::splitFruitMonst(FunnySprite* object, GameControl* control, WarriorIndex warrior) {
    // The object's kind is read again after beginCut has taken it off the fruit list, so it must
    // be kept alive for the whole method.
    eng::RefPtr<FunnySprite> keep(object);
    const CutStart cut = beginCut(object, control, warrior);
    const float fragmentAngle = fruitcut::fragmentAngle(cut.rotation);
    char names[4][kNameBufferSize] = {};
    getSmashFruitSmashFragmentPath(keep.get(), fragmentAngle, names);

    const fruitcut::CutFrame& f = cut.frame;
    for (int i = 0; i < 4; ++i) {
        // Pieces are stacked a quarter of the scaled height apart, the last at the cut position.
        // For a height of 100 at a uniform scale of 1 the offsets are 52.5, 35, 17.5 and 0.
        const Vec2 start(cut.position.x,
                         cut.position.y + static_cast<float>(3 - i) * cut.size.height / 4 * pieceScale());
        eng::Sprite* piece = createPiece(names[i], start, cut.rotation);
        // Part numbers count places in the stack from 1 at the top, so i + 1 sets speed and spin,
        // while the picture on that place was already chosen in names[i].
        runSmashFruitAction(piece, control, warrior, start, f.impactAngle, f.velocity, fragmentAngle,
                            cut.launchAngle, f.coefficient, static_cast<fruitSmashPartNum>(i + 1));
        addFruitToArray(control, piece);
    }
}
