/*
 * Checks the convex polygon operations behind stencil clipping, then the renderer that applies
 * them to triangles on their way to another renderer. The checks work mostly by area: a subject's
 * part inside a clip and its pieces outside must add up to the whole. Clip outlines pass through
 * normalizeConvex before they are used for cutting in the table-driven cases. For the renderer, a
 * recording target sums the area that reaches it, so a gap or a region drawn twice shifts the
 * total.
 */
#include <gtest/gtest.h>

#include "eng/render/ClippedRenderer.h"
#include "eng/render/PolygonClip.h"

namespace {

using eng::Vec2;
using eng::Vertex;
using eng::VertexPolygon;

// Texture coordinates are the position divided by 100, so the right value at a cut point follows
// from where it lies.
Vertex at(float x, float y) { return Vertex{Vec2(x, y), eng::Color4B(), Vec2(x / 100, y / 100)}; }

std::vector<Vec2> square(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Areas are summed piece by piece, so pieces that overlap would push the sum above the area they
// cover.
double total(const std::vector<VertexPolygon>& pieces) {
    double sum = 0;
    for (const auto& p : pieces) sum += eng::polygonArea(p);
    return sum;
}

struct AreaCase {
    const char* name;
    VertexPolygon subject;
    std::vector<Vec2> clip;
    double inside;  // area of subject within clip
};

// Makes googletest print the case by name in a failure.
void PrintTo(const AreaCase& c, std::ostream* os) {
    *os << c.name;
}

class PolygonClipTest : public ::testing::TestWithParam<AreaCase> {};

// Intersection and difference split the subject: together they cover it exactly once.
TEST_P(PolygonClipTest, IntersectionAndDifferencePartitionTheSubject) {
    const AreaCase& c = GetParam();
    const std::vector<Vec2> clip = eng::normalizeConvex(c.clip);
    ASSERT_FALSE(clip.empty());
    const VertexPolygon in = eng::intersectConvex(c.subject, clip);
    std::vector<VertexPolygon> out;
    eng::subtractConvex(c.subject, clip, out);
    // A disjoint pair may give an empty intersection, which counts as area 0 without asking
    // polygonArea about it.
    EXPECT_NEAR(in.empty() ? 0.0 : eng::polygonArea(in), c.inside, 1e-3);
    EXPECT_NEAR(total(out), eng::polygonArea(c.subject) - c.inside, 1e-3);
}

// CoversClip's long side runs along x + y = 20 and just touches the clip's corner (10, 10), so all
// 100 is inside. In TriangleCorner the same line halves the 10x10 clip: 50 inside, 150 of the
// triangle's 200 outside. ClockwiseClip is HalfOverlap with the outline's order reversed and must
// give the same 50.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonClipTest,
    ::testing::Values(
        AreaCase{"Inside", {at(1, 1), at(3, 1), at(1, 3)}, square(0, 0, 10, 10), 2},
        AreaCase{"Disjoint", {at(20, 20), at(30, 20), at(20, 30)}, square(0, 0, 10, 10), 0},
        AreaCase{"CoversClip", {at(-10, -10), at(30, -10), at(-10, 30)}, square(0, 0, 10, 10), 100},
        AreaCase{"HalfOverlap", {at(5, 0), at(15, 0), at(15, 10), at(5, 10)}, square(0, 0, 10, 10), 50},
        AreaCase{"ClockwiseClip", {at(5, 0), at(15, 0), at(15, 10), at(5, 10)},
                 {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 50},
        AreaCase{"TriangleCorner", {at(0, 0), at(20, 0), at(0, 20)}, square(10, 0, 20, 10), 50}),
    [](const ::testing::TestParamInfo<AreaCase>& info) { return std::string(info.param.name); });

// The cut at x = 5 is halfway along edges from x = 0 to 10, so each channel is halved: red 200 to
// 100, alpha 250 to 125, and u is 5 / 100.
TEST(PolygonClip, CutEdgesInterpolateTextureAndColour) {
    VertexPolygon strip{at(0, 0), at(10, 0), at(10, 10), at(0, 10)};
    strip[0].color = strip[3].color = eng::Color4B(0, 0, 0, 0);
    strip[1].color = strip[2].color = eng::Color4B(200, 100, 50, 250);
    const VertexPolygon left = eng::intersectConvex(strip, square(-5, -5, 5, 15));
    ASSERT_FALSE(left.empty());
    bool sawCut = false;
    for (const Vertex& v : left) {
        if (v.position.x == 5) {
            sawCut = true;
            EXPECT_FLOAT_EQ(v.texCoord.x, 0.05f);
            EXPECT_EQ(v.color.r, 100);
            EXPECT_EQ(v.color.a, 125);
        }
    }
    // Without this the test would pass if no vertex lay on the cut, as the loop would compare
    // nothing.
    EXPECT_TRUE(sawCut);
}

// Points on one line and outlines of two points have no area and come back empty. A last point
// repeating the first is dropped, leaving four of five.
TEST(PolygonClip, DegenerateOutlinesAreDropped) {
    EXPECT_TRUE(eng::normalizeConvex({{0, 0}, {1, 1}, {2, 2}}).empty());
    EXPECT_TRUE(eng::normalizeConvex({{0, 0}, {1, 0}}).empty());
    EXPECT_EQ(eng::normalizeConvex({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}).size(), 4u);
}

// Records the area of everything it is asked to draw.
class AreaRenderer : public eng::Renderer {
public:
    void beginFrame(const eng::Color4B&, const eng::FrameMapping&) override {}
    // Takes indices in threes and ignores an incomplete last group. Each triangle adds its full
    // area, even where it covers an earlier one.
    void drawTriangles(const eng::Texture2D*, const Vertex* v, int, const int* idx, int n, eng::BlendMode) override {
        for (int i = 0; i + 2 < n; i += 3) area += eng::polygonArea({v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]});
    }
    void endFrame() override {}
    bool saveFrame(const std::string&) override { return false; }
    double area = 0;
};

struct StencilCase {
    const char* name;
    bool inverted;
    // Area expected to reach the target: 100 + 100 - 25 = 175 inside the shapes, and the rest of
    // the 1600 quad when inverted.
    double drawn;
};

void PrintTo(const StencilCase& c, std::ostream* os) {
    *os << c.name;
}

class ClippedRendererTest : public ::testing::TestWithParam<StencilCase> {};

// Two overlapping 10x10 squares (union 175) over a 40x40 quad: nothing is drawn twice.
TEST_P(ClippedRendererTest, OverlappingStencilShapesCountOnce) {
    AreaRenderer target;
    eng::ClippedRenderer clipped(target, {square(0, 0, 10, 10), square(5, 5, 15, 15)}, GetParam().inverted);
    const Vertex quad[4] = {at(-10, -10), at(30, -10), at(30, 30), at(-10, 30)};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    clipped.drawTriangles(nullptr, quad, 4, indices, 6, eng::BlendMode::NORMAL);
    EXPECT_NEAR(target.area, GetParam().drawn, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Modes, ClippedRendererTest,
                         ::testing::Values(StencilCase{"Inside", false, 175}, StencilCase{"Inverted", true, 1600 - 175}),
                         [](const ::testing::TestParamInfo<StencilCase>& info) { return std::string(info.param.name); });

// An empty inverted stencil cuts nothing away. Index 7 is beyond the three vertices, so the first
// triple is dropped whole, while the second still draws its 10 * 10 / 2 = 50.
TEST(ClippedRenderer, BadIndicesAreSkipped) {
    AreaRenderer target;
    eng::ClippedRenderer clipped(target, {}, true);
    const Vertex tri[3] = {at(0, 0), at(10, 0), at(0, 10)};
    const int indices[6] = {0, 1, 7, 0, 1, 2};
    clipped.drawTriangles(nullptr, tri, 3, indices, 6, eng::BlendMode::NORMAL);
    EXPECT_NEAR(target.area, 50, 1e-3);
}

}  // namespace
