/*
 * Holds the pose of one skeleton and turns it into quads. Animations and the setup pose write
 * local bone values, slot colours and attachment names, then updateWorldTransform derives the
 * world transforms that quadCorners reads. That call must therefore follow a change of pose before
 * corners are taken. Attachments are looked up in the chosen skin first and in the default skin
 * second. The skeleton data is shared and constant, and the pose keeps pointers into it.
 */
#include "eng/skeleton/Skeleton.h"

#include <cmath>

namespace eng {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Scales first, then rotates, then moves. (a, b) is the x axis after scaling and turning, (c, d)
// the y axis: at 90 degrees with sx 2 and sy 1 they come to about (0, 2) and (-1, 0).
AffineTransform localTransform(float x, float y, float degrees, float sx, float sy) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    AffineTransform t;
    t.a = c * sx;
    t.b = s * sx;
    t.c = -s * sy;
    t.d = c * sy;
    t.tx = x;
    t.ty = y;
    return t;
}

// Wraps an angle difference into [-180, 180] so rotations blend the short way round.
float wrapDegrees(float d) {
    // fmod keeps the sign and leaves less than one full turn, so a single correction is enough:
    // 350 becomes -10 and -350 becomes 10.
    d = std::fmod(d, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }
Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
Color4F lerp(const Color4F& a, const Color4F& b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// The value at `time`: the first or last key outside the keys, the key before `time` when stepped,
// otherwise `blend(before, after, time since before, time between them)`.
template <class V, class Blend>
V sampleWith(const Timeline<V>& timeline, float time, Blend blend) {
    // The timeline must hold at least one key; applyAnimation skips empty ones before sampling.
    const auto& keys = timeline.keys;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The loop ends because `time` is known to lie before the last key. It also steps past keys
    // that share a time, so b is strictly later than a and the span that the blend divides by is
    // above zero.
    std::size_t i = 1;
    while (keys[i].time <= time) ++i;
    const auto& a = keys[i - 1];
    const auto& b = keys[i];
    if (a.curve == CurveType::STEPPED) return a.value;
    return blend(a.value, b.value, time - a.time, b.time - a.time);
}

template <class V>
V sample(const Timeline<V>& timeline, float time) {
    return sampleWith(timeline, time,
                      [](const V& a, const V& b, float elapsed, float span) { return lerp(a, b, elapsed / span); });
}

// Angles turn the short way round between two keys.
float sampleAngle(const Timeline<float>& timeline, float time) {
    return sampleWith(timeline, time, [](float a, float b, float elapsed, float span) {
        // From 170 to -170 the raw difference of -340 wraps to 20, so halfway gives 180 instead of
        // swinging back through 0.
        return a + wrapDegrees(b - a) * elapsed / span;
    });
}

// Before the first key this gives the first key's value. The result is a reference into the
// timeline because setAttachment stores the address of the key's name, which a copy would leave
// dangling.
const AttachmentKey& sampleAttachment(const Timeline<AttachmentKey>& timeline, float time) {
    const auto& keys = timeline.keys;
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= time) ++i;
    return keys[i].value;
}

}  // namespace

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    _bones.resize(_data->bones.size());
    _slots.resize(_data->slots.size());
    _shown.resize(_data->slots.size());
    // Must be set before the setup pose, whose attachments are resolved through it while no other
    // skin is chosen.
    _defaultSkin = _data->findSkin("default");
    setToSetupPose();
    updateWorldTransform();
}

void Skeleton::setToSetupPose() {
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        const BoneData& b = _data->bones[i];
        _bones[i].x = b.x;
        _bones[i].y = b.y;
        _bones[i].rotation = b.rotation;
        _bones[i].scaleX = b.scaleX;
        _bones[i].scaleY = b.scaleY;
    }
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const SlotData& s = _data->slots[i];
        setAttachment(static_cast<int>(i), s.attachment.empty() ? nullptr : &s.attachment);
        _slots[i].color = s.color;
    }
}

