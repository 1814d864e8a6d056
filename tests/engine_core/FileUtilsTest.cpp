#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> bytes(const std::string& s) {
    return std::vector<unsigned char>(s.begin(), s.end());
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Each test works in its own scratch directory and restores the file utilities' settings.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::LogBook::getInstance().setEcho(false);
        eng::LogBook::getInstance().clear();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(MELONADE_BINARY_DIR) / "engine_core_files" / info->name();
        fs::remove_all(root);
        fs::create_directories(root);
        savedPaths = files().getSearchPaths();
    }
    void TearDown() override {
        files().setSearchPaths(savedPaths);
        files().setDensityFolders({});
        files().setDensity(1);
        files().setWritablePath("");
        fs::remove_all(root);
    }
    static eng::FileUtils& files() { return eng::FileUtils::getInstance(); }

    fs::path root;
    std::vector<std::string> savedPaths;
};

// A file of the same name in the current folder used to win over the search paths (a mod given
// with --resources lost to whatever the player's shell was sitting in).
TEST_F(FileUtilsTest, RelativeNamesAreResolvedOnlyThroughTheSearchPaths) {
    fs::create_directories(root / "mod" / "res");
    fs::create_directories(root / "cwd" / "res");
    writeText(root / "mod" / "res" / "both.txt", "mod");
    writeText(root / "cwd" / "res" / "both.txt", "cwd");
    writeText(root / "cwd" / "res" / "cwd-only.txt", "cwd");
    const fs::path before = fs::current_path();
    fs::current_path(root / "cwd");
    files().setSearchPaths({(root / "mod").string()});
    const std::string both = files().getStringFromFile("res/both.txt");
    const bool cwdOnlyFound = files().isFileExist("res/cwd-only.txt");
    const std::string absolute = files().getStringFromFile((root / "cwd" / "res" / "cwd-only.txt").string());
    fs::current_path(before);
    EXPECT_EQ(both, "mod");
    EXPECT_FALSE(cwdOnlyFound);
    EXPECT_EQ(absolute, "cwd");
}

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWins) {
    fs::create_directories(root / "a" / "res");
    fs::create_directories(root / "b" / "res");
    writeText(root / "a" / "res" / "only-a.txt", "A");
    writeText(root / "b" / "res" / "both.txt", "B");
    writeText(root / "a" / "res" / "both.txt", "A");
    files().setSearchPaths({(root / "a").string(), (root / "b").string() + "/"});
    EXPECT_EQ(files().getStringFromFile("res/both.txt"), "A");
    EXPECT_EQ(files().getStringFromFile("res/only-a.txt"), "A");
    files().addSearchPath((root / "b").string(), true);
    EXPECT_EQ(files().getStringFromFile("res/both.txt"), "B");
    EXPECT_EQ(files().fullPathForFilename("res/none.txt"), "");
    EXPECT_FALSE(files().isFileExist("res/none.txt"));
    EXPECT_FALSE(files().isFileExist("res"));  // a directory is not a file
}

