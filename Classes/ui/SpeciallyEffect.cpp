/*
 * Draws the short-lived feedback over a running game: skeletal one-shots, particles, event scenery
 * and floating texts, added as children of the GameControl layer passed in. Scenery is found again
 * by its child tag when an event ends, while floating texts remove themselves at the end of their
 * action sequence. Skeletal effects pass through two lists instead: the end of their track puts
 * them in the shared _runEndAminations, and removeTimeOutEffect takes off those the layer also
 * lists in _timeOutEffects. Creating the instance makes the shared list and preloads the assets,
 * so an instance must exist before an effect is played or swept.
 */
#include "ui/SpeciallyEffect.h"

#include <algorithm>
#include <cstdio>

#include "common/AssetPaths.h"
#include "eng/action/Actions.h"
#include "app/ScreenAdaptation.h"
#include "eng/assets/BMFont.h"
#include "eng/assets/SpriteFrameCache.h"
#include "eng/assets/TextureCache.h"
#include "eng/base/Containers.h"
#include "eng/base/Log.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "eng/scene/Label.h"
#include "eng/scene/ParticleSystem.h"
#include "eng/scene/Scene.h"
#include "eng/scene/Sprite.h"
#include "eng/skeleton/SkeletonAnimation.h"
#include "ui/ScoreBoard.h"
#include "ui/TextFit.h"

namespace {

// One below kFloatingTextZOrder, so a text stays readable when a skeletal effect plays at the same
// spot.
constexpr int kEffectZOrder = 3;
// Above the flying fruit, bombs and pieces, below the menus.
constexpr int kFloatingTextZOrder = 4;
// Points a text climbs. Raising it eats into the 150 - 50 = 100 points that kMiddleTextRaise
// leaves for two lines of a cat's text.
constexpr float kFloatRise = 50.0f;
// The middle text starts this far above the cats' texts: past their rise and two lines of them.
constexpr float kMiddleTextRaise = 150.0f;
// Points between the score and what sits beside or under it (the double badge, the disco ball).
constexpr float kBadgeGap = 8.0f;
// Beside the score the badge may shrink to this share of its size; below that it goes under
// the score instead.
constexpr float kBadgeSmallest = 0.6f;

// How playEffectByIndex presents one skeletal effect. The three scale factors multiply: muzzle
// fire at a uniform window scale of 0.5 is drawn at 0.5 * 1.2 = 0.6, and in arcade mode at 0.6 *
// 1.3 = 0.78.
struct EffectLook {
    // Playback speed: 0.5 makes an effect last twice as long as its animation data says.
    float timeScale;
    float scale;         // times the window scale's x
    float arcadeFactor;  // extra scale in arcade mode
    float rotation;
};

// Indexed by EffctIndex, so the rows must keep the same order as asset::kEffectNames, which
// supplies the folder for the same index.
const EffectLook kEffectLooks[SpeciallyEffect::kEffectCount] = {
    {1.0f, 1.0f, 1.2f, 0.0f},     // blade flash
    {1.0f, 1.2f, 1.3f, -15.0f},   // muzzle fire
    {0.5f, 1.0f, 1.0f, 0.0f},     // explosion
    {0.5f, 1.0f, 1.0f, 0.0f},     // second explosion
};

// Light colours: the glyphs' dark rim keeps them readable over sky, scenery and fruit alike.
const eng::Color3B kPenaltyColor(255, 96, 96);
const eng::Color3B kNoEnergyColor(150, 220, 255);
const eng::Color3B kLifeColor(120, 255, 120);

// Relies on the frames that preLoadSuperEffectFrame put in the cache. A missing one is logged and
// handed back as null, and the caller then leaves that piece of scenery out.
eng::Sprite* frameSprite(const char* frame) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        eng::logError("effect frame %s is not loaded", frame);
    }
    return sprite;
}

