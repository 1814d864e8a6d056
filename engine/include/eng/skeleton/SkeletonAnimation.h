#pragma once

#include <memory>
#include <string>
#include <vector>

#include "eng/scene/Node.h"
#include "eng/skeleton/AnimationState.h"
#include "eng/skeleton/Atlas.h"
#include "eng/skeleton/Skeleton.h"

namespace eng {

class Texture2D;

// A skeleton drawn from its atlas pages, animated on its node's per-frame update (so the node's
// pause and the time scale apply). The content box is the skeleton's declared box (width x height
// from the box origin, in skeleton space, times the scale), anchored at its middle: the node's
// position is the middle of that box.
class SkeletonAnimation : public Node {
public:
    // Null (and a log line) when either file is missing or malformed.
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                 float scale = 1.0f);
    // Reads both files and the atlas pictures into the caches, so a later create needs no disk.
    static bool preload(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.0f);

    // Null (and a log line) for an unknown animation name.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    // What plays on the track; null once a non-looping animation has ended with nothing queued.
    TrackEntry* getCurrent(int track = 0) const { return _state.getCurrent(track); }
    void clearTracks() { _state.clearTracks(); }
    void clearTrack(int track = 0) { _state.clearTrack(track); }
    // Crossfade time from one animation to the next.
    void setMix(const std::string& from, const std::string& to, float duration);

    // False (and a log line) when the skeleton has no such skin.
    bool setSkin(const std::string& name);

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    void setEndListener(TrackListener listener) { _state.setEndListener(std::move(listener)); }
    void setCompleteListener(TrackCompleteListener listener) { _state.setCompleteListener(std::move(listener)); }
    void setTrackEndListener(TrackEntry* entry, TrackListener listener);

    // Bounds of the current pose's pictures in the parent's coordinates.
    Rect getBoundingBox() const override;

    const Skeleton& getSkeleton() const { return *_skeleton; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) override;
    TextureCoverage textureCoverage() const override;

protected:
    SkeletonAnimation() = default;
    bool initWithData(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const Atlas> atlas);

private:
    // Skeleton space to node space.
    Vec2 toNode(const Vec2& p) const;
    // The atlas region of what a slot shows, found by name only when the slot's attachment changes.
    const AtlasRegion* regionFor(std::size_t slot, const RegionAttachment& attachment);
    struct SlotRegion {
        const RegionAttachment* attachment = nullptr;
        const AtlasRegion* region = nullptr;
    };
    std::vector<SlotRegion> _slotRegions;
    // The lowest and highest corner coordinates of the pose in node space, found once per pose:
    // the bounds are asked for many times a frame.
    struct PoseBounds {
        bool known = false, any = false;
        Vec2 low, high;
    };
    const PoseBounds& poseBounds() const;
    // Extremes of every shown corner, mapped from node space by `map`.
    PoseBounds cornerBounds(const AffineTransform& map) const;
    mutable PoseBounds _poseBounds;

    std::unique_ptr<Skeleton> _skeleton;
    std::shared_ptr<const Atlas> _atlas;
    std::vector<RefPtr<Texture2D>> _pages;
    AnimationState _state;
    float _timeScale = 1.0f;
};

}  // namespace eng
