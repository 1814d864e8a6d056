/*
 * Renders clipped scenes and compares pixels to check how a clipping node cuts its children by a
 * stencil. Most scenes put a half-transparent black layer over white, so a pixel tells by its
 * brightness whether the layer was drawn there. One table probes chosen points for different
 * stencils, and another scans whole frames for cracks around a circular hole. The last two tests
 * cover a textured child and the lifetime of the stencil, which starts and stops running together
 * with its clipping node.
 */
#include <cmath>
#include <functional>

#include "RenderFixture.h"
#include "eng/scene/ClippingNode.h"
#include "eng/scene/DrawNode.h"
#include "eng/scene/Sprite.h"

namespace {

using eng::Color4B;
using eng::Color4F;
using eng::Vec2;

// The tutorial's stencil: 400 points on a circle.
eng::DrawNode* circleStencil(float radius) {
    std::vector<Vec2> points;
    for (int i = 0; i < 400; ++i) {
        // The step is a full turn over 400: 400 * 0.015708 = 6.2832. The last point stops one step
        // short of the first, and the polygon closes the gap itself.
        const float angle = 0.015708f * static_cast<float>(i);
        points.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    eng::DrawNode* stencil = eng::DrawNode::create();
    stencil->drawPolygon(points, Color4F(1, 0, 0, 1), 0, Color4F(1, 0, 0, 1));
    return stencil;
}

// Half is the distance from the centre to a side, so 30 gives a square 60 wide. Alpha goes into
// the fill, which the threshold cases compare against.
eng::DrawNode* squareStencil(float half, float alpha = 1) {
    eng::DrawNode* stencil = eng::DrawNode::create();
    stencil->drawPolygon({{-half, -half}, {half, -half}, {half, half}, {-half, half}}, Color4F(1, 1, 1, alpha), 0,
                         Color4F());
    return stencil;
}

// A point in world coordinates and the colour expected there.
struct Probe {
    float x, y;
    int r, g, b;
};

// The stencil is a factory, not a node, because the table is built before any test runs, while
// nodes have to be made inside the test that uses them. An empty factory stands for a clipping
// node without a stencil.
struct ClipCase {
    const char* name;
    bool inverted;
    std::function<eng::Node*()> stencil;  // placed at (240, 300) in the clipping node
    Vec2 clipPosition;
    float alphaThreshold;
    std::vector<Probe> probes;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

// RenderTest is already a GoogleTest fixture, so only the parameter interface is added to it.
class ClippingRenderTest : public RenderTest, public ::testing::WithParamInterface<ClipCase> {};

// White background; the clipping node holds the tutorial's darkening layer (black, alpha 169).
TEST_P(ClippingRenderTest, ClipsChildren) {
    const ClipCase& c = GetParam();
    scene->addChild(eng::LayerColor::create(Color4B(255, 255, 255, 255)));
    // Calling an empty std::function throws, so the cases without a stencil are caught here and
    // pass null to create.
    eng::Node* stencil = c.stencil ? c.stencil() : nullptr;
    if (stencil) stencil->setPosition(240, 300);
    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    clip->setInverted(c.inverted);
    clip->setAlphaThreshold(c.alphaThreshold);
    // Moves the stencil along with the layer: a stencil at (240, 300) under a node at (100, 50)
    // cuts at (340, 350).
    clip->setPosition(c.clipPosition);
    clip->addChild(eng::LayerColor::create(Color4B(0, 0, 0, 169)));
    scene->addChild(clip, 2);
    auto frame = render();
    for (const Probe& p : c.probes) {
        const Pixel got = frame->atWorld(p.x, p.y);
        EXPECT_TRUE(near(got, p.r, p.g, p.b)) << "at (" << p.x << "," << p.y << ") got " << got;
    }
}

constexpr int kDark = 86;  // white under black at 169/255

// White means the layer was cut away and kDark that it was drawn. With the inverted circle of
// radius 80 at (240, 300), the probe at (240, 370) is 70 away and stays white, while (240, 390) is
// 90 away and dark. At a threshold of 0.6, a fill of alpha 0.5 counts as no shape, so the inverted
// node darkens even the centre, but 0.8 cuts its hole. Without a stencil, an inverted node shows
// everything and a normal one nothing.
const ClipCase kClipCases[] = {
    {"InvertedCircleLeavesAHole", true, [] { return circleStencil(80); }, Vec2(), 1,
     {{240, 300, 255, 255, 255}, {240, 370, 255, 255, 255}, {305, 300, 255, 255, 255},
      {240, 390, kDark, kDark, kDark}, {10, 10, kDark, kDark, kDark}, {470, 790, kDark, kDark, kDark}}},
    {"CircleShowsOnlyInside", false, [] { return circleStencil(80); }, Vec2(), 1,
     {{240, 300, kDark, kDark, kDark}, {240, 390, 255, 255, 255}, {10, 10, 255, 255, 255}}},
    {"StencilFollowsTheClippingNode", true, [] { return squareStencil(30); }, Vec2(100, 50), 1,
     {{340, 350, 255, 255, 255}, {240, 300, kDark, kDark, kDark}}},
    {"SpriteStencilUsesItsQuad", true,
     [] { return static_cast<eng::Node*>(eng::Sprite::create("quadrants.png")); }, Vec2(), 1,
     {{240, 300, 255, 255, 255}, {255, 315, 255, 255, 255}, {270, 300, kDark, kDark, kDark}}},
    {"ShapeAtOrBelowThresholdDoesNotClip", true, [] { return squareStencil(30, 0.5f); }, Vec2(), 0.6f,
     {{240, 300, kDark, kDark, kDark}}},
    {"ShapeAboveThresholdClips", true, [] { return squareStencil(30, 0.8f); }, Vec2(), 0.6f,
     {{240, 300, 255, 255, 255}}},
    {"NoStencilInvertedShowsAll", true, nullptr, Vec2(), 1, {{240, 300, kDark, kDark, kDark}}},
    {"NoStencilShowsNothing", false, nullptr, Vec2(), 1, {{240, 300, 255, 255, 255}}},
};

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Stencils, ClippingRenderTest, ::testing::ValuesIn(kClipCases),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

struct HoleCase {
    const char* name;
    Vec2 centre;
    float radius;
};

void PrintTo(const HoleCase& c, std::ostream* os) {
    *os << c.name;
}

class ClippingHoleTest : public RenderTest, public ::testing::WithParamInterface<HoleCase> {};

// Every pixel clear of the circle's rim is either fully dark or fully lit: no seams between the
// pieces the darkness is cut into, wherever the hole sits.
TEST_P(ClippingHoleTest, DarknessHasNoCracks) {
    const HoleCase& c = GetParam();
    scene->addChild(eng::LayerColor::create(Color4B(255, 255, 255, 255)));
    eng::DrawNode* stencil = circleStencil(c.radius);
    stencil->setPosition(c.centre);
    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->addChild(eng::LayerColor::create(Color4B(0, 0, 0, 169)));
    scene->addChild(clip);
    auto frame = render();
    // A frame with no pixels would skip both loops and pass, so the test stops here if rendering
    // failed.
    ASSERT_TRUE(frame->ok());
    int wrong = 0;
    for (int y = 0; y < frame->height(); ++y) {
        for (int x = 0; x < frame->width(); ++x) {
            // Takes the centre of the pixel and flips y, because row 0 is the top of the image
            // while world y grows upwards.
            const Vec2 world(x + 0.5f, frame->height() - y - 0.5f);
            const float d = world.distance(c.centre);
            // The stencil is a polygon and its edge falls inside pixels, so a band of 2 units on
            // either side of the rim is left out. For the circle of radius 3 this still leaves the
            // four pixels around its centre, each about 0.71 away.
            if (std::fabs(d - c.radius) < 2) continue;
            const int want = d < c.radius ? 255 : kDark;
            if (!near(frame->at(x, y), want, want, want, 2)) {
                ++wrong;
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << frame->at(x, y);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Holes, ClippingHoleTest,
                         ::testing::Values(HoleCase{"Centred", Vec2(240, 400), 80},
                                           HoleCase{"OnTheDiagonal", Vec2(240, 300), 80},
                                           HoleCase{"PastTheEdge", Vec2(60, 40), 120},
                                           HoleCase{"Tiny", Vec2(333, 555), 3}),
                         [](const ::testing::TestParamInfo<HoleCase>& info) { return std::string(info.param.name); });

TEST_F(RenderTest, ClippedTextureKeepsItsPicture) {
    // A big quadrant sprite seen through a small square: the texture must not shift when cut.
    eng::Sprite* sprite = eng::Sprite::create("quadrants.png");
    // Enlarged so that the sprite reaches well past the square, which spans 200 to 280 across and
    // 360 to 440 upwards.
    sprite->setScale(5);
    eng::ClippingNode* clip = eng::ClippingNode::create(squareStencil(40));
    clip->setPosition(240, 400);
    clip->addChild(sprite);
    scene->addChild(clip);
    auto frame = render();
    // The first two samples lie in opposite quadrants within the square, so a shifted or stretched
    // texture would change their colours. The third is 20 above the square and must show the black
    // background.
    EXPECT_TRUE(near(frame->atWorld(220, 420), 255, 0, 0)) << frame->atWorld(220, 420);
    EXPECT_TRUE(near(frame->atWorld(260, 380), 255, 255, 255)) << frame->atWorld(260, 380);
    EXPECT_TRUE(near(frame->atWorld(240, 460), 0, 0, 0)) << frame->atWorld(240, 460);
}

TEST_F(RenderTest, ClippingNodeRemovedWithItsStencilFreesBoth) {
    eng::DrawNode* stencil = circleStencil(10);
    // Keeps the stencil alive after its clipping node is gone, so that it can still be asked for
    // its state and count.
    eng::RefPtr<eng::DrawNode> watch(stencil);
    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    scene->addChild(clip);
    // The stencil was never added as a child, so it is the clipping node that has to pass on
    // entering and leaving the scene.
    EXPECT_TRUE(stencil->isRunning());
    clip->removeFromParent();
    // The pool may still hold references to newly created nodes, so it must be emptied before the
    // count can show who really owns the stencil.
    eng::AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_EQ(watch->getReferenceCount(), 1u);  // only our watch is left
}

}  // namespace
