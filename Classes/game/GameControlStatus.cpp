// GameControl: the energy and life bars.

#include "common/AssetPaths.h"
#include "data/GameParams.h"
#include "game/GameControl.h"
#include "eng/scene/Sprite.h"
#include "eng/ui/LoadingBar.h"

namespace {

// Each bar stands this far from its warrior towards the middle of the screen, design points.
constexpr float kBarOffsetFromWarrior = 80.0f;
constexpr float kUpright = -90.0f;
constexpr int kBarZOrder = 3;
constexpr int kStatusZOrder = 2;
constexpr int kLifeSlots = 3;

// The pictures are horizontal; turned upright, a node's width is its height on screen, and it
// stands with its lower end on the ground line.
void standUpright(eng::Node* node, float x, float bottom) {
    node->setRotation(kUpright);
    node->setPosition(x, bottom + node->getContentSize().width / 2);
}

eng::ui::LoadingBar* createBar(const char* picture, float x, float bottom) {
    eng::ui::LoadingBar* bar = eng::ui::LoadingBar::create(picture, 0);
    standUpright(bar, x, bottom);
    return bar;
}

}  // namespace

void GameControl::createStatus() {
    const float ox = _visibleOrigin.x, oy = _visibleOrigin.y;
    const float w = _visibleSize.width, h = _visibleSize.height;
    const float sx = _winScale.x, sy = _winScale.y;
    const float bottom = oy + static_cast<float>(uHightBgBottom) * sy;
    const float barX[WARRIOR_COUNT] = {ox + w / 4 + kBarOffsetFromWarrior * sx,
                                       ox + 3 * w / 4 - kBarOffsetFromWarrior * sx};

    for (int i = 0; i < WARRIOR_COUNT; ++i) {
        _excetingBarFrame[i] = eng::Sprite::create(asset::kBarFramePicture);
        standUpright(_excetingBarFrame[i], barX[i], bottom);
        _excetingBar[i] = createBar(asset::kEnergyBarPictures[i], barX[i], bottom);
        _monstExcetingBar[i] = createBar(asset::kMonsterBarPictures[i], barX[i], bottom);
    }
    // Monster bars over energy bars, both over their frames.
    for (eng::ui::LoadingBar* bar : _excetingBar) addChild(bar, kBarZOrder);
    for (eng::ui::LoadingBar* bar : _monstExcetingBar) addChild(bar, kBarZOrder);
    for (eng::Sprite* frame : _excetingBarFrame) addChild(frame, kStatusZOrder);
    hideWarriorExcetingBar();
    hideWarriorMonstExcetingBar();

    // Slot 0 is the rightmost; the icon height also steps them sideways.
    const float spaceX = static_cast<float>(uMenuItemspace) * sx;
    const float spaceY = static_cast<float>(uMenuItemspace) * sy;
    const auto placeIcons = [&](eng::Sprite* (&icons)[kLifeSlots], const char* picture) {
        for (int slot = kLifeSlots - 1; slot >= 0; --slot) {
            eng::Sprite* icon = eng::Sprite::create(picture);
            icons[slot] = icon;
            const float side = icon->getContentSize().height;
            const auto j = static_cast<float>(slot);
            icon->setPosition(ox + w - spaceX / 2 - side / 2 - spaceX * j / 4 - side * j,
                              oy + h - side / 2 - spaceY / 2);
            icon->setVisible(false);
            addChild(icon, kStatusZOrder);
        }
    };
    placeIcons(_hpIcons, asset::kLifePicture);
    placeIcons(_hpLostIcons, asset::kLostLifePicture);
}
