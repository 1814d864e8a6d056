/*
 * Draws a page of captioned tiles with the fruit frames, cat poses, effects and particles of one
 * resource folder, renders it to a picture and returns what each tile showed. drawContactSheet
 * sets up a headless view, and SheetBuilder fills one board node: a heading fixes the cell size,
 * the grid hands out cells, and frame, skeleton or emitter puts a picture in each. Emitters are
 * queued and run after the board has been scaled and placed. Rectangles stay in board coordinates
 * until that is done, then become page coordinates. Search paths, density and caches are shared
 * with the whole process, so the function restores or clears them before returning.
 */
#include "harness/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/ProcessReset.h"
#include "app/ResourceDensity.h"
#include "common/AssetPaths.h"
#include "eng/app/Director.h"
#include "eng/app/GLView.h"
#include "eng/app/HeadlessBackend.h"
#include "eng/assets/AssetCaches.h"
#include "eng/assets/FileUtils.h"
#include "eng/assets/PlistReader.h"
#include "eng/assets/SpriteFrameCache.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/base/Log.h"
#include "harness/SheetGrid.h"
#include "ui/SpeciallyEffect.h"
#include "warrior/CatSpriteManager.h"
#include "eng/scene/DrawNode.h"
#include "eng/scene/Label.h"
#include "eng/scene/ParticleSystem.h"
#include "eng/scene/Scene.h"
#include "eng/scene/Sprite.h"
#include "eng/skeleton/SkeletonAnimation.h"

namespace harness {

namespace {

constexpr float kStep = 1.0f / 60.0f;  // the game's fixed frame
constexpr float kMargin = 16;
constexpr float kGap = 14;
constexpr float kHeading = 26;
// Height kept free at the bottom of a tile for its caption; the picture's box starts above it.
constexpr float kLabelStrip = 17;
constexpr float kLabelScale = 0.34f;
constexpr float kHeadingScale = 0.5f;
// The cats' pictures reach past their declared box (heads, blades), so the box gets less than the tile.
constexpr float kSkeletonFill = 0.78f;

const eng::Color4B kPage(34, 36, 44, 255);
const eng::Color4F kTile(0.23f, 0.25f, 0.30f, 1.0f);
const eng::Color3B kHeadingColor(255, 214, 90);

// Each animation shown at a fraction of its length, where the pose says most about it.
struct Pose {
    const char* animation;
    // Multiplied by the animation's duration and rounded to whole frames of kStep, so the pose
    // shown is one that falls on a frame.
    float atFraction;
};
const Pose kCatPoses[] = {{"stand", 0.25f}, {"attack1", 0.5f}, {"attack2", 0.5f}, {"bruise1", 0.5f}, {"bruise2", 0.6f}};
const char* const kCatSkins[] = {"default", "1"};
// The effects play in skin "1", as in the game; the muzzle flash is gone by mid-animation.
const float kEffectFractions[SpeciallyEffect::kEffectCount] = {0.5f, 0.25f, 0.4f, 0.4f};  // by EffctIndex
const char* const kEffectAnimation = "animation";
const char* const kEffectSkin = "1";

struct Emitter {
    const char* file;
    // Game time simulated before the picture is taken: 0.1 s makes 6 steps of kStep, 1 s makes 60.
    float seconds;
};
const Emitter kEmitters[] = {{asset::kJuiceParticles, 0.1f}, {asset::kStarParticles, 1.0f}};

// How a skeleton is scaled into its tile.
enum class Framing { SAME_SCALE, FIT_POSE };

std::string stripPng(const std::string& name) {
    const std::string ext = ".png";
    // The name must be longer than the extension, so a bare ".png" is returned as it is rather
    // than as an empty string.
    if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
        return name.substr(0, name.size() - ext.size());
    return name;
}

// "boluo_2c" -> "boluo": halves end in _1a/_1b, pieces in _2a.._2d.
std::string fruitOf(const std::string& stem) {
    const std::size_t n = stem.size();
    // For "boluo_2c" n is 8: '_' at 5, '2' at 6 and 'c' at 7 match, and the first 5 characters
    // remain. Asking for more than 3 characters keeps a fruit's name from coming out empty.
    if (n > 3 && stem[n - 3] == '_' && (stem[n - 2] == '1' || stem[n - 2] == '2') && stem[n - 1] >= 'a' &&
        stem[n - 1] <= 'd')
        return stem.substr(0, n - 3);
    return stem;
}

// Frame names of a sprite-frame file in a stable order: each whole fruit before its halves and pieces.
std::vector<std::string> frameNamesOf(const std::string& plist) {
    bool ok = false;
    const eng::ValueMap root = eng::readPlistFile(plist, &ok);
    std::vector<std::string> names;
    const auto frames = root.find("frames");
    // An unreadable file, a missing "frames" entry and one that is not a map all give an empty
    // list, which the caller reports. The end() test has to come before the entry is looked into.
    if (!ok || frames == root.end() || frames->second.getType() != eng::Value::Type::MAP) return names;
    for (const auto& entry : frames->second.asValueMap()) names.push_back(entry.first);
    // '.' sorts before '_', so "boluo.png" comes ahead of "boluo_1a.png". fruitSections also
    // counts on the sort to bring the names of one fruit next to each other.
    std::sort(names.begin(), names.end());
    return names;
}

// Builds the board: tiles, pictures and labels, and what each picture loaded.
class SheetBuilder {
public:
    SheetBuilder(eng::Node* board, float width) : _board(board), _grid(width, kMargin, kGap) {
        // One node draws the backgrounds of all tiles; at z -1 it lies beneath the pictures and
        // captions, which are added at 0 and 1.
        _tiles = eng::DrawNode::create();
        _board->addChild(_tiles, -1);
    }

