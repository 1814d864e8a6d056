// The game's resources are found beside the program: the build tree's Resources/ first, then an
// install prefix's share/melonade; a folder without the configuration does not count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness/ResourceLocator.h"

namespace {

namespace fs = std::filesystem;

class ResourceLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder per test: ctest runs the tests of this suite at the same time.
        root = fs::path(MELONADE_BINARY_DIR) / "resource_locator" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "bin");
    }
    void makeResources(const fs::path& dir) {
        fs::create_directories(dir / "res" / "config");
        std::ofstream(dir / "res" / "config" / "baseConfig") << "{}";
    }
    fs::path root;
};

TEST_F(ResourceLocatorTest, LooksBesideTheProgramThenInTheInstallPrefix) {
    const std::string bin = (root / "bin").string();
    EXPECT_EQ(harness::builtInResourceCandidates(bin),
              (std::vector<std::string>{(root / "bin" / "Resources").string(), (root / "share" / "melonade").string()}));
    EXPECT_EQ(harness::findBuiltInResources(bin), "");

    fs::create_directories(root / "bin" / "Resources");  // empty: not the game's
    makeResources(root / "share" / "melonade");
    EXPECT_EQ(harness::findBuiltInResources(bin), (root / "share" / "melonade").string());

    makeResources(root / "bin" / "Resources");
    EXPECT_EQ(harness::findBuiltInResources(bin), (root / "bin" / "Resources").string());
}

TEST_F(ResourceLocatorTest, TheTestProgramFindsTheGamesResources) {
    const std::string found = harness::findBuiltInResources(harness::executableDir());
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(fs::equivalent(found, MELONADE_RESOURCE_DIR));
    EXPECT_TRUE(harness::builtInResourceCandidates("").empty());
}

}  // namespace
