#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "eng/app/Director.h"
#include "eng/app/GLView.h"
#include "app/ProcessReset.h"
#include "app/ScreenAdaptation.h"
#include "eng/assets/FileUtils.h"
#include "eng/audio/AudioEngine.h"
#include "eng/base/Log.h"
#include "support/LogSupport.h"
#include "game/GameControl.h"
#include "eng/scene/Scene.h"
#include "eng/assets/AssetCaches.h"

// Remembers the effects the game plays, so tests can ask what was heard.
class HeardEffects : public eng::AudioEngine {
public:
    explicit HeardEffects(std::vector<std::string>* heard) : _heard(heard) {}
    void preloadBackgroundMusic(const std::string&) override {}
    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic(bool) override {}
    bool isBackgroundMusicPlaying() const override { return false; }
    void preloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string& path, float) override {
        _heard->push_back(path);
        return static_cast<unsigned>(_heard->size());
    }
    void pauseEffect(unsigned) override {}
    void resumeEffect(unsigned) override {}
    void stopEffect(unsigned) override {}
    void unloadEffect(const std::string&) override {}

private:
    std::vector<std::string>* _heard;
};

// Restores a tunable parameter when the test ends.
template <class T>
class ParamOverride {
public:
    ParamOverride(T& param, T value) : _param(param), _saved(param) { _param = value; }
    ~ParamOverride() { _param = _saved; }
    ParamOverride(const ParamOverride&) = delete;
    ParamOverride& operator=(const ParamOverride&) = delete;

private:
    T& _param;
    T _saved;
};

// A real game layer on the title screen of a headless director, with the warrior fixtures
// (skeletons and status pictures) first on the resource path and the game's resources after
// them. Frames run with step().
class WarriorLayerTest : public ::testing::Test {
protected:
    void startLayer(float frameWidth = 480, float frameHeight = 800, GameMode mode = GAME_MODE_CLASSIC,
                    bool warriorFiles = true) {
        resetProcessState();
        eng::Director& director = eng::Director::getInstance();
        director.setOpenGLView(std::make_unique<eng::GLView>("warriors", eng::Size(frameWidth, frameHeight)));
        ScreenAdaptation().adaptation(eng::ResolutionPolicy::FIXED_HEIGHT);
        useWarriorFiles(warriorFiles);
        eng::AudioEngine::install(std::make_unique<HeardEffects>(&heard));

        // Keep the built-in parameters: the configuration is read by the first layer only.
        GameControl::_isRestart = false;
        GameControl::_isFirstRun = false;
        GameControl::_curMode = mode;

        director.runWithScene(GameControl::createScene());
        step();
        layer = GameControl::getCurLayer();
        ASSERT_NE(layer, nullptr);
    }

    void TearDown() override { resetProcessState(); }

    // The fixtures first, then the game's own resources; without them no warrior file is found.
    static void useWarriorFiles(bool use) {
        std::vector<std::string> paths;
        if (use) paths = {std::string(MELONADE_TEST_DATA) + "/warriors", MELONADE_RESOURCE_DIR};
        eng::FileUtils::getInstance().setSearchPaths(paths);
        // Assets are kept by path; forget them so the path change takes effect.
        eng::clearAssetCaches();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) eng::Director::getInstance().step();
    }

    bool logged(const std::string& text) const { return loggedExactly(text); }

    int timesHeard(const std::string& path) const {
        return static_cast<int>(std::count(heard.begin(), heard.end(), path));
    }

    GameControl* layer = nullptr;
    std::vector<std::string> heard;
};
