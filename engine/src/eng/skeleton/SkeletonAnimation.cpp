/*
 * A scene node that plays skeletal animations and draws the result as textured quads. Creation
 * takes the parsed skeleton and atlas from the shared cache, and the node adds its own pose, track
 * state and page textures. Each update advances the tracks, applies them to the pose and derives
 * world transforms; drawing then walks the slots in order and reads that pose. Bounds and region
 * lookups are cached between uses. Skeleton coordinates are shifted by the box origin to become
 * node coordinates.
 */
#include "eng/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "eng/assets/TextureCache.h"
#include "eng/base/Log.h"
#include "eng/render/Renderer.h"
#include "eng/render/TexturedQuad.h"
#include "eng/render/Texture2D.h"
#include "eng/skeleton/SkeletonCache.h"

namespace eng {

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
    auto atlas = SkeletonCache::getInstance().atlas(atlasFile);
    if (!atlas) return nullptr;
    auto data = SkeletonCache::getInstance().skeleton(jsonFile, scale);
    if (!data) return nullptr;
    auto* node = new SkeletonAnimation();
    // Until autorelease is called the node belongs to this function, so a failed init has to
    // delete it here.
    if (!node->init() || !node->initWithData(std::move(data), std::move(atlas))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Loads the same files that creation needs, so that a later create finds the parsed data in the
// cache. Returns false if either file or a page picture fails.
bool SkeletonAnimation::preload(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    auto atlas = SkeletonCache::getInstance().atlas(atlasFile);
    if (!atlas || !SkeletonCache::getInstance().skeleton(jsonFile, scale)) return false;
    bool pictures = true;
    // addImage stands before `&&` so that it runs for each page, even after one has failed.
    for (const AtlasPage& page : atlas->pages) pictures = TextureCache::getInstance().addImage(page.file) && pictures;
    return pictures;
}

bool SkeletonAnimation::initWithData(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const Atlas> atlas) {
    // Reports missing regions once, at creation. Drawing skips them silently, which keeps the log
    // from filling up every frame.
    for (const SkinData& skin : data->skins)
        for (const auto& [slot, entries] : skin.attachments)
            for (const auto& [key, attachment] : entries)
                if (!atlas->find(attachment.region))
                    logWarning("Skeleton: atlas \"%s\" has no region \"%s\" (skin \"%s\"); it is not drawn",
                               atlas->file.c_str(), attachment.region.c_str(), skin.name.c_str());
    // One entry is added per page, even where no texture came back, because a region's page number
    // indexes this list directly.
    for (const AtlasPage& page : atlas->pages) _pages.emplace_back(TextureCache::getInstance().addImage(page.file));
    _atlas = std::move(atlas);
    _slotRegions.resize(data->slots.size());
    // Copied out first, since the data pointer is moved into the skeleton on the next line.
    const Rect box = data->box;
    _skeleton = std::make_unique<Skeleton>(std::move(data));
    setContentSize(box.size);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    // The animation found lies inside the skeleton data, which the skeleton keeps alive, so the
    // track state can refer to it.
    const Animation* animation = _skeleton->data().findAnimation(name);
    if (!animation) {
        logWarning("Skeleton: animation not found: %s", name.c_str());
        return nullptr;
    }
    RefPtr<SkeletonAnimation> keepAlive(this);  // an end listener may drop the last reference
    return _state.setAnimation(track, *animation, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    const Animation* animation = _skeleton->data().findAnimation(name);
    if (!animation) {
        logWarning("Skeleton: animation not found: %s", name.c_str());
        return nullptr;
    }
    RefPtr<SkeletonAnimation> keepAlive(this);
    return _state.addAnimation(track, *animation, loop, delay);
}

void SkeletonAnimation::setMix(const std::string& from, const std::string& to, float duration) {
    _state.setMix(from, to, duration);
}

bool SkeletonAnimation::setSkin(const std::string& name) {
    // Another skin may bring attachments of other sizes, so the stored bounds no longer hold.
    // Clearing them when the skin is unknown costs only a recalculation.
    _poseBounds.known = false;
    if (!_skeleton->setSkin(name)) {
        logWarning("Skeleton: skin not found: %s", name.c_str());
        return false;
    }
    return true;
}

void SkeletonAnimation::setTrackEndListener(TrackEntry* entry, TrackListener listener) {
    // The entry may be null, so the result of setAnimation or addAnimation can be passed on
    // without a check.
    if (entry) entry->setEndListener(std::move(listener));
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// The order matters: the tracks advance by the scaled time, apply writes the local pose, and the
// world transforms come last because they are computed from it. The extra reference keeps the node
// alive if a listener called on the way releases it.
void SkeletonAnimation::update(float dt) {
    RefPtr<SkeletonAnimation> keepAlive(this);
    _poseBounds.known = false;
    _state.update(dt * _timeScale, _skeleton.get());
    _state.apply(*_skeleton);
    _skeleton->updateWorldTransform();
}

// Puts the box's origin corner at the node's origin: with a box origin of (-50, 0), the skeleton
// point (0, 0) lands at (50, 0).
Vec2 SkeletonAnimation::toNode(const Vec2& p) const { return p - _skeleton->data().box.origin; }

// Computes the bounds in node space on first request and reuses them until update or setSkin
// clears the flag, so repeated bounding box queries do not walk the slots again.
const SkeletonAnimation::PoseBounds& SkeletonAnimation::poseBounds() const {
    if (!_poseBounds.known) {
        _poseBounds = cornerBounds(AffineTransform::IDENTITY);
        _poseBounds.known = true;
    }
    return _poseBounds;
}

// Encloses the corners of the attachments now shown after passing them through `map`. The first
// corner sets both limits, so bounds that lie far from zero are not stretched to include it. With
// nothing shown, `any` stays as constructed.
SkeletonAnimation::PoseBounds SkeletonAnimation::cornerBounds(const AffineTransform& map) const {
    PoseBounds bounds;
    for (std::size_t i = 0; i < _skeleton->slots().size(); ++i) {
        const RegionAttachment* a = _skeleton->attachmentFor(static_cast<int>(i));
        if (!a) continue;
        Vec2 corners[4];
        _skeleton->quadCorners(static_cast<int>(i), corners);
        for (const Vec2& corner : corners) {
            const Vec2 c = map.apply(toNode(corner));
            bounds.low = bounds.any ? Vec2(std::min(bounds.low.x, c.x), std::min(bounds.low.y, c.y)) : c;
            bounds.high = bounds.any ? Vec2(std::max(bounds.high.x, c.x), std::max(bounds.high.y, c.y)) : c;
            bounds.any = true;
        }
    }
    return bounds;
}

Rect SkeletonAnimation::getBoundingBox() const {
    const AffineTransform toParent = getNodeToParentTransform();
    const PoseBounds& pose = poseBounds();
    if (!pose.any) {
        // With nothing to enclose, the result is an empty rectangle at the place of the skeleton's
        // origin in the parent.
        Vec2 p = toParent.apply(toNode(Vec2::ZERO));
        return Rect(p.x, p.y, 0, 0);
    }
    if (toParent.b == 0 && toParent.c == 0) {
        // Unturned: each axis maps on its own and in order (rounding keeps order), so the extreme
        // corners map to the extremes, exactly as if every corner were mapped.
        const Vec2 p = toParent.apply(pose.low), q = toParent.apply(pose.high);
        // A negative scale swaps the ends: with x scaled by -1, the range 2 to 5 maps to -2 and
        // -5, and min and max restore a left edge of -5 and a width of 3.
        const float minX = std::min(p.x, q.x), minY = std::min(p.y, q.y);
        return Rect(minX, minY, std::max(p.x, q.x) - minX, std::max(p.y, q.y) - minY);
    }
    // Under rotation or skew, mapping the upright bounds would enclose their empty corners too and
    // give too large a box, so each attachment corner is mapped on its own.
    const PoseBounds turned = cornerBounds(toParent);
    return Rect(turned.low.x, turned.low.y, turned.high.x - turned.low.x, turned.high.y - turned.low.y);
}

// Remembers the last lookup per slot, keyed by the attachment's address, so the search by name
// runs only when the slot's attachment changes. A region that was not found is remembered as null
// as well.
const AtlasRegion* SkeletonAnimation::regionFor(std::size_t slot, const RegionAttachment& attachment) {
    SlotRegion& cached = _slotRegions[slot];
    if (cached.attachment != &attachment) {
        cached.attachment = &attachment;
        cached.region = _atlas->find(attachment.region);
    }
    return cached.region;
}

// Each attachment stretches its region over its own quad; the most stretched one counts.
TextureCoverage SkeletonAnimation::textureCoverage() const {
    TextureCoverage coverage;
    for (std::size_t i = 0; i < _skeleton->slots().size(); ++i) {
        const RegionAttachment* a = _skeleton->attachmentFor(static_cast<int>(i));
        const AtlasRegion* region = a ? _atlas->find(a->region) : nullptr;
        const Texture2D* texture = region ? _pages[region->page].get() : nullptr;
        if (!texture) continue;
        Vec2 round[4];
        _skeleton->quadCorners(static_cast<int>(i), round);
        // Two edges that meet at the first corner give the drawn width and height. Their lengths
        // stay right when bones turn the quad.
        const Vec2 across = toNode(round[1]) - toNode(round[0]), up = toNode(round[3]) - toNode(round[0]);
        const float wide = std::hypot(across.x, across.y), high = std::hypot(up.x, up.y);
        // A quad scaled to nothing has no meaningful ratio and would divide by zero.
        if (wide <= 0 || high <= 0) continue;
        // A 100 by 50 region drawn 50 by 50 gives ratios 2 and 1, and the smaller one counts.
        // Below, a stored 0 means that no quad has been measured yet.
        const float texels = std::min(region->rect.size.width / wide, region->rect.size.height / high);
        if (coverage.texelsPerPoint == 0 || texels < coverage.texelsPerPoint) coverage = {texels, texture->getDensity()};
    }
    return coverage;
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& nodeToWorld, const DrawState& state) {
    for (std::size_t i = 0; i < _skeleton->slots().size(); ++i) {
        const RegionAttachment* a = _skeleton->attachmentFor(static_cast<int>(i));
        if (!a) continue;
        const AtlasRegion* region = regionFor(i, *a);
        if (!region) continue;
        Texture2D* texture = _pages[region->page].get();
        if (!texture) continue;

        Vec2 uv[4];
        regionTexels(region->rect, region->rotated, uv);
        // The attachment's corners run round the quad: bottom-left, bottom-right, top-right, top-left.
        Vec2 round[4];
        _skeleton->quadCorners(static_cast<int>(i), round);
        // The last two corners are swapped, because the quad is passed on row by row: bottom-left,
        // bottom-right, top-left, top-right.
        const Vec2 corners[4] = {toNode(round[0]), toNode(round[1]), toNode(round[3]), toNode(round[2])};
        const Color4F& slot = _skeleton->slots()[i].color;
        auto channel = [](uint8_t node, float slotValue) {
            // Clamping comes first so that the cast cannot overflow; adding 0.5 then makes
            // truncation round to nearest. A node value of 255 with a slot value of 0.5 gives
            // 127.5 and ends as 128.
            return static_cast<uint8_t>(std::clamp(node * slotValue, 0.0f, 255.0f) + 0.5f);
        };
        // The slot colour tints the node's colour, and alpha is the node's opacity times the
        // slot's alpha.
        const Color4B color(channel(state.color.r, slot.r), channel(state.color.g, slot.g),
                            channel(state.color.b, slot.b), channel(state.opacity, slot.a));
        drawTexturedQuad(renderer, texture, nodeToWorld, corners, uv, color, BlendMode::NORMAL);
    }
}

}  // namespace eng