// Common setup for the event particles. The system removes itself once it finishes, so a caller
// only has to place it and add it to the layer.
eng::ParticleSystem* sceneryParticles(const char* file) {
    eng::ParticleSystem* particles = eng::ParticleSystem::create(file);
    if (!particles) {
        eng::logError("effect particles %s cannot be loaded", file);
        return nullptr;
    }
    // Normal blending keeps the texture's own colours; additive blending would wash them out
    // towards white over a bright background.
    particles->setBlendAdditive(false);
    particles->setAutoRemoveOnFinish(true);
    particles->setGravity(eng::Vec2(0, 0));
    return particles;
}

}  // namespace

SpeciallyEffect* SpeciallyEffect::_instance = nullptr;
// Static, so the track-end callbacks reach it without holding an instance. init creates it, and
// the destructor releases it and sets it to null.
eng::Array* SpeciallyEffect::_runEndAminations = nullptr;

SpeciallyEffect* SpeciallyEffect::getInstance() {
    if (!_instance) {
        _instance = create();
        // create() returns an autoreleased object, so this reference is what keeps the instance
        // alive; releaseInstance gives it back.
        _instance->retain();
    }
    return _instance;
}

void SpeciallyEffect::releaseInstance() {
    if (_instance) {
        SpeciallyEffect* effect = _instance;
        // Cleared before the release, so nobody can pick up the object through _instance while its
        // destructor runs.
        _instance = nullptr;
        effect->release();
    }
}

SpeciallyEffect* SpeciallyEffect::create() {
    auto* effect = new SpeciallyEffect();
    effect->init();
    effect->autorelease();
    return effect;
}

bool SpeciallyEffect::init() {
    _runEndAminations = eng::Array::create();
    // Balanced by the release in the destructor. The array has to outlive this call because
    // track-end callbacks append to it much later.
    _runEndAminations->retain();
    preLoadSuperEffectFrame();
    preloadTxtureCache();
    return true;
}

SpeciallyEffect::~SpeciallyEffect() {
    if (_runEndAminations) {
        _runEndAminations->release();
        _runEndAminations = nullptr;
    }
    unloadFruitFrameCache();
    // Covers a destruction that does not come through releaseInstance, which has already cleared
    // the pointer. The comparison leaves a different registered instance alone.
    if (_instance == this) _instance = nullptr;
}

void SpeciallyEffect::preLoadSuperEffectFrame() {
    _frameCache = &eng::SpriteFrameCache::getInstance();
    _frameCache->addSpriteFramesWithFile(asset::kSuperEffectFrames);
}

void SpeciallyEffect::preloadTxtureCache() {
    for (const char* texture : asset::kDoubleTextures) {
        eng::TextureCache::getInstance().addImage(texture);
    }
    // Effects start during play, where nothing may wait for the disk.
    eng::ParticleSystem::preload(asset::kJetParticles);
    eng::ParticleSystem::preload(asset::kDoubleParticles);
    // The glyphs are drawn from the page images, so these are loaded along with the font
    // description; a font that fails to load is skipped.
    if (const auto font = eng::BMFontCache::getInstance().load(asset::kTextFont)) {
        for (const std::string& page : font->pages) eng::TextureCache::getInstance().addImage(page);
    }
    for (int index = 0; index < kEffectCount; ++index) {
        char json[kPathBufferSize] = {};
        char atlas[kPathBufferSize] = {};
        getJsonFilePath(json, static_cast<EffctIndex>(index));
        getAltasFilePath(atlas, static_cast<EffctIndex>(index));
        // Same paths and same scale of 1.0 as in playEffectByIndex, so the later
        // createWithJsonFile asks for exactly what was loaded here.
        eng::SkeletonAnimation::preload(json, atlas, 1.0f);
    }
}

void SpeciallyEffect::unloadFruitFrameCache() {
    if (_frameCache) {
        _frameCache->removeSpriteFramesFromFile(asset::kSuperEffectFrames);
    }
}

// Returns snprintf's count, the length the whole path needs: kPathBufferSize or more means the
// path was cut. The index is not checked here and must lie between 0 and kEffectCount - 1.
int SpeciallyEffect::getJsonFilePath(char (&buffer)[kPathBufferSize], EffctIndex index) {
    return std::snprintf(buffer, kPathBufferSize, "%s%s/skeleton.json", asset::kEffectFolder, _effectNameArr[index]);
}

