/*
 * Keeps the particle stars of super fruit in step with the fruit they belong to, and takes
 * finished flights off the lists. The shared state is the control's star list and the star pointer
 * held by each object; removing a star has to deal with both. While a fruit flies,
 * adjustSuperFruitStar moves its star along, and a cut or the end of the flight removes it.
 */
#include "eng/base/Containers.h"
#include "fruit/FunnySprite.h"
#include "fruit/FunnySpriteManger.h"
#include "game/GameControl.h"
#include "eng/scene/ParticleSystem.h"
#include "eng/scene/Sprite.h"

namespace {

void dropStar(FunnySprite* object) {
    if (eng::ParticleSystem* star = object->getAsterism()) {
        star->removeFromParentAndCleanup(true);
        // Cleared so that no pointer to the removed star is left; a second call then does nothing.
        object->setAsterism(nullptr);
    }
}

// The function passed in must not add to or remove from the star list, which is being walked here.
// Objects without a star are skipped.
template <class Fn>
void forEachStarred(GameControl* control, Fn fn) {
    for (const auto& item : control->_starArray->items()) {
        auto* object = static_cast<FunnySprite*>(item.get());
        if (eng::ParticleSystem* star = object->getAsterism()) {
            fn(object, star);
        }
    }
}

}  // namespace

void FunnySpriteManger::removeFruitStar(GameControl* control, FunnySprite* object) {
    // The caller may hold a bare pointer taken from this very list, so the object has to outlive
    // its removal.
    eng::RefPtr<FunnySprite> keep(object);
    dropStar(object);
    control->_starArray->removeObject(object);
}

void FunnySpriteManger::pauseAllFruitStar(GameControl* control) {
    forEachStarred(control, [](FunnySprite*, eng::ParticleSystem* star) {
        star->pause();
    });
}

void FunnySpriteManger::resumeAllFruitStar(GameControl* control) {
    forEachStarred(control, [](FunnySprite*, eng::ParticleSystem* star) {
        star->resume();
    });
}

void FunnySpriteManger::removeAllFruitStar(GameControl* control) {
    for (const auto& item : control->_starArray->items()) {
        dropStar(static_cast<FunnySprite*>(item.get()));
    }
    control->_starArray->removeAllObjects();
}

void FunnySpriteManger::adjustSuperFruitStar(GameControl* control) {
    eng::Array* list = control->_starArray;
    std::size_t i = 0;
    // Removing an entry moves the next one to the same index, so i advances only past entries that
    // stay.
    while (i < list->count()) {
        auto* object = list->at<FunnySprite>(i);
        // A star never follows a sprite that has left the screen.
        if (!object->isOnScreen()) {
            removeFruitStar(control, object);
            continue;
        }
        eng::ParticleSystem* star = object->getAsterism();
        if (star && star->isActive()) {
            star->setPosition(object->getFruit()->getPosition());
        }
        ++i;
    }
}

// The end-of-flight callback knows just the node, so the object is found by its sprite. The search
// goes on after a match, and cut pieces, which have their own list, are not touched.
void FunnySpriteManger::forgetFlightOf(GameControl* control, eng::Node* sprite) {
    const auto forget = [sprite](eng::Array* list, bool withStar) {
        std::size_t i = 0;
        while (i < list->count()) {
            auto* object = list->at<FunnySprite>(i);
            if (object->getFruit() != sprite) {
                ++i;
                continue;
            }
            if (withStar) {
                dropStar(object);
            }
            list->removeObjectAtIndex(i);
        }
    };
    forget(control->_starArray, true);
    forget(control->_fruitArray, false);
    forget(control->_bombArray, false);
}
