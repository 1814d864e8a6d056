/*
 * Builds small scenes, renders them to a PNG and compares chosen pixels with colours worked out by
 * hand. The table cases share one body: a function fills the fixture's running scene, the frame is
 * rendered and read back, and probes are looked up by world point. The remaining cases cover
 * pictures that fail to load, the lifetime of cached textures, hidden nodes and a screen whose
 * scale is not one. Log counts start from zero in each case because the fixture clears the log
 * last.
 */
#include <filesystem>
#include <functional>

#include "RenderFixture.h"
#include "eng/render/Texture2D.h"
#include "eng/scene/DrawNode.h"
#include "eng/scene/Sprite.h"

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::Color4F;
using eng::Vec2;

// A world point, with y going up, and the colour expected there. Alpha is not compared, and each
// channel may be off by 6.
struct Probe {
    float x, y;
    int r, g, b;
};

// The scene is built by a function, not stored ready-made, because the table exists before the
// fixture has created a director and a scene.
struct SceneCase {
    const char* name;
    std::function<void(eng::Scene*)> build;
    std::vector<Probe> probes;
};

void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

// quadrants.png is 40x40: red top left, green top right, blue bottom left, white bottom right.
eng::Sprite* quadrants(eng::Scene* scene) {
    eng::Sprite* sprite = eng::Sprite::create("quadrants.png");
    // Centred here, the picture covers x 220 to 260 and y 380 to 420. Probes 10 points from the
    // centre along both axes therefore fall in the middle of a quadrant, away from filtered edges.
    sprite->setPosition(240, 400);
    scene->addChild(sprite);
    return sprite;
}

class SceneRenderTest : public RenderTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneRenderTest, DrawsExpectedPixels) {
    GetParam().build(scene);
    auto frame = render();
    ASSERT_TRUE(frame->ok());
    for (const Probe& p : GetParam().probes) {
        const Pixel got = frame->atWorld(p.x, p.y);
        EXPECT_TRUE(near(got, p.r, p.g, p.b)) << "at (" << p.x << "," << p.y << ") got " << got << " want ("
                                              << p.r << "," << p.g << "," << p.b << ")";
    }
}

