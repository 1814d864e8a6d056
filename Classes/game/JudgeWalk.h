#pragma once

#include <cstddef>
#include <optional>

#include "eng/base/Containers.h"
#include "eng/math/Math.h"
#include "fruit/FunnySprite.h"

class GameControl;

// The walk of a frame's judgement over a list of thrown objects (the fruit or the bombs), shared by
// the bomb check and every mode's fruit check.
namespace judgewalk {

// Both warriors' attack ranges, taken once per walk.
struct Ranges {
    eng::Rect of[2];
};
Ranges attackRanges(GameControl* layer);
// Whether the object's picture meets the attack range of the warrior it is thrown at (an object is
// never judged against the other cat).
bool meetsOwnRange(const FunnySprite& object, const Ranges& ranges);
// The first warrior, samurai first, whose attack range the object's picture meets, whoever it is
// thrown at; none when it meets neither.
std::optional<WarriorIndex> firstRangeMet(const FunnySprite& object, const Ranges& ranges);

// Walks `list` once. `judge(FunnySprite& object, const Ranges& ranges, bool& removed)` sets `removed`
// when it took the object off the list and returns true to end the walk at once. The walk moves on
// past an object still in its place and stays where a judged one has left (the next has moved up),
// whatever the judge said. False when a judgement ended the walk. A template, not a std::function:
// it runs every frame, and a frame of play allocates nothing.
template <class Judge>
bool walk(GameControl* layer, eng::Array* list, Judge&& judge) {
    const Ranges ranges = attackRanges(layer);
    std::size_t i = 0;
    while (i < list->count()) {
        // Held: a judgement may drop it from the list.
        const eng::RefPtr<FunnySprite> object(list->at<FunnySprite>(i));
        bool removed = false;
        if (judge(*object, ranges, removed)) {
            return false;
        }
        if (i < list->count() && list->objectAtIndex(i) == object.get()) {
            ++i;
        }
    }
    return true;
}

}  // namespace judgewalk
