/*
 * Wraps plain numbers, flags and text as reference-counted objects, so that they can hang in one
 * tree with containers that hold any Ref. The boxes have no setters, so a box shared by several
 * holders reads the same for all of them. The containers keep their elements in RefPtr, which
 * retains on entry and releases on removal or when the container goes. Elements come back as plain
 * Ref, so whoever walks a tree must know the type to expect at each place.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "eng/base/Ref.h"

namespace eng {

// Reference-counted boxes for configuration trees.
class Integer : public Ref {
public:
    static Integer* create(int v);
    int getValue() const { return _value; }
private:
    explicit Integer(int v) : _value(v) {}
    int _value;
};

class Float : public Ref {
public:
    static Float* create(float v);
    float getValue() const { return _value; }
private:
    explicit Float(float v) : _value(v) {}
    float _value;
};

class Bool : public Ref {
public:
    static Bool* create(bool v);
    bool getValue() const { return _value; }
private:
    explicit Bool(bool v) : _value(v) {}
    bool _value;
};

class String : public Ref {
public:
    static String* create(std::string v);
    const std::string& getString() const { return _value; }
private:
    explicit String(std::string v) : _value(std::move(v)) {}
    std::string _value;
};

// Ordered list retaining its elements.
class Array : public Ref {
public:
    static Array* create();

    std::size_t count() const { return _items.size(); }
    Ref* objectAtIndex(std::size_t i) const { return _items.at(i).get(); }
    // The cast is unchecked: T must be the element's real type or a base of it. An index past the
    // end throws std::out_of_range.
    template <class T>
    T* at(std::size_t i) const { return static_cast<T*>(objectAtIndex(i)); }
    // The RefPtr adds a reference of its own, so the caller still has to drop whichever one it
    // held before.
    void addObject(Ref* o) { _items.emplace_back(o); }
    bool containsObject(const Ref* o) const;
    // Removes the first occurrence; returns whether it was there.
    bool removeObject(const Ref* o);
    void removeObjectAtIndex(std::size_t i);
    void removeAllObjects() { _items.clear(); }
    const std::vector<RefPtr<Ref>>& items() const { return _items; }

private:
    Array() = default;
    std::vector<RefPtr<Ref>> _items;
};

// String-keyed map retaining its values; keys iterate in ascending byte order.
class Dictionary : public Ref {
public:
    static Dictionary* create();

    std::size_t count() const { return _items.size(); }
    Ref* objectForKey(const std::string& key) const;
    void setObject(Ref* o, const std::string& key);
    void removeObjectForKey(const std::string& key) { _items.erase(key); }
    void removeAllObjects() { _items.clear(); }
    std::vector<std::string> allKeys() const;

private:
    Dictionary() = default;
    std::map<std::string, RefPtr<Ref>> _items;
};

}  // namespace eng