    void fruitSections() {
        for (const char* plist : asset::kFruitFrameFiles) {
            // The frames must be in the cache before frame() asks for them by name. The file is
            // read a second time below because the names themselves are needed for grouping.
            const bool added = eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(plist);
            heading(std::string(plist) + (added ? "" : "  (not loaded)"), eng::Size(108, 104));
            const std::vector<std::string> names = frameNamesOf(plist);
            if (names.empty()) _problems.push_back(std::string("contact sheet: no frames listed in ") + plist);
            // Each round takes the run of names [first, last) that share a fruit. names[first]
            // matches its own fruit, so last moves on by at least one and the loop ends.
            for (std::size_t first = 0; first < names.size();) {
                const std::string fruit = fruitOf(stripPng(names[first]));
                std::size_t last = first;
                while (last < names.size() && fruitOf(stripPng(names[last])) == fruit) ++last;
                const std::vector<eng::Rect> cells = _grid.placeGroup(static_cast<int>(last - first));
                for (std::size_t i = first; i < last; ++i) {
                    const std::string stem = stripPng(names[i]);
                    // The whole fruit is captioned with its name, a part with what follows the
                    // underscore: "boluo_2c" becomes "2c".
                    frame(plist, names[i], cells[i - first], stem == fruit ? stem : stem.substr(fruit.size() + 1));
                }
                first = last;
            }
        }
    }

    void catSections() {
        for (const WarriorIndex cat : {WARRIOR_WUSHI, WARRIOR_NIUZAI}) {
            char json[CatSpriteManager::kPathBufferSize];
            char atlas[CatSpriteManager::kPathBufferSize];
            CatSpriteManager::getJsonFilePath(json, cat);
            CatSpriteManager::getAltasFilePath(atlas, cat);
            heading(
                std::string(CatSpriteManager::getWarriorByIndex(cat)) + ":  " + json + ", skins \"default\" and \"1\"",
                eng::Size(152, 186));
            for (const char* skin : kCatSkins) {
                // A group for each skin, with the poses in the same order, so that a pose can be
                // compared between skins.
                const std::vector<eng::Rect> cells = _grid.placeGroup(static_cast<int>(std::size(kCatPoses)));
                for (std::size_t i = 0; i < std::size(kCatPoses); ++i) {
                    // The default skin goes unnamed: "stand" for it, "stand/1" for skin "1".
                    const std::string label = std::string(kCatPoses[i].animation) +
                                              (std::string(skin) == "default" ? "" : std::string("/") + skin);
                    skeleton(json, atlas, kCatPoses[i].animation, skin, kCatPoses[i].atFraction, Framing::SAME_SCALE,
                             cells[i], label);
                }
            }
        }
    }

