#pragma once

#include <vector>

namespace eng {

class Ref;

// Objects handed over with autorelease(); drained by the director after every frame's update.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace eng
