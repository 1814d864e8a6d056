/*
 * Turns the objects on screen into finger events for the two sides. touchesFor first lets _pupil
 * take over; otherwise look rebuilds the sightings from the layer's fruit and bomb arrays, and
 * playSide decides for each side whether to press, hold or lift. What must outlast a call, such as
 * when an object is noticed and whether it was tapped, is kept in _seen under the object's number.
 * The random values come from _random alone, so the order of draws decides how a seed plays.
 */
#include "harness/HumanBot.h"

#include <algorithm>

#include "eng/base/Containers.h"
#include "eng/scene/Sprite.h"
#include "fruit/FunnySprite.h"
#include "game/GameControl.h"
#include "warrior/CatSpriteManager.h"

namespace harness {

namespace {

constexpr int kFingerId[WARRIOR_COUNT] = {701, 702};
constexpr double kFrameSeconds = 1.0 / 60;

eng::Vec2 centreOf(const eng::Rect& box) {
    return eng::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
}

}  // namespace

// The lambda holds `this` and draws from _random, so the bot must stay at its address while _pupil
// may call it.
HumanBot::HumanBot(const HumanTraits& traits, unsigned long seed)
    : _traits(traits), _random(seed), _pupil([this] { return std::max(kMinReaction, normal(_traits.reaction, _traits.spread)); }) {}

double HumanBot::uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(_random);
}

double HumanBot::normal(double mean, double deviation) {
    // normal_distribution requires a deviation above zero; otherwise the mean is returned and
    // nothing is drawn.
    return deviation > 0 ? std::normal_distribution<double>(mean, deviation)(_random) : mean;
}

HumanBot::Sighting HumanBot::firstSight(bool bomb, double now) {
    // Every sighting draws the same values in the same order, whatever the object turns out to be.
    Sighting s;
    double reaction = std::max(kMinReaction, normal(_traits.reaction, _traits.spread));
    const bool hesitates = uniform(0, 1) < _traits.hesitate;
    const double hesitation = uniform(kHesitationMin, kHesitationMax);
    if (hesitates) {
        // With a reaction of 0.3 and a hesitation of 0.5, an object first seen at 10 is noticed at
        // 10.8.
        reaction += hesitation;
    }
    s.noticedAt = now + reaction;
    s.lead = normal(0, _traits.error);
    const bool mistaken = uniform(0, 1) < _traits.bomb;
    s.target = !bomb || mistaken;
    return s;
}

// Carries over from _seen only what is still listed and on screen, so an object that is gone is
// forgotten without a separate removal.
void HumanBot::look(const eng::Array* list, const eng::Rect& visible, bool bombs, double now,
                    std::map<int, Sighting>& into) {
    if (!list) {
        return;
    }
    for (std::size_t i = 0; i < list->count(); ++i) {
        const auto* object = list->at<FunnySprite>(i);
        if (!object->isOnScreen()) {
            continue;
        }
        const eng::Rect box = object->getFruit()->getBoundingBox();
        const auto known = _seen.find(object->getFruitNo());
        // Until it first comes into view an object does not exist for a person.
        if (known == _seen.end() && !box.intersectsRect(visible)) {
            continue;
        }
        Sighting s = known == _seen.end() ? firstSight(bombs, now) : known->second;
        if (known != _seen.end() && now > s.lastSeen) {
            // The test above keeps dt over zero when two calls share a time. A move of 5 units in
            // 1/60 s gives 300 units per second.
            const double dt = now - s.lastSeen;
            const eng::Vec2 velocity = (centreOf(box) - centreOf(s.box)) * static_cast<float>(1 / dt);
            s.acceleration = (velocity - s.velocity) * static_cast<float>(1 / dt);
            s.velocity = velocity;
        }
        s.warrior = object->getWarrior();
        s.box = box;
        s.lastSeen = now;
        into[object->getFruitNo()] = s;
    }
}

