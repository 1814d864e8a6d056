#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "eng/assets/FileUtils.h"
#include "eng/base/AutoreleasePool.h"
#include "eng/base/Log.h"
#include "support/LogSupport.h"

// No frame loop runs here to drain the autorelease pool; drain it once the tests are done.
class AutoreleaseDrain : public testing::Environment {
public:
    void TearDown() override { eng::AutoreleasePool::getInstance().clear(); }
};
inline testing::Environment* const kAutoreleaseDrain = testing::AddGlobalTestEnvironment(new AutoreleaseDrain);

// An empty directory of the running test under the build tree, made the writable directory.
inline std::string freshWritableDir() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    std::filesystem::path dir = std::filesystem::path(MELONADE_BINARY_DIR) / "test_tmp" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    eng::FileUtils::getInstance().setWritablePath(dir.string() + "/");
    return dir.string() + "/";
}

inline std::string testData(const std::string& relative) {
    return std::string(MELONADE_TEST_DATA) + "/" + relative;
}
