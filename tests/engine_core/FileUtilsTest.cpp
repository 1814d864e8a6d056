/*
 * Drives the file utilities against real files in a scratch folder: how names resolve through
 * search paths and density folders, which files are refused, how a write replaces its target, and
 * where user data goes. The utilities are one shared object, so tests that change its paths or
 * density rely on the fixture to put them back. A failed read returns empty data, so the ok flag
 * or the log has to tell failure from an empty file. One test forks and a helper restores
 * environment variables, which keeps those process-wide changes from reaching later tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"

namespace {

namespace fs = std::filesystem;

// Copies by iterator, so zero bytes inside the string are kept.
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
        // Leftovers of an earlier run that ended before its TearDown would upset the tests that
        // count directory entries.
        fs::remove_all(root);
        fs::create_directories(root);
        savedPaths = files().getSearchPaths();
    }
    // The search paths return to what SetUp saw, while the density folders, density and writable
    // path go back to fixed values. A test that changes any other setting has to undo it itself.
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
    // The current folder belongs to the whole process. The results are collected first and the
    // folder is put back before any check, so the process is not left inside a directory that
    // TearDown deletes.
    const fs::path before = fs::current_path();
    fs::current_path(root / "cwd");
    files().setSearchPaths({(root / "mod").string()});
    const std::string both = files().getStringFromFile("res/both.txt");
    const bool cwdOnlyFound = files().isFileExist("res/cwd-only.txt");
    // An absolute name bypasses the search paths, so this file is readable although the same file
    // was not found by its relative name.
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
    // One path is given without a trailing slash and one with it; both forms must work.
    files().setSearchPaths({(root / "a").string(), (root / "b").string() + "/"});
    EXPECT_EQ(files().getStringFromFile("res/both.txt"), "A");
    EXPECT_EQ(files().getStringFromFile("res/only-a.txt"), "A");
    // Passing true puts the path at the front: b is now searched before a, and both.txt changes
    // from "A" to "B".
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
    // Example: two.txt wanted at 3 is missing from 3x, so the 2x copy is taken and the density
    // reported is 2, not 3. Wanted at 2, three-only.txt is not found at all, because 3x is denser
    // than asked for.
    const Case cases[] = {
        {1, "fonts/all.txt", "1", 1},        {2, "fonts/all.txt", "2", 2},   {3, "fonts/all.txt", "3", 3},
        {4, "fonts/all.txt", "3", 3},        {3, "fonts/two.txt", "2", 2},   {3, "fonts/one.txt", "1", 1},
        {2, "fonts/three-only.txt", "", 1},  {3, "fonts/three-only.txt", "3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.wanted));
        // The version has to change on each setDensity call, even when the value stays the same,
        // as in the two neighbouring cases that both want 3.
        const unsigned version = files().searchPathsVersion();
        files().setDensity(c.wanted);
        EXPECT_NE(files().searchPathsVersion(), version);
        const eng::FileUtils::Resolved found = files().resolve(c.file);
        EXPECT_EQ(found.path.empty(), c.text.empty());
        EXPECT_EQ(files().getStringFromFile(c.file), c.text);
        // The density of a file that was not found is not checked; the 1 in that row is only a
        // filler.
        if (!c.text.empty()) {
            EXPECT_EQ(found.density, c.density);
        }
    }
    // A folder searched first replaces the file at every density, though it has no 2x copy.
    fs::create_directories(root / "mod" / "fonts");
    writeText(root / "mod" / "fonts" / "two.txt", "mod");
    // The order of search paths outranks density: at density 2 the plain file in mod beats the 2x
    // copy in res. A name that mod lacks, such as all.txt, still falls through to res/2x.
    files().setSearchPaths({(root / "mod").string(), (root / "res").string()});
    files().setDensity(2);
    EXPECT_EQ(files().getStringFromFile("fonts/two.txt"), "mod");
    EXPECT_EQ(files().getStringFromFile("fonts/all.txt"), "2");
    const std::string absolute = (root / "res" / "2x" / "fonts" / "two.txt").string();
    // An absolute path comes back unchanged and counts as density 1, even though this one points
    // into the 2x folder.
    EXPECT_EQ(files().resolve(absolute).path, absolute);
    EXPECT_EQ(files().resolve(absolute).density, 1);
}

TEST_F(FileUtilsTest, MissingFileReadsAsEmptyAndNotOk) {
    // Starts as true so that the false below can only come from the call. The second read then has
    // to set it back to true, the one thing that tells an empty file from a missing one.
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
    // One byte more than the limit of 100 passed below; the file of exactly 100 bytes at the end
    // is accepted, so the limit is inclusive.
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
        // Cleared for each case, so that the single entry expected below belongs to this read.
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
    // The length is explicit because the first byte is zero and would otherwise end the string at
    // once: three raw bytes plus the five of " tail" make 8.
    const std::string binary("\x00\x01\xff tail", 8);
    ASSERT_TRUE(files().writeDataToFile(bytes(binary), target));
    bool ok = false;
    EXPECT_EQ(files().getDataFromFile(target, &ok), bytes(binary));
    EXPECT_TRUE(ok);
    // Only the target may remain in the folder, so a temporary file under any name would raise the
    // count.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

// Every write went through one fixed "datasv.tmp": a FIFO there hung the game for ever, a link
// there was written through, and two writers mixed their bytes in it.
TEST_F(FileUtilsTest, WhatSitsAtTheOldTemporaryNameIsNeverUsedNorTouched) {
    const std::string target = (root / "datasv").string();
    const std::string planted = target + ".tmp";
    writeText(root / "elsewhere", "not to be written");
    // Each case puts a different kind of entry at the target's name plus ".tmp". An ASSERT inside
    // a lambda leaves only that lambda, not the test.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(planted.c_str(), 0644), 0); }},
        {"a link", [&] { fs::create_symlink(root / "elsewhere", planted); }},
        {"a directory", [&] { fs::create_directories(fs::path(planted) / "inside"); }},
    };
    for (const auto& [what, plant] : cases) {
        SCOPED_TRACE(what);
        // Removes the link itself and not the file it points to, so "elsewhere" survives from case
        // to case.
        fs::remove_all(planted);
        writeText(target, "old content");
        plant();
        // symlink_status does not follow links, so a link replaced by a regular file would show up
        // as a changed type.
        const fs::file_type plantedType = fs::symlink_status(planted).type();
        ASSERT_TRUE(files().writeDataToFile(bytes("new content"), target));
        EXPECT_EQ(files().getStringFromFile(target), "new content");
        EXPECT_EQ(fs::symlink_status(planted).type(), plantedType);
        EXPECT_EQ(files().getStringFromFile((root / "elsewhere").string()), "not to be written");
    }
}

// The files of `dir` whose names start with `prefix`.
std::vector<std::string> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // A backward search from position 0 can only match at the very start, which makes this a
        // prefix test. An empty prefix accepts each name. Directory order is unspecified, so
        // callers expecting several names must sort them.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

// Above the file-size limit the kernel's SIGXFSZ killed the game at its first save, leaving an
// empty temporary file.
TEST_F(FileUtilsTest, AWriteAboveTheFileSizeLimitFailsLikeAnyOtherAndLeavesNoTemporary) {
    const std::string target = (root / "datasv").string();
    writeText(target, "old content");
    // The limit applies to a whole process, and an unprivileged one cannot raise its hard limit
    // again, so only a child process is restricted.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Soft and hard limit are both 4 bytes, while the text written below has 24, so the write
        // cannot complete.
        const rlimit limit{4, 4};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        eng::LogBook::getInstance().clear();
        const bool written = files().writeDataToFile(bytes("far more than four bytes"), target);
        const auto& entries = eng::LogBook::getInstance().entries();
        // The failure must give exactly one entry, at error level, that names the file.
        const bool said = entries.size() == 1 && entries[0].level == eng::LogLevel::Error &&
                          entries[0].text.find("datasv") != std::string::npos;
        // _exit ends the child without running exit handlers or flushing buffers inherited from
        // the parent, and without going on into the remaining tests. The code carries the verdict:
        // 0 for a reported failure, 1 for a claimed success, 2 for a missing or wrong log entry.
        _exit(written ? 1 : said ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this has to hold before WEXITSTATUS means
    // anything.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write claimed success, 2: no error line naming the file";
    EXPECT_EQ(files().getStringFromFile(target), "old content");
    EXPECT_EQ(filesStartingWith(root, "datasv"), std::vector<std::string>{"datasv"});
}

TEST_F(FileUtilsTest, TemporariesOfKilledWritersAreRemovedOnRequest) {
    const std::string target = (root / "datasv").string();
    writeText(target, "save");
    writeText(target + ".tmp-123-0-456", "left by a killed writer");
    writeText(root / "datasv.lock", "");
    writeText(root / "other.tmp-1", "another file's");
    // Only the name made of the full target name plus ".tmp-" goes. The lock file shares the
    // "datasv" start and the other file has a similar ending, yet both must stay.
    files().removeTemporariesOf(target);
    std::vector<std::string> left = filesStartingWith(root, "");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"datasv", "datasv.lock", "other.tmp-1"}));
}

TEST_F(FileUtilsTest, WriteIntoAMissingDirectoryFails) {
    EXPECT_FALSE(files().writeDataToFile(bytes("x"), (root / "no" / "such" / "file").string()));
    // The missing parent folders must not be created as a side effect of the failed write.
    EXPECT_FALSE(fs::exists(root / "no"));
}

TEST_F(FileUtilsTest, RenameFailureRemovesTheTemporaryFile) {
    const fs::path target = root / "occupied";
    fs::create_directories(target / "inside");  // a non-empty directory cannot be renamed over
    EXPECT_FALSE(files().writeDataToFile(bytes("x"), target.string()));
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    // The one entry left is the occupied directory itself, so the temporary file is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
    EXPECT_EQ(eng::LogBook::getInstance().entries().size(), 1u) << "one line says the write failed";
}

TEST_F(FileUtilsTest, WritablePathIsCreatedOnDemandAndEndsWithASlash) {
    files().setWritablePath((root / "save" / "here").string());
    const std::string path = files().getWritablePath();
    // The path was given without a slash; callers can append a file name to the result directly.
    EXPECT_EQ(path, (root / "save" / "here").string() + "/");
    EXPECT_TRUE(fs::is_directory(path));
}

// The environment for the length of one test; what was there before comes back after.
class Environment {
public:
    // A null value removes the variable. The old value is saved only on the first call for a name,
    // so setting it repeatedly, as the table test does, still restores what was there before the
    // test.
    void set(const char* name, const char* value) {
        if (_saved.count(name) == 0) {
            const char* before = std::getenv(name);
            _saved[name] = before ? std::optional<std::string>(before) : std::nullopt;
        }
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : _saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

private:
    // No value means the variable was not set, which differs from being set to an empty string;
    // the destructor unsets the first and writes back the second.
    std::map<std::string, std::optional<std::string>> _saved;
};

TEST_F(FileUtilsTest, DefaultWritablePathIsTheGivenFolderUnderXdgDataHome) {
    Environment environment;
    environment.set("XDG_DATA_HOME", root.c_str());
    files().setDataFolderName("some-game");
    const std::string path = files().getWritablePath();
    // Reset here, before the checks, because TearDown does not restore the folder name.
    files().setDataFolderName("");
    EXPECT_EQ(path, (root / "some-game").string() + "/");
    EXPECT_TRUE(fs::is_directory(root / "some-game"));
}

// A relative XDG_DATA_HOME put the save under the current folder; without HOME it went to the
// shared /tmp, where another user can plant or read it.
TEST_F(FileUtilsTest, TheUserDataFolderFollowsTheXdgRulesAndNeverASharedFolder) {
    const passwd* user = ::getpwuid(::geteuid());
    ASSERT_NE(user, nullptr);
    // Copied into a string at once, since the record from getpwuid may sit in static storage that
    // a later lookup overwrites.
    const std::string databaseHome = std::string(user->pw_dir) + "/.local/share/game";
    const struct {
        const char* name;
        const char* xdg;
        const char* home;
        std::string path;
        const char* source;
    } cases[] = {
        {"absolute XDG_DATA_HOME", "/data/xdg", "/home/cat", "/data/xdg/game", "XDG_DATA_HOME"},
        {"relative XDG_DATA_HOME", "data/xdg", "/home/cat", "/home/cat/.local/share/game", "HOME"},
        {"empty XDG_DATA_HOME", "", "/home/cat", "/home/cat/.local/share/game", "HOME"},
        {"no HOME", nullptr, nullptr, databaseHome, "the user database"},
        {"relative HOME", nullptr, "cat", databaseHome, "the user database"},
    };
    Environment environment;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set or removed in each round, so nothing carries over from the
        // previous case.
        environment.set("XDG_DATA_HOME", c.xdg);
        environment.set("HOME", c.home);
        const eng::DataFolder folder = eng::userDataFolder("game");
        EXPECT_EQ(folder.path, c.path);
        EXPECT_EQ(folder.source, c.source);
    }
}

}  // namespace
