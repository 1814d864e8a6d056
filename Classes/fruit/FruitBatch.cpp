/*
 * Draws the first kind before the size, which depends on it; next() redraws only in mixed batches
 * that are not bombs.
 */
#include "fruit/FruitBatch.h"

FruitBatch::FruitBatch(const FruitDrawState& state) {
    _super = FunnySpriteManger::GenerateFruitType(_type, state);
    _size = _super ? 1 : FunnySpriteManger::generateBatchFruitsNum(state, _type);
    if (_size > 1) {
        _same = FunnySpriteManger::isSameType();
    }
}

void FruitBatch::next() {
    if (_type == FRUIT_BOMB) {
        return;
    }
    if (!_same) {
        _type = FunnySpriteManger::GenerateOnlyFruitType();
    }
}
