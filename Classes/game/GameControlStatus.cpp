// GameControl: the energy and life bars.

#include "app/ScreenAdaptation.h"
#include "common/AssetPaths.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "eng/scene/Sprite.h"
#include "eng/ui/LoadingBar.h"
#include "ui/TextFit.h"

namespace {

// Points between a cat's reach and its bar, so that the tutorial's ring never covers the bar
// (the mouth moves a little with the attack pose).
constexpr float kBarGapFromReach = 16.0f;
constexpr float kUpright = -90.0f;
constexpr int kBarZOrder = 3;
constexpr int kStatusZOrder = 2;
constexpr int kLifeSlots = 3;

// The pictures are horizontal; turned upright, a node's width is its height on screen, and it
// stands with its lower end on the ground line, at the play field's scale.
void standUpright(eng::Node* node, float x, float bottom) {
    const float scale = ScreenAdaptation::getUniformScale();
    node->setScale(scale);
    node->setRotation(kUpright);
    node->setPosition(x, bottom + node->getContentSize().width * scale / 2);
}

eng::ui::LoadingBar* createBar(const char* picture, float x, float bottom) {
    eng::ui::LoadingBar* bar = eng::ui::LoadingBar::create(picture, 0);
    standUpright(bar, x, bottom);
    return bar;
}

// From the cat's middle towards the screen's middle: past the cat's reach, then half the bar.
float barOffset(const eng::Node* bar) {
    const float scale = ScreenAdaptation::getUniformScale();
    return (fAttackRangeWidth + kBarGapFromReach) * scale + bar->getContentSize().height * scale / 2;
}

}  // namespace

void GameControl::createStatus() {
    const float ox = _visibleOrigin.x, oy = _visibleOrigin.y;
    const float w = _visibleSize.width, h = _visibleSize.height;
    const float sx = _winScale.x;
    const float bottom = oy + static_cast<float>(uHightBgBottom) * _winScale.y;

    for (int i = 0; i < WARRIOR_COUNT; ++i) {
        _excetingBarFrame[i] = eng::Sprite::create(asset::kBarFramePicture);
        _excetingBarFrame[i]->setName("barFrame");
        const float offset = barOffset(_excetingBarFrame[i]);
        const float barX[WARRIOR_COUNT] = {ox + w / 4 + offset, ox + 3 * w / 4 - offset};
        standUpright(_excetingBarFrame[i], barX[i], bottom);
        _excetingBar[i] = createBar(asset::kEnergyBarPictures[i], barX[i], bottom);
        _excetingBar[i]->setName("energyBar");
        _monstExcetingBar[i] = createBar(asset::kMonsterBarPictures[i], barX[i], bottom);
        _monstExcetingBar[i]->setName("monsterBar");
    }
    // Monster bars over energy bars, both over their frames.
    for (eng::ui::LoadingBar* bar : _excetingBar) addChild(bar, kBarZOrder);
    for (eng::ui::LoadingBar* bar : _monstExcetingBar) addChild(bar, kBarZOrder);
    for (eng::Sprite* frame : _excetingBarFrame) addChild(frame, kStatusZOrder);
    hideWarriorExcetingBar();
    hideWarriorMonstExcetingBar();

    // Slot 0 is the rightmost, in from the top corner by the safe margin; the icon height also
    // steps them sideways.
    const float spaceX = static_cast<float>(uMenuItemspace) * sx;
    const float margin = textfit::safeMargin(_visibleSize);
    const auto placeIcons = [&](eng::Sprite* (&icons)[kLifeSlots], const char* picture, const char* name) {
        for (int slot = kLifeSlots - 1; slot >= 0; --slot) {
            eng::Sprite* icon = eng::Sprite::create(picture);
            icon->setName(name);
            icons[slot] = icon;
            const float side = icon->getContentSize().height;
            const auto j = static_cast<float>(slot);
            icon->setPosition(ox + w - margin - side / 2 - spaceX * j / 4 - side * j, oy + h - side / 2 - margin);
            icon->setVisible(false);
            addChild(icon, textfit::kHudZOrder);
        }
    };
    placeIcons(_hpIcons, asset::kLifePicture, "heart");
    placeIcons(_hpLostIcons, asset::kLostLifePicture, "lostHeart");
}
