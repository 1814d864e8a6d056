#pragma once

#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "eng/app/Director.h"
#include "eng/app/GLView.h"
#include "eng/app/HeadlessBackend.h"
#include "eng/assets/AssetCaches.h"
#include "eng/assets/FileUtils.h"
#include "eng/assets/SpriteFrameCache.h"
#include "eng/assets/TextureCache.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/base/Log.h"
#include "support/LogSupport.h"
#include "eng/scene/Scene.h"

// A pixel of a saved frame; alpha is kept so transparent areas can be told apart.
struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

inline std::ostream& operator<<(std::ostream& os, const Pixel& p) {
    return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

// Loose comparison: edges are filtered and blending rounds.
inline bool near(const Pixel& p, int r, int g, int b, int tolerance = 6) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

// A frame read back from its PNG.
class Frame {
public:
    explicit Frame(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded) {
            _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Frame() {
        if (_surface) SDL_FreeSurface(_surface);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    bool ok() const { return _surface != nullptr; }
    int width() const { return _surface ? _surface->w : 0; }
    int height() const { return _surface ? _surface->h : 0; }
    // Pixel under the world point (x, y) of a frame whose view maps one point to one pixel.
    Pixel atWorld(float x, float y) const { return at(static_cast<int>(x), static_cast<int>(height() - y)); }
    Pixel at(int x, int y) const {
        Pixel p;
        if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return p;
        const auto* row = static_cast<const uint8_t*>(_surface->pixels) + y * _surface->pitch;
        const uint8_t* px = row + x * 4;
        p.r = px[0];
        p.g = px[1];
        p.b = px[2];
        p.a = px[3];
        return p;
    }

private:
    SDL_Surface* _surface = nullptr;
};

// A fresh director with a 480x800 view (one point per pixel), a running scene and a headless backend.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        eng::FileUtils::getInstance().setSearchPaths({std::string(MELONADE_TEST_DATA) + "/render/"});
        eng::clearAssetCaches();
        _backend = std::make_unique<eng::HeadlessBackend>(frameSize());
        auto view = std::make_unique<eng::GLView>("test", frameSize());
        view->setDesignResolutionSize(480, 800, eng::ResolutionPolicy::FIXED_HEIGHT);
        eng::Director::getInstance().setOpenGLView(std::move(view));
        scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene);
        eng::LogBook::getInstance().clear();
    }

    void TearDown() override {
        eng::Director::reset();
        _backend.reset();
        eng::clearAssetCaches();
        eng::AutoreleasePool::getInstance().clear();
    }

    virtual eng::Size frameSize() const { return eng::Size(480, 800); }

    // Renders the scene as it stands and reads the PNG back.
    std::unique_ptr<Frame> render() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        const std::string path = std::string(MELONADE_BINARY_DIR) + "/render_" + name + ".png";
        EXPECT_TRUE(_backend->renderTo(path));
        return std::make_unique<Frame>(path);
    }

    eng::Scene* scene = nullptr;
    std::unique_ptr<eng::HeadlessBackend> _backend;
};