int SpeciallyEffect::getAltasFilePath(char (&buffer)[kPathBufferSize], EffctIndex index) {
    return std::snprintf(buffer, kPathBufferSize, "%s%s/skeleton.atlas", asset::kEffectFolder, _effectNameArr[index]);
}

// Adds the effect to the layer at once but never takes it off. Removal is left to
// removeTimeOutEffect, which needs the node in both lists: this method enters it in one when the
// track ends, the caller in the other.
eng::SkeletonAnimation* SpeciallyEffect::playEffectByIndex(GameControl* layer, EffctIndex index,
                                                           const eng::Vec2& position) {
    // Checked before any table is read, since the index picks both the file names and the row of
    // kEffectLooks.
    if (index < 0 || index >= kEffectCount) {
        eng::logWarning("no skeletal effect %d", static_cast<int>(index));
        return nullptr;
    }
    char json[kPathBufferSize] = {};
    char atlas[kPathBufferSize] = {};
    getJsonFilePath(json, index);
    getAltasFilePath(atlas, index);
    eng::SkeletonAnimation* effect = eng::SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f);
    // Nothing has been added to the layer yet, so after a failed load the caller has nothing to
    // undo.
    if (!effect) {
        return nullptr;
    }
    const EffectLook& look = kEffectLooks[index];
    const float arcade = GameControl::_curMode == GAME_MODE_ARCADE ? look.arcadeFactor : 1.0f;
    effect->setTimeScale(look.timeScale);
    effect->setScale(ScreenAdaptation::getUniformScale() * look.scale * arcade);
    effect->setRotation(look.rotation);
    layer->addChild(effect, kEffectZOrder);
    effect->setPosition(position);
    // Played once rather than looped, because the end of the track is what marks the effect as
    // ready for the sweep.
    eng::TrackEntry* entry = effect->setAnimation(0, "animation", false);
    effect->setSkin("1");
    // The node stays on its last frame until the next sweep takes it off.
    if (entry) {
        // The callback only lists the node. Removing it here could destroy the skeleton while it
        // is still delivering its own event.
        effect->setTrackEndListener(entry, [effect](int) { _runEndAminations->addObject(effect); });
    } else {
        // Without a track entry no end event will come, so the effect is listed right away;
        // otherwise it would stay on the layer through every sweep.
        _runEndAminations->addObject(effect);
    }
    return effect;
}

// The index moves on only past entries that stay, because a removal shifts the next one into its
// place. With [A, B, C] and only B foreign, A goes at 0, B is then at 0 and moves the index to 1,
// and C goes at 1.
void SpeciallyEffect::removeTimeOutEffect(GameControl* layer) {
    std::size_t i = 0;
    while (i < _runEndAminations->count()) {
        // Holds a reference for the loop body; the removals from both lists and from the parent
        // could otherwise drop the last one while the node is still in use.
        eng::RefPtr<eng::Node> effect(_runEndAminations->at<eng::Node>(i));
        // Only effects this layer still lists belong to it; the others wait for the next game.
        if (!layer->_timeOutEffects->removeObject(effect.get())) {
            ++i;
            continue;
        }
        _runEndAminations->removeObjectAtIndex(i);
        effect->removeFromParentAndCleanup(true);
    }
}

// Empties the list only. The nodes stay on their layers, and removeTimeOutEffect no longer finds
// them.
void SpeciallyEffect::clearRunEndAnimations() { _runEndAminations->removeAllObjects(); }

// Without a score label the middle of the top edge stands in, so the double burst still has a
// place to appear.
eng::Vec2 SpeciallyEffect::scoreLabelPosition(GameControl* layer) {
    if (layer->_scoreLable) {
        return layer->_scoreLable->getPosition();
    }
    return layer->_visibleOrigin + eng::Vec2(layer->_visibleSize.width / 2, layer->_visibleSize.height);
}

void SpeciallyEffect::createFrozenBM(GameControl* layer) {
    eng::Sprite* overlay = frameSprite(asset::kFrozenFrame);
    if (!overlay) {
        return;
    }
    overlay->setName("frozenOverlay");
    layer->adaptSpriteToScreen(overlay);
    layer->addChild(overlay, 0, kTagFrozenOverlay);
    // Starts fully transparent, so that the overlay does not flash up before the fade-in takes
    // hold.
    overlay->setOpacity(0);
    overlay->runAction(eng::FadeIn::create(3.0f));
}

