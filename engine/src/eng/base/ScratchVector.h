#pragma once

#include <vector>

namespace eng {

// Lends a vector's storage for one walk and gives it back afterwards, so a copy taken every
// frame reuses the same memory. A nested walk finds the storage lent out and uses its own.
template <class T>
class ScratchVector {
public:
    explicit ScratchVector(std::vector<T>& keeper) : _keeper(keeper) {
        _items.swap(keeper);
        _items.clear();
    }
    ~ScratchVector() {
        _items.clear();
        _keeper.swap(_items);
    }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;

    std::vector<T>& items() { return _items; }

private:
    std::vector<T>& _keeper;
    std::vector<T> _items;
};

}  // namespace eng
