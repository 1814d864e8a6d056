/*
 * Boxes plain values as ref-counted objects and keeps such objects in an array and a string-keyed
 * dictionary. The create functions pass the new object through autoreleased(). Containers hold
 * their items in RefPtr, and array searches compare pointers, not contents.
 */
#include "eng/base/Containers.h"

#include <algorithm>

namespace eng {

Integer* Integer::create(int v) { return autoreleased(new Integer(v)); }
Float* Float::create(float v) { return autoreleased(new Float(v)); }
Bool* Bool::create(bool v) { return autoreleased(new Bool(v)); }
String* String::create(std::string v) { return autoreleased(new String(std::move(v))); }
Array* Array::create() { return autoreleased(new Array()); }
Dictionary* Dictionary::create() { return autoreleased(new Dictionary()); }

bool Array::containsObject(const Ref* o) const {
    return std::any_of(_items.begin(), _items.end(), [o](const RefPtr<Ref>& item) { return item.get() == o; });
}

// Takes out the first match; if the same object was added twice, the second entry stays.
bool Array::removeObject(const Ref* o) {
    auto it = std::find_if(_items.begin(), _items.end(), [o](const RefPtr<Ref>& item) { return item.get() == o; });
    if (it == _items.end()) return false;
    // The element may be the last reference to whoever is asking; keep it until the vector is consistent.
    RefPtr<Ref> keep = *it;
    _items.erase(it);
    return true;
}

void Array::removeObjectAtIndex(std::size_t i) {
    if (i >= _items.size()) return;
    // As in removeObject, the element stays referenced until erase has finished.
    RefPtr<Ref> keep = _items[i];
    _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = _items.find(key);
    return it == _items.end() ? nullptr : it->second.get();
}

void Dictionary::setObject(Ref* o, const std::string& key) {
    // Null removes the key, so setObject stores no null entries.
    if (!o) {
        _items.erase(key);
        return;
    }
    _items[key] = RefPtr<Ref>(o);
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(_items.size());
    for (const auto& item : _items) keys.push_back(item.first);
    return keys;
}

}  // namespace eng
