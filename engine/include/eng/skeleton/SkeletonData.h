#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "eng/math/Math.h"

namespace eng {

// Setup pose of one bone, local to its parent (y up, degrees counter-clockwise).
struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // empty: nothing shown in the setup pose
    Color4F color;
};

// A picture rectangle centred at (x, y) in its bone's space.
struct RegionAttachment {
    std::string region;  // atlas region name
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

struct SkinData {
    std::string name;
    // slot index -> attachment key -> attachment
    std::map<int, std::map<std::string, RegionAttachment>> attachments;
    const RegionAttachment* find(int slot, const std::string& key) const;
};

enum class CurveType { LINEAR, STEPPED };

// Key frames of one animated property. Keys are sorted by time.
template <class V>
struct Timeline {
    struct Key {
        float time = 0;
        V value{};
        CurveType curve = CurveType::LINEAR;
    };
    int target = 0;  // bone or slot index
    std::vector<Key> keys;
};

struct AttachmentKey {
    bool hasAttachment = false;  // false: the slot shows nothing from this key on
    std::string name;
};

struct Animation {
    std::string name;
    float duration = 0;  // the last key time
    std::vector<Timeline<float>> rotate;
    std::vector<Timeline<Vec2>> translate;
    std::vector<Timeline<Vec2>> scale;
    std::vector<Timeline<AttachmentKey>> attachment;
    std::vector<Timeline<Color4F>> color;
};

struct SkeletonData {
    // The setup pose's box in skeleton space: the node's content box.
    Rect box;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<SkinData> skins;  // "default" first when present
    std::vector<Animation> animations;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const SkinData* findSkin(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
};

// Parses skeleton JSON, multiplying every length by `scale`. On failure returns null and fills
// `error` with the reason.
std::shared_ptr<const SkeletonData> parseSkeletonJson(const std::string& text, float scale, std::string* error);

// "rrggbbaa" (or "rrggbb") to a colour; nothing for malformed text.
std::optional<Color4F> parseHexColor(const std::string& text);

}  // namespace eng