void SpeciallyEffect::removeFrozenBM(GameControl* layer) {
    eng::Node* overlay = layer->getChildByTag(kTagFrozenOverlay);
    if (!overlay) {
        return;
    }
    // A fade-in still running would fight the fade-out.
    overlay->stopAllActions();
    // The overlay leaves the layer only after the one-second fade; until then it is still found
    // under its tag.
    overlay->runAction(eng::Sequence::create({eng::FadeOut::create(1.0f), eng::RemoveSelf::create()}));
}

void SpeciallyEffect::createDoubleBM(GameControl* layer) {
    eng::Sprite* badge = frameSprite(asset::kDoubleFrame);
    if (!badge) {
        return;
    }
    badge->setName("doubleBadge");
    layer->addChild(badge, 2, kTagDoubleBadge);
    // The placement looks the badge up by its tag, so the badge must already be a child of the
    // layer.
    placeDoubleBadge(layer);
}

void SpeciallyEffect::placeDoubleBadge(GameControl* layer) {
    eng::Node* badge = layer->getChildByTag(kTagDoubleBadge);
    const eng::Label* score = layer->_scoreLable;
    if (!badge || !score) {
        return;
    }
    const eng::Size picture = badge->getContentSize();
    // The width is a divisor further down, so an empty picture is left where it is.
    if (picture.width <= 0) {
        return;
    }
    // Measured at the top of the score's pulse, so the two never touch.
    const eng::Vec2 at = score->getPosition();
    const eng::Size shown(score->getContentSize().width * ScoreBoard::kScorePulseScale,
                          score->getContentSize().height * ScoreBoard::kScorePulseScale);
    const float right = layer->_visibleOrigin.x + layer->_visibleSize.width - textfit::kScreenMargin;
    const float start = at.x + shown.width / 2 + kBadgeGap;
    // The badge is never drawn larger than its picture, however large the window scale is.
    const float full = std::min(1.0f, ScreenAdaptation::getUniformScale());
    // With a right limit of 472, a score centred at 240 and shown 200 wide, start is 240 + 100 + 8
    // = 348, which leaves 124 points. A badge 100 wide keeps full size, one 160 wide shrinks to
    // 0.775, and one 248 wide would need 0.5 and goes under the score.
    const float beside = std::min(full, (right - start) / picture.width);
    // A score that reaches past the right limit makes the share negative, which fails this test
    // too.
    if (beside >= kBadgeSmallest * full) {
        badge->setScale(beside);
        badge->setPosition(start + picture.width * beside / 2, at.y);
    } else {
        badge->setScale(full);
        badge->setPosition(at.x, at.y - shown.height / 2 - kBadgeGap - picture.height * full / 2);
    }
}

void SpeciallyEffect::removeDoubleBM(GameControl* layer) { layer->removeChildByTag(kTagDoubleBadge, true); }

void SpeciallyEffect::doubleScoreSpecially(GameControl* layer) {
    for (const char* texture : asset::kDoubleTextures) {
        playParticleSpecially(layer, texture);
    }
    if (layer->_scoreLable) {
        // Both targets are absolute scales, so pulses that overlap still settle at kScoreScale
        // instead of adding up.
        layer->_scoreLable->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.1f, ScoreBoard::kScorePulseScale), eng::ScaleTo::create(0.1f, ScoreBoard::kScoreScale)}));
    }
}

void SpeciallyEffect::playParticleSpecially(GameControl* layer, const char* texture) {
    eng::ParticleSystem* particles = sceneryParticles(asset::kDoubleParticles);
    if (!particles) {
        return;
    }
    // The double textures share one particle file; the texture set here is what tells their bursts
    // apart.
    particles->setTexture(eng::TextureCache::getInstance().addImage(texture));
    particles->setScale(2.2f);
    particles->setPosition(scoreLabelPosition(layer));
    layer->addChild(particles, 1);
}

