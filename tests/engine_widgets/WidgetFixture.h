/*
 * Gives widget tests a running director with an empty scene and a renderer that records instead of
 * painting. SetUp builds a fresh environment, a test adds its widgets to the scene, then advances
 * time with runFrames or captures one frame with drawFrame. Drawing passes through the director
 * into the recorder, whose batches hold only the latest frame. TearDown drops the scene before it
 * resets the director and empties the pool and caches.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "eng/app/Director.h"
#include "eng/assets/BMFont.h"
#include "eng/assets/AssetCaches.h"
#include "eng/assets/FileUtils.h"
#include "eng/assets/TextureCache.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/base/Log.h"
#include "support/LogSupport.h"
#include "eng/render/Renderer.h"
#include "eng/scene/Scene.h"
#include "eng/skeleton/SkeletonCache.h"

namespace widgettest {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps every triangle batch drawn, so tests can look at what would reach the screen.
class RecordingRenderer : public eng::Renderer {
public:
    struct Batch {
        const eng::Texture2D* texture;
        std::vector<eng::Vertex> vertices;
        eng::BlendMode blend;

        // Bounds of the batch's vertices in world points.
        eng::Rect bounds() const {
            // Both extremes start from the first vertex, so the batch must hold at least one
            // vertex.
            float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
            for (const auto& v : vertices) {
                minX = std::min(minX, v.position.x);
                maxX = std::max(maxX, v.position.x);
                minY = std::min(minY, v.position.y);
                maxY = std::max(maxY, v.position.y);
            }
            return eng::Rect(minX, minY, maxX - minX, maxY - minY);
        }
        float minU() const {
            // Starts at 1, the far edge of a texture, so the result never exceeds 1 even if the
            // batch is empty.
            float u = 1;
            for (const auto& v : vertices) u = std::min(u, v.texCoord.x);
            return u;
        }
        float maxU() const {
            float u = 0;
            for (const auto& v : vertices) u = std::max(u, v.texCoord.x);
            return u;
        }
    };

    // Clearing here rather than in endFrame leaves the batches readable after the frame is
    // finished.
    void beginFrame(const eng::Color4B&, const eng::FrameMapping&) override { batches.clear(); }
    void drawTriangles(const eng::Texture2D* texture, const eng::Vertex* vertices, int vertexCount, const int*, int,
                       eng::BlendMode blend) override {
        // The vertices are copied so that they can be read after the draw call returns. The
        // texture is kept as a bare pointer, and the indices are dropped because the bounds need
        // only the corners.
        batches.push_back({texture, std::vector<eng::Vertex>(vertices, vertices + vertexCount), blend});
    }
    void endFrame() override {}
    bool saveFrame(const std::string&) override { return false; }

    std::vector<Batch> batches;
};

inline ::testing::AssertionResult rectNear(const eng::Rect& r, const eng::Rect& want, float tolerance = 1e-3f) {
    // A NaN on either side makes the comparison false, so it counts as not near.
    auto close = [&](float a, float b) { return std::abs(a - b) <= tolerance; };
    if (close(r.origin.x, want.origin.x) && close(r.origin.y, want.origin.y) && close(r.size.width, want.size.width) &&
        close(r.size.height, want.size.height))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rect (" << r.origin.x << ", " << r.origin.y << ", " << r.size.width
                                         << ", " << r.size.height << ")";
}

// A fresh director running an empty scene, the widget fixtures on the resource path, and a
// captured, quiet log.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogBook::getInstance().setEcho(false);
        eng::LogBook::getInstance().clear();
        eng::Director::reset();
        eng::FileUtils::getInstance().setSearchPaths({std::string(MELONADE_TEST_DATA) + "/"});
        eng::clearAssetCaches();
        scene = eng::Scene::create();
        director().runWithScene(scene.get());
    }

    void TearDown() override {
        // The fixture's own reference goes first, so it does not keep the scene alive past the
        // director's reset.
        scene.reset();
        eng::Director::reset();
        eng::AutoreleasePool::getInstance().clear();
        eng::clearAssetCaches();
    }

    static eng::Director& director() { return eng::Director::getInstance(); }

    void runFrames(int n) {
        for (int i = 0; i < n; ++i) director().step();
    }

    // The batches of one drawn frame of the running scene.
    const std::vector<RecordingRenderer::Batch>& drawFrame() {
        // The returned reference is to the recorder's own list, so the next drawn frame replaces
        // what it shows. Copy it to compare two frames.
        director().drawScene(recorder);
        return recorder.batches;
    }

    static std::string data(const std::string& name) { return "widgets/" + name; }

    eng::RefPtr<eng::Scene> scene;
    RecordingRenderer recorder;
};

}  // namespace widgettest
