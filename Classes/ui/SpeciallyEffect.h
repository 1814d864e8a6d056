#pragma once

#include <cstddef>
#include <string>

#include "common/AssetPaths.h"
#include "common/GameEnums.h"
#include "eng/base/Ref.h"
#include "eng/math/Math.h"

namespace eng {
class Array;
class SkeletonAnimation;
class SpriteFrameCache;
}  // namespace eng
class GameControl;

// The game's visual feedback on top of the game layer: one-shot skeletal effects, the scenery of
// the super-fruit events and the short floating texts. It keeps no game state; the only list it
// holds is the finished skeletal effects still waiting to be taken off a layer.
class SpeciallyEffect : public eng::Ref {
public:
    static constexpr std::size_t kPathBufferSize = 128;
    static constexpr int kEffectCount = 4;
    static constexpr unsigned kMaxComboShown = 6;

    // Child tags of the event scenery on the game layer.
    static constexpr int kTagFrozenOverlay = 301;
    static constexpr int kTagJetShade = 302;
    static constexpr int kTagJetParticles = 303;
    static constexpr int kTagDiscoBall = 304;
    static constexpr int kTagDiscoLight = 305;
    static constexpr int kTagDoubleBadge = 306;
    // The floating text of each slot (FloatSlot added), so that a new one replaces the last.
    static constexpr int kTagFloatingText = 307;

    // Where a floating text goes: over one cat's half, or in the middle.
    enum FloatSlot { FLOAT_SLOT_WUSHI = WARRIOR_WUSHI, FLOAT_SLOT_NIUZAI = WARRIOR_NIUZAI, FLOAT_SLOT_MIDDLE };

    static SpeciallyEffect* getInstance();
    // Drops the instance and its preloaded frames; the next getInstance() loads them again.
    static void releaseInstance();
    static SpeciallyEffect* create();
    bool init();
    ~SpeciallyEffect() override;

    // The caller appends the returned node to the layer's _timeOutEffects. Null (and a log line)
    // when the effect's files cannot be loaded.
    eng::SkeletonAnimation* playEffectByIndex(GameControl* layer, EffctIndex index, const eng::Vec2& position);
    void removeTimeOutEffect(GameControl* layer);
    void clearRunEndAnimations();

    void createFrozenBM(GameControl* layer);
    void removeFrozenBM(GameControl* layer);
    void createDoubleBM(GameControl* layer);
    void removeDoubleBM(GameControl* layer);
    // Puts the double badge beside the score as it stands now (under it when the screen has no
    // room beside); nothing without a badge.
    static void placeDoubleBadge(GameControl* layer);
    void doubleScoreSpecially(GameControl* layer);
    void playParticleSpecially(GameControl* layer, const char* texture);
    void jetFruitsSpecially(GameControl* layer);
    void removeJetFruitSpec(GameControl* layer);

    void scoringEffect(GameControl* layer, unsigned count, WarriorIndex warrior);
    void loseScoringEffect(GameControl* layer, FunnySpriteType type, WarriorIndex warrior);
    void addHPEffect(GameControl* layer);
    void energyEffect(GameControl* layer, WarriorIndex warrior);

    void preloadTxtureCache();
    void preLoadSuperEffectFrame();
    void unloadFruitFrameCache();
    static int getJsonFilePath(char (&buffer)[kPathBufferSize], EffctIndex index);
    static int getAltasFilePath(char (&buffer)[kPathBufferSize], EffctIndex index);

    // The combo text's colour for `count` fruit cut in one attack (capped like the text).
    static eng::Color3B comboColor(unsigned count);

    eng::Array* runEndAnimations() const { return _runEndAminations; }

    static constexpr const char* const (&_effectNameArr)[kEffectCount] = asset::kEffectNames;

private:
    SpeciallyEffect() = default;

    struct FloatingText {
        const char* name;  // the node's name: which effect it is
        const char* font;
        eng::Color3B color;
        float rise;  // seconds to rise 50 points
        float hold;  // seconds it then stays
    };
    // A floating text drawn at scale 1 above the flying objects, wrapped by words and shrunk as far
    // as it must to be seen whole inside its slot; it rises 50 points and then goes away.
    static void floatText(GameControl* layer, const FloatingText& what, FloatSlot slot, const char* text);
    static eng::Vec2 scoreLabelPosition(GameControl* layer);

    static SpeciallyEffect* _instance;
    static eng::Array* _runEndAminations;
    eng::SpriteFrameCache* _frameCache = nullptr;  // not owned
};