// Tries one position per frame step, starting with the box as it stands, so kIdealLead checks 0,
// 1/60 and 2/60. A negative `ahead` gives false.
bool HumanBot::reaches(const Sighting& s, const eng::Rect& range, double ahead) {
    for (double t = 0; t <= ahead; t += kFrameSeconds) {
        eng::Rect box = s.box;
        const auto ft = static_cast<float>(t);
        box.origin = box.origin + s.velocity * ft + s.acceleration * (0.5f * ft * ft);
        if (box.intersectsRect(range)) {
            return true;
        }
    }
    return false;
}

void HumanBot::playSide(GameControl* layer, WarriorIndex warrior, double now, std::vector<ScriptEvent>& out) {
    const eng::Rect range = CatSpriteManager::getInstance()->getMouthRect(layer, warrior);
    std::vector<Sighting*> due;
    bool danger = false;
    for (auto& [number, s] : _seen) {
        if (s.warrior != warrior || now < s.noticedAt) {
            continue;
        }
        // An object already in range when it is noticed counts as entering now, so a late tap is
        // timed from that moment.
        if (!s.enteredAt && s.box.intersectsRect(range)) {
            s.enteredAt = now;
        }
        if (!s.target) {
            danger = danger || reaches(s, range, kBombWatch);
            continue;
        }
        // With kIdealLead at about 0.033, an s.lead of 0.02 taps up to 0.053 s ahead, while -0.05
        // gives -0.017 and waits that long after enteredAt.
        const double lead = kIdealLead + s.lead;
        // Early taps go down before the object arrives, late ones only after it has been in range.
        if (!s.tapped && (lead >= 0 ? reaches(s, range, lead) : s.enteredAt && now - *s.enteredAt >= -lead)) {
            due.push_back(&s);
        }
    }
    const auto tapFor = [&] {
        for (Sighting* s : due) {
            s->tapped = true;
        }
        _releaseAt[warrior] = now + _traits.hold;
    };
    const int id = kFingerId[warrior];
    if (_fingers.isDown(id)) {
        // Danger wins over due objects: they stay untapped and can come due again once the bomb
        // has passed.
        if (danger || (due.empty() && now >= _releaseAt[warrior])) {
            _fingers.lift(id, now, out);
        } else if (!due.empty()) {
            tapFor();
        }
        return;
    }
    if (due.empty() || danger) {
        return;
    }
    if (_traits.fingers == 1) {
        const int other = kFingerId[warrior == WARRIOR_WUSHI ? WARRIOR_NIUZAI : WARRIOR_WUSHI];
        if (_fingers.isDown(other)) {
            _fingers.lift(other, now, out);
            _fingerFreeAt = now + kSwitchSeconds;
        }
        // Still on its way to this half: the tap lands once it is there.
        if (now < _fingerFreeAt) {
            // Nothing in `due` is marked as tapped yet, so later calls try again. After a lift at
            // 5.0 the press waits until 5.08.
            return;
        }
    }
    _fingers.press(id, sideTouchPoint(warrior == WARRIOR_WUSHI), now, out);
    tapFor();
}

void HumanBot::touchesFor(double now, std::vector<ScriptEvent>& events) {
    GameControl* layer = GameControl::getCurLayer();
    if (_pupil.follow(layer, now, _fingers, events)) {
        _seen.clear();
        return;
    }
    if (!layer || !GameControl::isGameRunning()) {
        _fingers.liftAll(now, events);
        _seen.clear();
        return;
    }
    std::map<int, Sighting> seen;
    const eng::Rect visible(layer->_visibleOrigin.x, layer->_visibleOrigin.y, layer->_visibleSize.width,
                            layer->_visibleSize.height);
    look(layer->_fruitArray, visible, false, now, seen);
    look(layer->_bombArray, visible, true, now, seen);
    // Swapped only after both calls, because look reads the old _seen while it fills the new map.
    _seen.swap(seen);
    for (int w = 0; w < WARRIOR_COUNT; ++w) {
        playSide(layer, static_cast<WarriorIndex>(w), now, events);
    }
}

}  // namespace harness
