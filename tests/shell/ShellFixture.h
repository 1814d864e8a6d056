#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Director.h"
#include "app/JavaInterface.h"
#include "course/GameCourse.h"
#include "game/GameControl.h"
#include "harness/HeadlessRun.h"

// A headless game with a fresh save folder, as a new process would start it.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        saveDir = std::filesystem::path(MELONADE_BINARY_DIR) / "shell_runs" / info->test_suite_name() / info->name();
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        GameControl::_gameState = GAME_STATE_OUT;
        GameControl::_curMode = GAME_MODE_CLASSIC;
        GameControl::_isRestart = true;
        JavaInterface::getInstance()->clearRecords();
        GameCourse::releaseInstance();
    }

    void TearDown() override {
        run.reset();
        GameCourse::releaseInstance();
    }

    harness::RunOptions baseOptions() const {
        harness::RunOptions options;
        options.headless = true;
        options.saveDir = saveDir.string();
        options.seed = 7;
        return options;
    }

    void start(harness::RunOptions options) {
        run = std::make_unique<harness::HeadlessRun>(std::move(options));
        std::string error;
        ASSERT_TRUE(run->start(error)) << error;
        run->runFrames(1);
    }

    void start() { start(baseOptions()); }

    // Press and release, as a phone's back key arrives.
    void pressBack() {
        eng::EventDispatcher& d = eng::Director::getInstance().getEventDispatcher();
        d.dispatchKey(eng::KeyCode::KEY_BACK, true);
        d.dispatchKey(eng::KeyCode::KEY_BACK, false);
    }

    std::vector<int> advertIds() const {
        std::vector<int> ids;
        for (const HostCallRecord& r : JavaInterface::getInstance()->records()) {
            if (r.call == javAdvertMethod) ids.push_back(r.id);
        }
        return ids;
    }

    std::filesystem::path saveDir;
    std::unique_ptr<harness::HeadlessRun> run;
};