    void effectSection() {
        heading(std::string("effects, super events (") + asset::kSuperEffectFrames + "), particles",
                eng::Size(150, 200));
        // Effects, super event frames and emitters are three groups under a single heading, so
        // they share its cell size.
        std::vector<eng::Rect> cells = _grid.placeGroup(SpeciallyEffect::kEffectCount);
        for (int i = 0; i < SpeciallyEffect::kEffectCount; ++i) {
            const auto index = static_cast<EffctIndex>(i);
            char json[SpeciallyEffect::kPathBufferSize];
            char atlas[SpeciallyEffect::kPathBufferSize];
            SpeciallyEffect::getJsonFilePath(json, index);
            SpeciallyEffect::getAltasFilePath(atlas, index);
            // The effects are fitted by the box of the pose reached, not by a declared size, so
            // each fills its own tile and their sizes cannot be compared with one another.
            skeleton(json, atlas, kEffectAnimation, kEffectSkin, kEffectFractions[i], Framing::FIT_POSE, cells[i],
                     SpeciallyEffect::_effectNameArr[i]);
        }
        const bool added = eng::SpriteFrameCache::getInstance().addSpriteFramesWithFile(asset::kSuperEffectFrames);
        if (!added) _problems.push_back(std::string("contact sheet: cannot load ") + asset::kSuperEffectFrames);
        cells = _grid.placeGroup(static_cast<int>(std::size(asset::kSuperEffectFrameNames)));
        for (std::size_t i = 0; i < std::size(asset::kSuperEffectFrameNames); ++i) {
            const char* name = asset::kSuperEffectFrameNames[i];
            frame(asset::kSuperEffectFrames, name, cells[i], stripPng(name));
        }
        cells = _grid.placeGroup(static_cast<int>(std::size(kEmitters)));
        for (std::size_t i = 0; i < std::size(kEmitters); ++i) emitter(kEmitters[i], cells[i]);
    }

    // Particles live in world space, so emitters run once the board has its final place.
    void runEmitters() {
        // Call this after effectSection, which fills the queue, and before the items are converted
        // to page coordinates, since the cells and boxes recorded here are still the board's.
        for (const PendingEmitter& pending : _emitters) {
            const int steps = static_cast<int>(std::lround(pending.what.seconds / kStep));
            for (int i = 0; i < steps; ++i) pending.system->update(kStep);
            // A texture alone is not enough: an emitter with no particle alive after its last step
            // has put nothing on the page.
            const bool loaded = pending.system->getTexture() && pending.system->getParticleCount() > 0;
            // Particles keep no bounds of their own; the box they were emitted into stands for them.
            record(pending.what.file, pending.what.file, pending.cell, pending.box, loaded, pending.system);
        }
        _emitters.clear();
    }

    // The grid's height plus a margin at the bottom, in unscaled board units.
    float usedHeight() const { return _grid.usedHeight() + kMargin; }
    // Handed out by reference so that drawContactSheet can convert the rectangles in place and
    // then move the list into its result.
    std::vector<ContactSheetItem>& items() { return _items; }
    std::vector<std::string>& problems() { return _problems; }

private:
    void heading(const std::string& text, const eng::Size& cell) {
        // The cell size given here holds for the placeGroup calls that follow, up to the next
        // heading, so a section must open with its heading.
        const eng::Rect line = _grid.beginSection(cell, kHeading);
        eng::Label* label = eng::Label::createWithBMFont(asset::kBigFont, text);
        label->setAnchorPoint(eng::Vec2(0, 0.5f));
        label->setScale(kHeadingScale);
        label->setColor(kHeadingColor);
        label->setPosition(line.getMinX(), line.getMidY());
        _board->addChild(label);
    }

    // The tile, its caption, and the area left for the picture.
    eng::Rect tile(const eng::Rect& cell, const std::string& caption) {
        const float inset = 2;
        const eng::Vec2 corners[] = {{cell.getMinX() + inset, cell.getMinY() + inset},
                                     {cell.getMaxX() - inset, cell.getMinY() + inset},
                                     {cell.getMaxX() - inset, cell.getMaxY() - inset},
                                     {cell.getMinX() + inset, cell.getMaxY() - inset}};
        _tiles->drawPolygon(corners, 4, kTile, 0, kTile);
        eng::Label* label = eng::Label::createWithBMFont(asset::kBigFont, caption, eng::TextHAlignment::CENTER);
        label->setAnchorPoint(eng::Vec2(0.5f, 0));
        const float room = cell.size.width - 4 * inset;
        const float width = label->getContentSize().width;
        // A caption too wide for its tile is shrunk to the room it has. In a cell 108 wide the
        // room is 100: a text 400 wide would take 136 at the usual scale and gets 0.25 instead,
        // while one 200 wide takes 68 and keeps 0.34.
        label->setScale(width * kLabelScale > room && width > 0 ? room / width : kLabelScale);
        label->setPosition(cell.getMidX(), cell.getMinY() + inset);
        _board->addChild(label, 1);
        // A cell of 108 x 104 leaves a box of 96 x 81: 6 free on the left, right and top, and the
        // caption strip below.
        return eng::Rect(cell.getMinX() + 3 * inset, cell.getMinY() + kLabelStrip, cell.size.width - 6 * inset,
                         cell.size.height - kLabelStrip - 3 * inset);
    }