// An empty frame reads as black, so a 0,0,0 probe outside a shape shows that nothing spilled over.
// Tinting multiplies each channel: white under (255,128,0) becomes the tint itself, while blue has
// nothing left and turns black.
const SceneCase kSceneCases[] = {
    {"SpriteQuadrantsUpright", [](eng::Scene* s) { quadrants(s); },
     {{230, 410, 255, 0, 0}, {250, 410, 0, 255, 0}, {230, 390, 0, 0, 255}, {250, 390, 255, 255, 255},
      {300, 400, 0, 0, 0}}},
    {"TintMultipliesTexture", [](eng::Scene* s) { quadrants(s)->setColor(Color3B(255, 128, 0)); },
     {{250, 390, 255, 128, 0}, {250, 410, 0, 128, 0}, {230, 390, 0, 0, 0}}},
    {"OpacityBlendsOverBackground",
     [](eng::Scene* s) {
         // Added before the sprite, so that it is drawn underneath. Opacity 128 is about half:
         // over blue 200, white gives 128 + 100 = 228 in blue, and red gives (128,0,100).
         s->addChild(eng::LayerColor::create(Color4B(0, 0, 200, 255)));
         quadrants(s)->setOpacity(128);
     },
     {{250, 390, 128, 128, 228}, {230, 410, 128, 0, 100}, {300, 400, 0, 0, 200}}},
    {"RotationIsClockwise", [](eng::Scene* s) { quadrants(s)->setRotation(90); },
     {{250, 410, 255, 0, 0}, {230, 410, 0, 0, 255}, {250, 390, 0, 255, 0}, {230, 390, 255, 255, 255}}},
    {"AnchorAndScalePlaceTheQuad",
     [](eng::Scene* s) {
         eng::Sprite* sprite = quadrants(s);
         // With the anchor at the lower left corner and a scale of 2, the 40-point picture covers
         // 100 to 180 on both axes. The probes at 190 and at 90 lie just outside, so a wrong
         // anchor or scale shows up.
         sprite->setAnchorPoint(Vec2(0, 0));
         sprite->setPosition(100, 100);
         sprite->setScale(2);
     },
     {{110, 170, 255, 0, 0}, {170, 110, 255, 255, 255}, {190, 190, 0, 0, 0}, {90, 110, 0, 0, 0}}},
    {"FlipXMirrorsPicture", [](eng::Scene* s) { quadrants(s)->setFlippedX(true); },
     {{230, 410, 0, 255, 0}, {250, 390, 0, 0, 255}}},
    {"FlipYMirrorsPicture", [](eng::Scene* s) { quadrants(s)->setFlippedY(true); },
     {{230, 410, 0, 0, 255}, {250, 390, 0, 255, 0}}},
    {"AdditiveBlendAddsColour",
     [](eng::Scene* s) {
         // The sum keeps the background: red 255 over blue 100 gives (255,0,100), where normal
         // blending would leave plain red.
         s->addChild(eng::LayerColor::create(Color4B(0, 0, 100, 255)));
         quadrants(s)->setBlendAdditive(true);
     },
     {{230, 410, 255, 0, 100}, {250, 410, 0, 255, 100}}},
    {"LayerColorFillsItsRect", [](eng::Scene* s) { s->addChild(eng::LayerColor::create(Color4B(10, 200, 30, 255), 100, 100)); },
     {{50, 50, 10, 200, 30}, {150, 150, 0, 0, 0}}},
    {"DrawNodePolygonWithBorder",
     [](eng::Scene* s) {
         eng::DrawNode* draw = eng::DrawNode::create();
         const std::vector<Vec2> triangle{{100, 100}, {300, 100}, {200, 300}};
         // The probe at (200,97) is 3 points below the bottom edge, so it meets the border colour
         // and not the fill. The one at (110,290) is within the triangle's bounding box but
         // outside the triangle.
         draw->drawPolygon(triangle, Color4F(1, 1, 0, 1), 10, Color4F(0, 0, 1, 1));
         s->addChild(draw);
     },
     {{200, 160, 255, 255, 0}, {200, 97, 0, 0, 255}, {110, 290, 0, 0, 0}}},
    {"DrawNodeConcavePolygonLeavesNotchEmpty",
     [](eng::Scene* s) {
         eng::DrawNode* draw = eng::DrawNode::create();
         // A "U": the notch between the arms stays empty.
         const std::vector<Vec2> u{{100, 100}, {300, 100}, {300, 300}, {250, 300}, {250, 150}, {150, 150}, {150, 300}, {100, 300}};
         // A border width of 0 leaves the fill alone to be probed. Triangles fanned out from one
         // corner would cover the notch at (200,250).
         draw->drawPolygon(u, Color4F(1, 0, 1, 1), 0, Color4F());
         s->addChild(draw);
     },
     {{200, 120, 255, 0, 255}, {125, 280, 255, 0, 255}, {275, 280, 255, 0, 255}, {200, 250, 0, 0, 0}}},
    {"DrawNodeCircleAndOpacity",
     [](eng::Scene* s) {
         eng::DrawNode* draw = eng::DrawNode::create();
         // The probes are 0, 40 and 60 points from the centre, so the last is outside the radius
         // of 50. At half opacity over black the fill must read 128; pieces drawn over each other
         // would blend twice and read about 192.
         draw->drawSolidCircle(Vec2(240, 400), 50, 64, Color4F(1, 1, 1, 1));
         draw->setOpacity(128);
         s->addChild(draw);
     },
     {{240, 400, 128, 128, 128}, {280, 400, 128, 128, 128}, {240, 460, 0, 0, 0}}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, SceneRenderTest, ::testing::ValuesIn(kSceneCases),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

TEST_F(RenderTest, MissingPictureLogsOneLineAndDrawsNothing) {
    eng::Sprite* sprite = eng::Sprite::create("no_such_picture.png");
    // A missing picture still yields a usable node, so callers can go on to position it and add
    // it.
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(240, 400);
    scene->addChild(sprite);
    // Counted before the frame is rendered, so the one line comes from creating the sprite.
    EXPECT_EQ(faultsMentioning("no_such_picture.png"), 1);
    EXPECT_EQ(sprite->getContentSize(), eng::Size::ZERO);
    auto frame = render();
    ASSERT_TRUE(frame->ok());
    EXPECT_TRUE(near(frame->atWorld(240, 400), 0, 0, 0));
}

TEST_F(RenderTest, CorruptPictureLogsAndDrawsNothing) {
    // A plist is no picture: the loader must refuse it without crashing.
    eng::Sprite* sprite = eng::Sprite::create("malformed.plist");
    ASSERT_NE(sprite, nullptr);
    // The node exists without a texture, and the failure is logged once under the name that was
    // asked for.
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(faultsMentioning("malformed.plist"), 1);
}

TEST_F(RenderTest, TextureCacheLoadsOnceAndForgets) {
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    eng::Texture2D* first = cache.addImage("quadrants.png");
    ASSERT_NE(first, nullptr);
    // The same pointer means that the second request was served from the cache and not loaded
    // again.
    EXPECT_EQ(cache.addImage("quadrants.png"), first);
    EXPECT_EQ(cache.getTextureForKey("quadrants.png"), first);
    EXPECT_EQ(first->getPixelsWide(), 40);
    EXPECT_EQ(first->getPixelsHigh(), 40);
    cache.removeTextureForKey("quadrants.png");
    // After removal the name must no longer be found; the old pointer is not used again, since the
    // cache may have held the last reference to it.
    EXPECT_EQ(cache.getTextureForKey("quadrants.png"), nullptr);
}

// A name is looked up once, but looked up again when the folders it was found through change.
TEST_F(RenderTest, TextureCacheFindsANameAgainInNewSearchPaths) {
    const std::filesystem::path other = std::filesystem::path(MELONADE_BINARY_DIR) / "texture_cache_other_folder";
    std::filesystem::create_directories(other);
    // A different picture under the same name: its width of 64 against 40 tells which file was
    // loaded.
    std::filesystem::copy_file(std::string(MELONADE_TEST_DATA) + "/render/atlas.png", other / "quadrants.png",
                               std::filesystem::copy_options::overwrite_existing);
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    eng::Texture2D* first = cache.addImage("quadrants.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 40);
    // The name is unchanged, so a cache that looked at names alone would hand back the 40-pixel
    // texture.
    eng::FileUtils::getInstance().setSearchPaths({other.string() + "/"});
    eng::Texture2D* second = cache.addImage("quadrants.png");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPixelsWide(), 64);
    // Once found in the new folder, the name is cached again.
    EXPECT_EQ(cache.addImage("quadrants.png"), second);
    std::filesystem::remove_all(other);
}

TEST_F(RenderTest, SpriteKeepsItsTextureAfterCacheIsCleared) {
    eng::Sprite* sprite = quadrants(scene);
    eng::TextureCache::getInstance().removeAllTextures();
    // Emptying the cache and then the pool drops the references held by both, so the texture can
    // survive only through the sprite. The sprite itself is kept by the scene.
    eng::AutoreleasePool::getInstance().clear();
    auto frame = render();
    EXPECT_TRUE(near(frame->atWorld(230, 410), 255, 0, 0));
    EXPECT_NE(sprite->getTexture(), nullptr);
}

TEST_F(RenderTest, HiddenNodeDrawsNothing) {
    quadrants(scene)->setVisible(false);
    auto frame = render();
    EXPECT_TRUE(near(frame->atWorld(230, 410), 0, 0, 0));
}

// A 720x1280 screen under fixed height shows 450x800 points: one point is 1.6 pixels.
class WideScreenRenderTest : public RenderTest {
protected:
    // The fixture asks for this size in its set-up, for the backend as well as the view, so one
    // override changes both together.
    eng::Size frameSize() const override { return eng::Size(720, 1280); }
};

TEST_F(WideScreenRenderTest, VisibleAreaFillsTheFrame) {
    eng::Director& director = eng::Director::getInstance();
    const Vec2 origin = director.getVisibleOrigin();
    const eng::Size visible = director.getVisibleSize();
    // The height fixes the scale at 1280 / 800 = 1.6, which leaves 720 / 1.6 = 450 points of the
    // 480-point design width visible.
    ASSERT_EQ(visible, eng::Size(450, 800));
    // Positions start from the visible origin, because a view narrower than the design need not
    // begin at x = 0.
    quadrants(scene)->setPosition(origin + Vec2(visible.width / 2, visible.height / 2));
    eng::LayerColor* corner = eng::LayerColor::create(Color4B(0, 255, 0, 255), 20, 20);
    corner->setPosition(origin);
    scene->addChild(corner);
    auto frame = render();
    ASSERT_EQ(frame->width(), 720);
    ASSERT_EQ(frame->height(), 1280);
    // The visible centre is the frame's centre; the 40-point picture spans 64 pixels around it.
    EXPECT_TRUE(near(frame->at(345, 625), 255, 0, 0)) << frame->at(345, 625);
    // The frame's centre is (360,640), so the picture spans x 328 to 392 and y 608 to 672. This
    // probe is in the lower right, white quadrant, and the next, at x = 325, is 3 pixels past the
    // left edge.
    EXPECT_TRUE(near(frame->at(375, 655), 255, 255, 255)) << frame->at(375, 655);
    EXPECT_TRUE(near(frame->at(325, 640), 0, 0, 0)) << frame->at(325, 640);
    // The visible corner is the frame's bottom-left corner; 20 points are 32 pixels.
    EXPECT_TRUE(near(frame->at(3, 1276), 0, 255, 0)) << frame->at(3, 1276);
    // Frame rows count downwards, so the 32-pixel square covers rows 1248 to 1279. This probe is
    // close to its far corner, and x = 36 below is just past its right side.
    EXPECT_TRUE(near(frame->at(29, 1250), 0, 255, 0)) << frame->at(29, 1250);
    EXPECT_TRUE(near(frame->at(36, 1276), 0, 0, 0)) << frame->at(36, 1276);
}

}  // namespace
