#pragma once

#include "common/GameEnums.h"
#include "fruit/FunnySpriteManger.h"

// The kinds of one batch, drawn in the order a throw consumes them: the first kind and whether it is
// a super fruit, the size, whether the kind repeats, then each following kind as the previous object
// leaves. A bomb batch stays all bombs; only the first object can be a super fruit.
class FruitBatch {
public:
    explicit FruitBatch(const FruitDrawState& state);

    FunnySpriteType type() const { return _type; }
    bool isSuper() const { return _super; }
    unsigned size() const { return _size; }
    // Draws the kind of the next object.
    void next();

private:
    FunnySpriteType _type = FRUIT_BOMB;
    bool _super = false;
    bool _same = true;
    unsigned _size = 0;
};