    // Scales the picture down to fit `box` and centres it there.
    static void fit(eng::Node* node, const eng::Rect& box) {
        // The box is measured with the node's present scale, while setScale below replaces that
        // scale, so the node must come in unscaled.
        const eng::Rect natural = node->getBoundingBox();
        float scale = 1;
        if (natural.size.width > box.size.width) scale = box.size.width / natural.size.width;
        // The height is tested at the scale the width has already set. A picture of 120 x 200 in a
        // box of 96 x 81 first gets 0.8, is still 160 high, and ends at 81 / 200 = 0.405.
        if (natural.size.height * scale > box.size.height) scale = box.size.height / natural.size.height;
        node->setScale(scale);
        // Measured again because scaling works about the node's own origin and may shift the
        // middle of its box; the node then moves by the distance between the two centres.
        const eng::Rect scaled = node->getBoundingBox();
        node->setPosition(node->getPosition() +
                          eng::Vec2(box.getMidX() - scaled.getMidX(), box.getMidY() - scaled.getMidY()));
    }

    void record(const std::string& asset, const std::string& name, const eng::Rect& cell, const eng::Rect& bounds,
                bool loaded, const eng::Node* node = nullptr) {
        // A picture counts as drawn when its asset loaded and its box has an area. Otherwise it
        // becomes a problem and its item keeps an empty rectangle, so the tile still has an entry.
        const bool drew = loaded && bounds.size.width > 0 && bounds.size.height > 0;
        if (!drew) _problems.push_back("contact sheet: nothing drawn for " + asset + " " + name);
        const float density = node ? node->textureCoverage().density : 1.0f;
        _items.push_back(ContactSheetItem{asset, name, cell, drew ? bounds : eng::Rect::ZERO, drew, density});
    }

    void frame(const std::string& plist, const std::string& name, const eng::Rect& cell, const std::string& caption) {
        const eng::Rect box = tile(cell, caption);
        eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(name);
        const bool loaded = sprite->getSpriteFrame() && sprite->getTexture();
        // fit has to come before record, which takes the final box. The box is in the parent's
        // coordinates, and the sprite becomes a child of the board at its origin, so it compares
        // directly with the cell.
        if (loaded) fit(sprite, box);
        _board->addChild(sprite);
        record(plist, name, cell, sprite->getBoundingBox(), loaded, sprite);
    }

    void skeleton(const std::string& json, const std::string& atlas, const std::string& animation,
                  const std::string& skin, float atFraction, Framing framing, const eng::Rect& cell,
                  const std::string& caption) {
        const eng::Rect box = tile(cell, caption);
        const std::string name = animation + "/" + skin;
        eng::SkeletonAnimation* node = eng::SkeletonAnimation::createWithJsonFile(json, atlas);
        // The tile and caption are already drawn, so a skeleton that cannot be made shows as an
        // empty tile and as a problem.
        if (!node) {
            record(json, name, cell, eng::Rect::ZERO, false);
            return;
        }
        // A missing skin or animation does not stop the drawing, but the item is then recorded as
        // not loaded.
        const bool skinned = node->setSkin(skin);
        const eng::TrackEntry* entry = node->setAnimation(0, animation, true);
        if (entry) {
            // An animation of 1 s at fraction 0.25 is played for 15 steps. Stepping by the fixed
            // frame brings it to its pose as play would, not in a single jump.
            const int steps = static_cast<int>(std::lround(entry->getAnimation().duration * atFraction / kStep));
            for (int i = 0; i < steps; ++i) node->update(kStep);
        }
        if (framing == Framing::SAME_SCALE) {
            // Every pose at one scale and ground line, so the poses compare.
            const eng::Size declared = node->getContentSize();
            // A skeleton that declares no size keeps its scale, which also avoids a division by
            // zero.
            if (declared.width > 0 && declared.height > 0)
                node->setScale(kSkeletonFill *
                               std::min(box.size.width / declared.width, box.size.height / declared.height));
            node->setPosition(box.getMidX(), box.getMidY());
        } else {
            // Fits the pose as it stands now, so the animation must already have been advanced.
            fit(node, box);
        }
        _board->addChild(node);
        record(json, name, cell, node->getBoundingBox(), skinned && entry, node);
    }

    void emitter(const Emitter& what, const eng::Rect& cell) {
        const std::string stem = stripPng(what.file);
        // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the whole stem becomes
        // the caption.
        const eng::Rect box = tile(cell, stem.substr(stem.rfind('/') + 1));
        eng::ParticleSystem* system = eng::ParticleSystem::create(what.file);
        if (!system) {
            record(what.file, what.file, cell, eng::Rect::ZERO, false);
            return;
        }
        // A fixed seed makes the particles fall the same way on each sheet, so two sheets can be
        // compared.
        system->setSeed(7);
        system->setPosition(box.getMidX(), box.getMidY());
        _board->addChild(system);
        // Nothing is recorded yet; runEmitters does that, so working emitters come last in the
        // list of items.
        _emitters.push_back(PendingEmitter{what, system, cell, box});
    }