// Each piece gets its own tag, because removeJetFruitSpec looks them up one by one and the event
// goes on without a piece that failed to load.
void SpeciallyEffect::jetFruitsSpecially(GameControl* layer) {
    const eng::Vec2 origin = layer->_visibleOrigin;
    const eng::Size size = layer->_visibleSize;
    eng::LayerColor* shade = eng::LayerColor::create(eng::Color4B(0, 0, 59, 113));
    shade->setName("jetShade");
    // The shade lies at 0, beneath the particles and the ball at 1, so it does not darken them.
    layer->addChild(shade, 0, kTagJetShade);

    if (eng::ParticleSystem* particles = sceneryParticles(asset::kJetParticles)) {
        particles->setPosition(origin.x + size.width / 2, origin.y + size.height * 0.65f);
        particles->setName("jetParticles");
        layer->addChild(particles, 1, kTagJetParticles);
    }

    eng::Sprite* ball = frameSprite(asset::kDiscoBallFrame);
    if (!ball) {
        return;
    }
    ball->setName("discoBall");
    layer->addChild(ball, 1, kTagDiscoBall);
    ball->setPosition(origin.x + size.width / 2, origin.y + size.height);
    // It comes down past the clock and the score and hangs just under the score, clear of both.
    const float scoreBottom =
        layer->_scoreLable ? layer->_scoreLable->getBoundingBox().getMinY() : origin.y + size.height;
    // With the score's lower edge at 700 and a ball 120 high, the centre comes to 700 - 8 - 60 =
    // 632, which leaves the gap of 8 above the ball. Without a score label the ball hangs from the
    // top edge.
    const eng::Vec2 hang(origin.x + size.width / 2, scoreBottom - kBadgeGap - ball->getContentSize().height / 2);
    // shineCallback runs only once the ball has come to rest.
    ball->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.5f, hang), eng::CallFuncN::create([layer](eng::Node* node) { layer->shineCallback(node); })}));
}

void SpeciallyEffect::removeJetFruitSpec(GameControl* layer) {
    if (eng::Node* ball = layer->getChildByTag(kTagDiscoBall)) {
        const eng::Vec2 origin = layer->_visibleOrigin;
        const eng::Size size = layer->_visibleSize;
        // Half the ball's height above the top edge is just out of sight, so the ball does not
        // vanish in view when it is removed.
        const float above = origin.y + size.height + ball->getBoundingBox().size.height / 2;
        // Ends a descent still under way, which would pull against the rise and then call
        // shineCallback for an event that is over.
        ball->stopAllActions();
        ball->runAction(eng::Sequence::create(
            {eng::MoveTo::create(0.5f, eng::Vec2(origin.x + size.width / 2, above)), eng::RemoveSelf::create()}));
    }
    layer->removeChildByTag(kTagJetShade, true);
    layer->removeChildByTag(kTagJetParticles, true);
    layer->removeChildByTag(kTagDiscoLight, true);
}