void Skeleton::updateWorldTransform() {
    // Bones are listed parents first.
    for (std::size_t i = 0; i < _bones.size(); ++i) {
        Bone& b = _bones[i];
        AffineTransform local = localTransform(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        int parent = _data->bones[i].parent;
        // The local transform applies first and the parent's world transform second. The parent's
        // value is already the new one, as its index is lower.
        b.world = parent < 0 ? local : local.then(_bones[parent].world);
    }
}

// Changes the skin but keeps the attachment names now shown, looking each one up again. It calls
// show directly, because setAttachment would return early on an unchanged name. An unknown skin
// leaves everything as it was.
bool Skeleton::setSkin(const std::string& name) {
    const SkinData* skin = _data->findSkin(name);
    if (!skin) return false;
    _skin = skin;
    _skinName = name;
    for (std::size_t i = 0; i < _shown.size(); ++i) {
        Shown& shown = _shown[i];
        show(shown, shown.name ? resolve(static_cast<int>(i), *shown.name) : nullptr);
    }
    return true;
}

void Skeleton::setAttachment(int slot, const std::string* name) {
    Shown& shown = _shown[static_cast<std::size_t>(slot)];
    // Compares addresses, not text. An animation passes the same key's name frame after frame, so
    // the skin lookup and the trigonometry run only on a change. The string must therefore outlive
    // its use here, as those in the skeleton data do.
    if (shown.name == name) return;
    shown.name = name;
    show(shown, name ? resolve(slot, *name) : nullptr);
}

void Skeleton::show(Shown& shown, const RegionAttachment* attachment) {
    shown.attachment = attachment;
    if (attachment) {
        const RegionAttachment& a = *attachment;
        // Kept with the slot so that quadCorners need not compute sine and cosine on each call.
        shown.local = localTransform(a.x, a.y, a.rotation, a.scaleX, a.scaleY);
    }
}

const RegionAttachment* Skeleton::resolve(int slot, const std::string& name) const {
    if (_skin) {
        if (const RegionAttachment* a = _skin->find(slot, name)) return a;
    }
    // A skin may define only the attachments it changes; the others come from the default skin.
    // Null means that neither has the name, and the slot shows nothing.
    return _defaultSkin ? _defaultSkin->find(slot, name) : nullptr;
}

// The slot must have an attachment, since the pointer is used unchecked. Corners are taken around
// the attachment's centre: a 40 by 20 region starts from (-20, -10) and (20, 10), then goes
// through its own transform and the bone's.
void Skeleton::quadCorners(int slot, Vec2 out[4]) const {
    const Shown& shown = _shown[static_cast<std::size_t>(slot)];
    const RegionAttachment& a = *shown.attachment;
    AffineTransform toSkeleton = shown.local.then(_bones[_data->slots[slot].bone].world);
    float hw = a.width / 2, hh = a.height / 2;
    out[0] = toSkeleton.apply({-hw, -hh});
    out[1] = toSkeleton.apply({hw, -hh});
    out[2] = toSkeleton.apply({hw, hh});
    out[3] = toSkeleton.apply({-hw, hh});
}

// Blends the animation into the current pose rather than the setup pose, so several calls layer in
// order. With alpha 1 it replaces the values it has keys for, with 0.5 it goes halfway. Bones and
// slots without keys stay untouched, and world transforms are left for the caller to update.
void applyAnimation(const Animation& animation, Skeleton& skeleton, float time, bool loop, float alpha) {
    // With a duration of 2, time 5 becomes 1. A zero duration is left out because fmod by zero
    // gives NaN.
    if (loop && animation.duration > 0) time = std::fmod(time, animation.duration);
    const SkeletonData& data = skeleton.data();
    auto& bones = skeleton.bones();
    for (const auto& t : animation.rotate) {
        if (t.keys.empty()) continue;
        auto& bone = bones[t.target];
        float target = data.bones[t.target].rotation + sampleAngle(t, time);
        // Turns the short way from the present angle: from 350 towards 10 the step is 20, so alpha
        // 0.5 gives 360. The angle may leave the 0 to 360 range, which sine and cosine accept.
        bone.rotation += wrapDegrees(target - bone.rotation) * alpha;
    }
    for (const auto& t : animation.translate) {
        if (t.keys.empty()) continue;
        auto& bone = bones[t.target];
        Vec2 v = sample(t, time);
        // Translate keys are offsets added to the setup position, while scale keys below multiply
        // the setup scale.
        bone.x = lerp(bone.x, data.bones[t.target].x + v.x, alpha);
        bone.y = lerp(bone.y, data.bones[t.target].y + v.y, alpha);
    }
    for (const auto& t : animation.scale) {
        if (t.keys.empty()) continue;
        auto& bone = bones[t.target];
        Vec2 v = sample(t, time);
        bone.scaleX = lerp(bone.scaleX, data.bones[t.target].scaleX * v.x, alpha);
        bone.scaleY = lerp(bone.scaleY, data.bones[t.target].scaleY * v.y, alpha);
    }
    for (const auto& t : animation.attachment) {
        if (t.keys.empty()) continue;
        const AttachmentKey& key = sampleAttachment(t, time);
        // A name cannot be blended, so it switches at once whatever alpha is. A key without an
        // attachment hides the slot.
        skeleton.setAttachment(t.target, key.hasAttachment ? &key.name : nullptr);
    }
    auto& slots = skeleton.slots();
    for (const auto& t : animation.color) {
        if (t.keys.empty()) continue;
        // Colour keys are absolute values, unlike the bone keys, which build on the setup pose.
        slots[t.target].color = lerp(slots[t.target].color, sample(t, time), alpha);
    }
}

}  // namespace eng