// A denser set is searched first, the sets below it next, the 1x file last; a set denser than the
// one wanted is never used, and what a file came from says its density.
TEST_F(FileUtilsTest, AFileComesFromTheDensestSetAtOrBelowTheOneWanted) {
    for (const char* folder : {"res", "res/2x", "res/3x"}) fs::create_directories(root / folder / "fonts");
    writeText(root / "res" / "fonts" / "all.txt", "1");
    writeText(root / "res" / "2x" / "fonts" / "all.txt", "2");
    writeText(root / "res" / "3x" / "fonts" / "all.txt", "3");
    writeText(root / "res" / "fonts" / "two.txt", "1");
    writeText(root / "res" / "2x" / "fonts" / "two.txt", "2");
    writeText(root / "res" / "fonts" / "one.txt", "1");
    writeText(root / "res" / "3x" / "fonts" / "three-only.txt", "3");
    files().setSearchPaths({(root / "res").string()});
    files().setDensityFolders({{2, "2x/"}, {3, "3x/"}});
    struct Case {
        int wanted;
        const char* file;
        std::string text;  // empty: not found
        int density;
    };
    const Case cases[] = {
        {1, "fonts/all.txt", "1", 1},        {2, "fonts/all.txt", "2", 2},   {3, "fonts/all.txt", "3", 3},
        {4, "fonts/all.txt", "3", 3},        {3, "fonts/two.txt", "2", 2},   {3, "fonts/one.txt", "1", 1},
        {2, "fonts/three-only.txt", "", 1},  {3, "fonts/three-only.txt", "3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.wanted));
        const unsigned version = files().searchPathsVersion();
        files().setDensity(c.wanted);
        EXPECT_NE(files().searchPathsVersion(), version);
        const eng::FileUtils::Resolved found = files().resolve(c.file);
        EXPECT_EQ(found.path.empty(), c.text.empty());
        EXPECT_EQ(files().getStringFromFile(c.file), c.text);
        if (!c.text.empty()) {
            EXPECT_EQ(found.density, c.density);
        }
    }
    // A folder searched first replaces the file at every density, though it has no 2x copy.
    fs::create_directories(root / "mod" / "fonts");
    writeText(root / "mod" / "fonts" / "two.txt", "mod");
    files().setSearchPaths({(root / "mod").string(), (root / "res").string()});
    files().setDensity(2);
    EXPECT_EQ(files().getStringFromFile("fonts/two.txt"), "mod");
    EXPECT_EQ(files().getStringFromFile("fonts/all.txt"), "2");
    const std::string absolute = (root / "res" / "2x" / "fonts" / "two.txt").string();
    EXPECT_EQ(files().resolve(absolute).path, absolute);
    EXPECT_EQ(files().resolve(absolute).density, 1);
}

TEST_F(FileUtilsTest, MissingFileReadsAsEmptyAndNotOk) {
    bool ok = true;
    EXPECT_TRUE(files().getDataFromFile((root / "missing.bin").string(), &ok).empty());
    EXPECT_FALSE(ok);
    writeText(root / "empty.bin", "");
    EXPECT_TRUE(files().getDataFromFile((root / "empty.bin").string(), &ok).empty());
    EXPECT_TRUE(ok);
}

TEST_F(FileUtilsTest, OnlyRegularFilesWithinTheLimitAreRead) {
    fs::create_directory(root / "folder");
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0644), 0);  // nobody writes: a blocking read never returns
    fs::create_symlink("/dev/zero", root / "zero");          // endless bytes
    writeText(root / "big", std::string(101, 'x'));
    const struct {
        const char* name;
        const char* why;
    } refused[] = {
        {"folder", "is a directory"},
        {"fifo", "is a FIFO"},
        {"zero", "is a device"},
        {"big", "is larger than 100 bytes"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        eng::LogBook::getInstance().clear();
        const std::string path = (root / c.name).string();
        bool ok = true;
        EXPECT_TRUE(files().getDataFromFile(path, &ok, 100).empty());
        EXPECT_FALSE(ok);
        ASSERT_EQ(eng::LogBook::getInstance().entries().size(), 1u);
        EXPECT_EQ(eng::LogBook::getInstance().entries()[0].line(),
                  "[warning] FileUtils: [" + path + "] " + c.why + ", not read");
    }
    writeText(root / "fits", std::string(100, 'x'));
    bool ok = false;
    EXPECT_EQ(files().getDataFromFile((root / "fits").string(), &ok, 100).size(), 100u);
    EXPECT_TRUE(ok);
}

TEST_F(FileUtilsTest, WriteReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    const std::string target = (root / "datasv").string();
    writeText(target, "old content");
    const std::string binary("\x00\x01\xff tail", 8);
    ASSERT_TRUE(files().writeDataToFile(bytes(binary), target));
    bool ok = false;
    EXPECT_EQ(files().getDataFromFile(target, &ok), bytes(binary));
    EXPECT_TRUE(ok);
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

TEST_F(FileUtilsTest, FailedWriteLeavesTheOldFileIntactAndSaysSo) {
    const std::string target = (root / "datasv").string();
    writeText(target, "old content");
    // Something already sits at the temporary name and cannot be opened as a file.
    fs::create_directory(target + ".tmp");
    EXPECT_FALSE(files().writeDataToFile(bytes("new content"), target));
    EXPECT_EQ(files().getStringFromFile(target), "old content");
    ASSERT_EQ(eng::LogBook::getInstance().entries().size(), 1u);
    EXPECT_EQ(eng::LogBook::getInstance().entries()[0].level, eng::LogLevel::Error);
    EXPECT_NE(eng::LogBook::getInstance().entries()[0].text.find("datasv"), std::string::npos);
}

TEST_F(FileUtilsTest, WriteIntoAMissingDirectoryFails) {
    EXPECT_FALSE(files().writeDataToFile(bytes("x"), (root / "no" / "such" / "file").string()));
    EXPECT_FALSE(fs::exists(root / "no"));
}

TEST_F(FileUtilsTest, RenameFailureRemovesTheTemporaryFile) {
    const fs::path target = root / "occupied";
    fs::create_directories(target / "inside");  // a non-empty directory cannot be renamed over
    EXPECT_FALSE(files().writeDataToFile(bytes("x"), target.string()));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

TEST_F(FileUtilsTest, WritablePathIsCreatedOnDemandAndEndsWithASlash) {
    files().setWritablePath((root / "save" / "here").string());
    const std::string path = files().getWritablePath();
    EXPECT_EQ(path, (root / "save" / "here").string() + "/");
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(FileUtilsTest, DefaultWritablePathIsTheGivenFolderUnderXdgDataHome) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    const std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", root.c_str(), 1);
    files().setDataFolderName("some-game");
    const std::string path = files().getWritablePath();
    files().setDataFolderName("");
    if (previous) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(path, (root / "some-game").string() + "/");
    EXPECT_TRUE(fs::is_directory(root / "some-game"));
}

}  // namespace