    struct PendingEmitter {
        Emitter what;
        eng::ParticleSystem* system;  // a child of the board
        eng::Rect cell, box;
    };

    eng::Node* _board;
    eng::DrawNode* _tiles = nullptr;
    std::vector<PendingEmitter> _emitters;
    SheetGrid _grid;
    std::vector<ContactSheetItem> _items;
    std::vector<std::string> _problems;
};

}  // namespace

ContactSheetResult drawContactSheet(const ContactSheetOptions& options) {
    ContactSheetResult result;
    // Every asset is read afresh from the chosen folder.
    resetProcessState();
    eng::FileUtils& files = eng::FileUtils::getInstance();
    // A copy, as the paths are replaced on the next line and put back at the end.
    const std::vector<std::string> savedPaths = files.getSearchPaths();
    files.setSearchPaths({options.resourceRoot + "/"});
    const int savedDensity = files.getDensity();
    useResourceDensity(static_cast<float>(options.density));
    // The log may already hold older lines; those from this index on belong to the sheet.
    const std::size_t firstLine = eng::LogBook::getInstance().entries().size();

    // A density below 1 is drawn at one pixel to the point, so the picture never gets an empty
    // size.
    const float pixelsPerPoint = static_cast<float>(std::max(1, options.density));
    auto backend = std::make_unique<eng::HeadlessBackend>(
        eng::Size(options.frameSize.width * pixelsPerPoint, options.frameSize.height * pixelsPerPoint));
    const eng::Size frame = options.frameSize;
    auto view = std::make_unique<eng::GLView>("contact sheet", backend->getFrameSize());
    // The layout stays in points while the picture is in pixels: a page of 480 x 800 at density 2
    // is drawn on 960 x 1600. Both sides grow by the same factor, so EXACT_FIT does not distort.
    view->setDesignResolutionSize(frame.width, frame.height, eng::ResolutionPolicy::EXACT_FIT);
    eng::Director& director = eng::Director::getInstance();
    director.setOpenGLView(std::move(view));
    eng::Scene* scene = eng::Scene::create();
    director.runWithScene(scene);
    scene->addChild(eng::LayerColor::create(kPage, frame.width, frame.height), -2);

    eng::Node* board = eng::Node::create();
    scene->addChild(board);
    SheetBuilder builder(board, frame.width);
    builder.fruitSections();
    builder.catSections();
    builder.effectSection();
    // A taller board is shrunk to fit rather than cut off.
    const float scale = std::min(1.0f, frame.height / builder.usedHeight());
    // A board 1000 high on a page of 800 gets 0.8; a shorter one stays at 1 and is not enlarged.
    board->setScale(scale);
    // The board's origin sits at the page's top left corner and the tiles hang below it, so a
    // shrunk board leaves its free strip on the right.
    board->setPosition(0, frame.height);
    builder.runEmitters();

    const eng::AffineTransform toSheet = board->getNodeToParentTransform();
    for (ContactSheetItem& item : builder.items()) {
        item.cell = toSheet.applyToRect(item.cell);
        // An item that was not drawn keeps its zero rectangle; the transform would move it to the
        // board's origin and make it look placed.
        if (item.loaded) item.bounds = toSheet.applyToRect(item.bounds);
    }
    // Must come before the teardown below, while the scene and its textures still exist.
    result.written = backend->renderTo(options.outputPng);

    const std::vector<eng::LogEntry>& entries = eng::LogBook::getInstance().entries();
    for (std::size_t i = std::min(firstLine, entries.size()); i < entries.size(); ++i)
        if (entries[i].isFault()) result.problems.push_back(entries[i].line());
    // These follow the faults from the log, so one failed asset can appear both as its log line
    // and as an empty tile.
    for (std::string& problem : builder.problems()) result.problems.push_back(std::move(problem));
    result.items = std::move(builder.items());

    // The scene goes first, then the backend that drew it, then objects the pool still holds; the
    // caches are emptied once those users are gone. The board and the builder's node pointers must
    // not be used from here on.
    eng::Director::reset();
    backend.reset();
    eng::AutoreleasePool::getInstance().clear();
    // Nothing read from the chosen folder outlives the sheet.
    eng::clearAssetCaches();
    files.setSearchPaths(savedPaths);
    files.setDensity(savedDensity);
    return result;
}

}  // namespace harness
