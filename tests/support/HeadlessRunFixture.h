#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "harness/HeadlessRun.h"

// A headless game with a fresh save folder, as a new process would start it.
class HeadlessRunFixture : public ::testing::Test {
protected:
    // An empty save folder of this test's own, below `runs` in the build directory.
    void useFreshSaveDir(const char* runs) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        saveDir = std::filesystem::path(MELONADE_BINARY_DIR) / runs / name;
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
    }

    harness::RunOptions headlessOptions(long seed) const {
        harness::RunOptions options;
        options.headless = true;
        options.saveDir = saveDir.string();
        options.seed = seed;
        return options;
    }

    // Starts the run and plays its first frame.
    void startRun(harness::RunOptions options) {
        run = std::make_unique<harness::HeadlessRun>(std::move(options));
        std::string error;
        ASSERT_TRUE(run->start(error)) << error;
        run->runFrames(1);
    }

    std::filesystem::path saveDir;
    std::unique_ptr<harness::HeadlessRun> run;
};