void SpeciallyEffect::floatText(GameControl* layer, const FloatingText& what, FloatSlot slot, const char* text) {
    const eng::Vec2 origin = layer->_visibleOrigin;
    const eng::Size size = layer->_visibleSize;
    // A cat's text keeps over its own half; the middle one spans the screen, higher up, above
    // where the cats' texts rise to.
    const float halfWidth = size.width / 2;
    // On a visible area from 0 to 960, WUSHI gets 0 to 480, NIUZAI 480 to 960 and the middle slot
    // the whole width. Less the margin of 8 on both sides, a cat's text may be 464 wide.
    const float left = slot == FLOAT_SLOT_NIUZAI ? origin.x + halfWidth : origin.x;
    const float right = slot == FLOAT_SLOT_WUSHI ? origin.x + halfWidth : origin.x + size.width;
    const float usable = right - left - 2 * textfit::kScreenMargin;
    const float column = slot == FLOAT_SLOT_MIDDLE ? size.width / 2 : (slot == FLOAT_SLOT_WUSHI ? size.width / 4 : size.width * 3 / 4);
    // On a visible height of 700 a cat's text starts at 200 and rises to 250, while the middle
    // text starts at 350.
    const float height = 2 * size.height / 7 + (slot == FLOAT_SLOT_MIDDLE ? kMiddleTextRaise : 0.0f);

    eng::Label* label =
        eng::Label::createWithBMFont(what.font, text, eng::TextHAlignment::CENTER, static_cast<int>(usable), eng::Vec2::ZERO);
    // The slot's previous text is removed only further down, so it stays when the new label cannot
    // be made.
    if (!label) {
        return;
    }
    label->setName(what.name);
    label->setColor(what.color);
    // A cat's new text takes the place of its last one instead of printing over it.
    const int tag = kTagFloatingText + slot;
    // Combo, penalty and energy texts of one cat share a slot and therefore a tag, so each of them
    // also replaces the others.
    layer->removeChildByTag(tag, true);
    layer->addChild(label, kFloatingTextZOrder, tag);
    // Wrapping breaks only between words, so a single word wider than the slot still has to
    // shrink.
    label->setScale(textfit::scaleToFit(label, 1.0f, usable));
    const float width = label->getContentSize().width * label->getScaleX();
    // Takes the width after scaling, so the text stays centred on its column unless it would cross
    // the margin.
    const eng::Vec2 start(textfit::xInside(origin.x + column, width, left, right), origin.y + height);
    label->setPosition(start);
    // A text lives for rise plus hold: 0.2 + 0.8 = 1 second for a combo, 0.5 + 1.0 = 1.5 seconds
    // for a penalty.
    label->runAction(eng::Sequence::create({eng::MoveTo::create(what.rise, start + eng::Vec2(0, kFloatRise)),
                                            eng::DelayTime::create(what.hold), eng::RemoveSelf::create()}));
}

// Green is (375 - 40 * shown) mod 256. Counts of 3, 4, 5 and 6 give 255, 215, 175 and 135, from
// yellow towards orange; below 3 the sum passes 255 and wraps, so 2 gives 295 - 256 = 39, nearly
// red.
eng::Color3B SpeciallyEffect::comboColor(unsigned count) {
    // The cap also keeps the sum above zero: an uncapped 10 would give -25.
    const unsigned shown = std::min(count, kMaxComboShown);
    const auto green = static_cast<uint8_t>((255 - 40 * static_cast<int>(shown) + 120) % 256);
    return {255, green, 0};
}

void SpeciallyEffect::scoringEffect(GameControl* layer, unsigned count, WarriorIndex warrior) {
    char text[64] = {};
    std::snprintf(text, sizeof text, "%u FruitCut Combo!", std::min(count, kMaxComboShown));
    const FloatingText combo{"scoringEffect", asset::kTextFont, comboColor(count), 0.2f, 0.8f};
    // The cast works because the first two FloatSlot values are defined from the WarriorIndex
    // values.
    floatText(layer, combo, static_cast<FloatSlot>(warrior), text);
}

// Only displays the loss and leaves the score alone. Any type other than FRUIT_BOMB shows the
// fruit penalty.
void SpeciallyEffect::loseScoringEffect(GameControl* layer, FunnySpriteType type, WarriorIndex warrior) {
    char text[64] = {};
    const unsigned points = type == FRUIT_BOMB ? uScoreBombDescUnit : uScoreFruitDescUnit;
    std::snprintf(text, sizeof text, "- %u", points);
    const FloatingText penalty{"loseScoringEffect", asset::kBigFont, kPenaltyColor, 0.5f, 1.0f};
    floatText(layer, penalty, static_cast<FloatSlot>(warrior), text);
}

// The middle slot has its own tag, so this text and the cats' texts do not replace one another.
void SpeciallyEffect::addHPEffect(GameControl* layer) {
    const FloatingText life{"addHPEffect", asset::kTextFont, kLifeColor, 0.2f, 0.8f};
    floatText(layer, life, FLOAT_SLOT_MIDDLE, "+ 1 health!");
}

// Repeated refusals replace each other in the cat's slot instead of piling up.
void SpeciallyEffect::energyEffect(GameControl* layer, WarriorIndex warrior) {
    const FloatingText refused{"energyEffect", asset::kTextFont, kNoEnergyColor, 0.2f, 0.8f};
    floatText(layer, refused, static_cast<FloatSlot>(warrior), "Not Enough Energy");
}
