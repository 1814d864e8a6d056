#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/math/Math.h"
#include "eng/skeleton/SkeletonData.h"

namespace eng {

// The posable state of one skeleton: bone locals, their skeleton-space transforms, and what each
// slot shows. Animations write into it; the node draws from it.
class Skeleton {
public:
    struct Bone {
        float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
        AffineTransform world;  // bone space to skeleton space
    };
    struct Slot {
        Color4F color;
    };

    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *_data; }
    std::vector<Bone>& bones() { return _bones; }
    const std::vector<Bone>& bones() const { return _bones; }
    std::vector<Slot>& slots() { return _slots; }
    const std::vector<Slot>& slots() const { return _slots; }

    void setToSetupPose();
    void updateWorldTransform();

    // False when the skeleton has no skin of that name.
    bool setSkin(const std::string& name);
    const std::string& getSkinName() const { return _skinName; }
    // What a slot shows now: its attachment looked up in the active skin, then in "default".
    const RegionAttachment* attachmentFor(int slot) const { return _shown[static_cast<std::size_t>(slot)].attachment; }
    // Shows the attachment of that name (one held by the skeleton data), or nothing for null.
    void setAttachment(int slot, const std::string* name);

    // Skeleton-space corners of the attachment a slot shows, on its bone, counter-clockwise from
    // bottom left. Only for a slot that shows one.
    void quadCorners(int slot, Vec2 out[4]) const;

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    // Per slot the name shown, the attachment it resolves to and that attachment's place on its
    // bone, worked out only when the name or the skin changes.
    struct Shown {
        const std::string* name = nullptr;
        const RegionAttachment* attachment = nullptr;
        AffineTransform local;
    };
    const RegionAttachment* resolve(int slot, const std::string& name) const;
    void show(Shown& shown, const RegionAttachment* attachment);
    std::vector<Shown> _shown;
    const SkinData* _skin = nullptr;
    const SkinData* _defaultSkin = nullptr;
    std::string _skinName;
};

// Poses `skeleton` with `animation` at `time` (wrapped when looping), blended by `alpha` over
// what the skeleton holds: 1 replaces, less mixes towards the animation.
void applyAnimation(const Animation& animation, Skeleton& skeleton, float time, bool loop, float alpha);

}  // namespace eng
