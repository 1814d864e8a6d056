/*
 * Turns skeleton JSON into plain data: bones, slots, skins and animations that refer to each other
 * by index. parseSkeletonJson parses the text and readSkeleton builds the parts in order, since
 * each later part looks up names read earlier. The readers report faults by throwing, and
 * parseSkeletonJson turns that into a null result with a message, so no half-read skeleton gets
 * out. Lengths are multiplied by the scale while reading; angles and scale factors are not.
 */
#include "eng/skeleton/SkeletonData.h"

#include <algorithm>
#include <cstdlib>

#include <json/json.h>

#include "eng/base/JsonText.h"

namespace eng {

namespace {

// Thrown by the readers below and caught in parseSkeletonJson; it does not leave this code.
struct ParseError {
    std::string what;
};

// A missing key and an explicit null both give the fallback, while a value of another type is an
// error. `obj` must be an object or null, as JsonCpp rejects member access on other types; this is
// why callers check isObject first.
float num(const Json::Value& obj, const char* key, float fallback) {
    const Json::Value& v = obj[key];
    if (v.isNull()) return fallback;
    if (!v.isNumeric()) throw ParseError{std::string("\"") + key + "\" is not a number"};
    return v.asFloat();
}

std::string str(const Json::Value& obj, const char* key, const std::string& fallback) {
    const Json::Value& v = obj[key];
    if (v.isNull()) return fallback;
    if (!v.isString()) throw ParseError{std::string("\"") + key + "\" is not a string"};
    return v.asString();
}

const Json::Value& objectOrEmpty(const Json::Value& obj, const char* key) {
    // Static, because the function returns a reference that has to stay valid after it ends.
    static const Json::Value empty(Json::objectValue);
    const Json::Value& v = obj[key];
    if (v.isNull()) return empty;
    if (!v.isObject()) throw ParseError{std::string("\"") + key + "\" is not an object"};
    return v;
}

// A missing colour is opaque white, which leaves the picture untinted.
Color4F color(const Json::Value& obj, const char* key) {
    std::string text = str(obj, key, "ffffffff");
    auto c = parseHexColor(text);
    if (!c) throw ParseError{"bad colour \"" + text + "\""};
    return *c;
}

// Reads one list of keys, with `read` supplying the value part of each. `duration` is shared by
// the timelines of an animation and grows to the latest key time. An empty list is accepted and
// gives a timeline without keys, which applyAnimation skips.
template <class V, class Read>
Timeline<V> readTimeline(const Json::Value& keys, int target, float* duration, Read read) {
    if (!keys.isArray()) throw ParseError{"timeline is not an array"};
    Timeline<V> timeline;
    timeline.target = target;
    for (const Json::Value& k : keys) {
        if (!k.isObject()) throw ParseError{"key is not an object"};
        typename Timeline<V>::Key key;
        key.time = num(k, "time", 0);
        if (key.time < 0) throw ParseError{"negative key time"};
        key.value = read(k);
        const Json::Value& curve = k["curve"];
        // Only "stepped" is recognised. Another curve, such as a list of control points, leaves
        // the key's default in place and raises no error.
        if (curve.isString() && curve.asString() == "stepped") key.curve = CurveType::STEPPED;
        timeline.keys.push_back(key);
        *duration = std::max(*duration, key.time);
    }
    // Sampling relies on ascending times. The sort is stable, so keys that share a time keep their
    // order from the file.
    std::stable_sort(timeline.keys.begin(), timeline.keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    return timeline;
}

RegionAttachment readAttachment(const Json::Value& a, const std::string& key, float scale) {
    RegionAttachment r;
    // The region name is taken from "path" if present, else from "name", else from the
    // attachment's key. With key "hand", name "hand1" and path "fx/hand", the region is "fx/hand".
    r.region = str(a, "name", key);
    r.region = str(a, "path", r.region);
    r.x = num(a, "x", 0) * scale;
    r.y = num(a, "y", 0) * scale;
    r.rotation = num(a, "rotation", 0);
    r.scaleX = num(a, "scaleX", 1);
    r.scaleY = num(a, "scaleY", 1);
    r.width = num(a, "width", 0) * scale;
    r.height = num(a, "height", 0) * scale;
    return r;
}

// Stores attachments under the slot's index instead of its name, so the slots must be read before
// the skins. A slot name that is not in the list rejects the file.
SkinData readSkin(const std::string& name, const Json::Value& slots, const SkeletonData& data, float scale) {
    if (!slots.isObject()) throw ParseError{"skin \"" + name + "\" is not an object"};
    SkinData skin;
    skin.name = name;
    for (const std::string& slotName : slots.getMemberNames()) {
        int slot = data.findSlot(slotName);
        if (slot < 0) throw ParseError{"skin \"" + name + "\" names unknown slot \"" + slotName + "\""};
        const Json::Value& entries = slots[slotName];
        if (!entries.isObject()) throw ParseError{"skin slot is not an object"};
        for (const std::string& key : entries.getMemberNames()) {
            const Json::Value& a = entries[key];
            if (!a.isObject()) throw ParseError{"attachment is not an object"};
            // Only region attachments are drawn; other kinds (bounding boxes, meshes) are left out.
            if (str(a, "type", "region") != "region") continue;
            skin.attachments[slot][key] = readAttachment(a, key, scale);
        }
    }
    return skin;
}

// Reads the "bones" and "slots" sections; other sections of an animation are ignored. Inside these
// two, an unknown target or timeline kind throws and rejects the whole file.
Animation readAnimation(const std::string& name, const Json::Value& anim, const SkeletonData& data, float scale) {
    if (!anim.isObject()) throw ParseError{"animation \"" + name + "\" is not an object"};
    Animation a;
    a.name = name;
    const Json::Value& bones = objectOrEmpty(anim, "bones");
    for (const std::string& boneName : bones.getMemberNames()) {
        int bone = data.findBone(boneName);
        if (bone < 0) throw ParseError{"animation \"" + name + "\" names unknown bone \"" + boneName + "\""};
        const Json::Value& t = bones[boneName];
        if (!t.isObject()) throw ParseError{"bone timelines are not an object"};
        for (const std::string& kind : t.getMemberNames()) {
            if (kind == "rotate") {
                a.rotate.push_back(readTimeline<float>(t[kind], bone, &a.duration,
                                                       [](const Json::Value& k) { return num(k, "angle", 0); }));
            } else if (kind == "translate") {
                a.translate.push_back(readTimeline<Vec2>(t[kind], bone, &a.duration, [scale](const Json::Value& k) {
                    // Offsets are lengths and take the file scale.
                    return Vec2(num(k, "x", 0) * scale, num(k, "y", 0) * scale);
                }));
            } else if (kind == "scale") {
                a.scale.push_back(readTimeline<Vec2>(t[kind], bone, &a.duration, [](const Json::Value& k) {
                    // Scale keys are factors, so they default to 1 and do not take the file scale.
                    return Vec2(num(k, "x", 1), num(k, "y", 1));
                }));
            } else {
                throw ParseError{"unknown bone timeline \"" + kind + "\""};
            }
        }
    }
    const Json::Value& slots = objectOrEmpty(anim, "slots");
    for (const std::string& slotName : slots.getMemberNames()) {
        int slot = data.findSlot(slotName);
        if (slot < 0) throw ParseError{"animation \"" + name + "\" names unknown slot \"" + slotName + "\""};
        const Json::Value& t = slots[slotName];
        if (!t.isObject()) throw ParseError{"slot timelines are not an object"};
        for (const std::string& kind : t.getMemberNames()) {
            if (kind == "attachment") {
                auto timeline = readTimeline<AttachmentKey>(t[kind], slot, &a.duration, [](const Json::Value& k) {
                    AttachmentKey key;
                    // A null or absent name is meaningful here: the key hides the slot's
                    // attachment.
                    key.hasAttachment = !k["name"].isNull();
                    if (key.hasAttachment) key.name = str(k, "name", "");
                    return key;
                });
                // Attachment changes never blend.
                for (auto& key : timeline.keys) key.curve = CurveType::STEPPED;
                a.attachment.push_back(std::move(timeline));
            } else if (kind == "color") {
                a.color.push_back(readTimeline<Color4F>(t[kind], slot, &a.duration,
                                                        [](const Json::Value& k) { return color(k, "color"); }));
            } else {
                throw ParseError{"unknown slot timeline \"" + kind + "\""};
            }
        }
    }
    return a;
}

// Bones come first, then slots, then skins and animations. Changing this order would make name
// lookups fail, because each part finds its targets in the lists already filled.
SkeletonData readSkeleton(const Json::Value& root, float scale) {
    if (!root.isObject()) throw ParseError{"root is not an object"};
    SkeletonData data;
    const Json::Value& info = objectOrEmpty(root, "skeleton");
    float width = num(info, "width", 0);
    float height = num(info, "height", 0);
    // Without an explicit box origin the root bone stands at the bottom middle.
    data.box = Rect(num(info, "x", -width / 2) * scale, num(info, "y", 0) * scale, width * scale, height * scale);

    const Json::Value& bones = root["bones"];
    if (!bones.isArray() || bones.empty()) throw ParseError{"no bones"};
    for (const Json::Value& b : bones) {
        if (!b.isObject()) throw ParseError{"bone is not an object"};
        BoneData bone;
        bone.name = str(b, "name", "");
        if (bone.name.empty()) throw ParseError{"bone without a name"};
        // findBone returns the first match, so a second bone of the same name could not be reached
        // by name.
        if (data.findBone(bone.name) >= 0) throw ParseError{"duplicate bone \"" + bone.name + "\""};
        std::string parent = str(b, "parent", "");
        if (!parent.empty()) {
            // Only bones already read can be found, so a parent listed after its child is refused.
            // This guarantees the parents-first order that updateWorldTransform needs, and it
            // rules out cycles.
            bone.parent = data.findBone(parent);
            if (bone.parent < 0) throw ParseError{"bone \"" + bone.name + "\" has unknown parent \"" + parent + "\""};
        }
        bone.x = num(b, "x", 0) * scale;
        bone.y = num(b, "y", 0) * scale;
        bone.rotation = num(b, "rotation", 0);
        bone.scaleX = num(b, "scaleX", 1);
        bone.scaleY = num(b, "scaleY", 1);
        bone.length = num(b, "length", 0) * scale;
        data.bones.push_back(bone);
    }

    const Json::Value& slots = root["slots"];
    if (!slots.isNull() && !slots.isArray()) throw ParseError{"slots is not an array"};
    for (const Json::Value& s : slots) {
        if (!s.isObject()) throw ParseError{"slot is not an object"};
        SlotData slot;
        slot.name = str(s, "name", "");
        if (slot.name.empty()) throw ParseError{"slot without a name"};
        std::string bone = str(s, "bone", "");
        slot.bone = data.findBone(bone);
        // A missing bone name ends here too: it reads as empty, and no bone has an empty name.
        if (slot.bone < 0) throw ParseError{"slot \"" + slot.name + "\" has unknown bone \"" + bone + "\""};
        slot.attachment = str(s, "attachment", "");
        slot.color = color(s, "color");
        data.slots.push_back(slot);
    }

    const Json::Value& skins = root["skins"];
    // Two layouts are accepted: an object that maps skin names to their slots, or an array of
    // objects with "name" and "attachments".
    if (skins.isObject()) {
        for (const std::string& name : skins.getMemberNames())
            data.skins.push_back(readSkin(name, skins[name], data, scale));
    } else if (skins.isArray()) {
        for (const Json::Value& s : skins) {
            if (!s.isObject()) throw ParseError{"skin is not an object"};
            data.skins.push_back(readSkin(str(s, "name", ""), objectOrEmpty(s, "attachments"), data, scale));
        }
    } else if (!skins.isNull()) {
        throw ParseError{"skins is neither an object nor an array"};
    }
    // Moves the default skin to the front and leaves the others in their order.
    std::stable_partition(data.skins.begin(), data.skins.end(),
                          [](const SkinData& s) { return s.name == "default"; });

    const Json::Value& animations = objectOrEmpty(root, "animations");
    for (const std::string& name : animations.getMemberNames())
        data.animations.push_back(readAnimation(name, animations[name], data, scale));
    return data;
}

}  // namespace

// Null means the skin has nothing under that key for the slot. The pointer refers into the skin's
// own map, so it is valid only while the skin lives unchanged.
const RegionAttachment* SkinData::find(int slot, const std::string& key) const {
    auto s = attachments.find(slot);
    if (s == attachments.end()) return nullptr;
    auto a = s->second.find(key);
    return a == s->second.end() ? nullptr : &a->second;
}

// A linear search that gives -1 when there is no match; the readers turn that into an error.
int SkeletonData::findBone(const std::string& name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The result points into the vector, so it holds only while the data is neither changed nor
// destroyed. The same goes for findAnimation.
const SkinData* SkeletonData::findSkin(const std::string& name) const {
    for (const SkinData& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

std::optional<Color4F> parseHexColor(const std::string& text) {
    if (text.size() != 8 && text.size() != 6) return std::nullopt;
    // Checked beforehand because strtoul would accept signs and spaces and stop quietly at a bad
    // character.
    if (text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
    auto channel = [&](std::size_t i) {
        // Six digits have no alpha pair, so index 6 gives 1: "ff8000" becomes about (1, 0.5, 0,
        // 1), while "ff800080" has an alpha of about 0.5.
        if (i + 2 > text.size()) return 1.0f;
        return static_cast<float>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    return Color4F(channel(0), channel(2), channel(4), channel(6));
}

// Returns null on failure and, if `error` is given, writes the reason there. On success `error` is
// left untouched.
std::shared_ptr<const SkeletonData> parseSkeletonJson(const std::string& text, float scale, std::string* error) {
    Json::Value root;
    std::string errors;
    if (!parseJsonText(text, root, errors)) {
        if (error) *error = "bad JSON: " + errors;
        return nullptr;
    }
    try {
        return std::make_shared<const SkeletonData>(readSkeleton(root, scale));
    } catch (const ParseError& e) {
        if (error) *error = e.what;
    } catch (const Json::Exception& e) {
        if (error) *error = e.what();
    }
    return nullptr;
}

}  // namespace eng
