/*
 * Makes headless runs and judges the files they leave behind. Finished clips are measured with
 * ffprobe, and screenshots painted with different thread counts are compared byte for byte. The
 * runs share GameControl's static state, so it is set again before each of them. The last test
 * asks for clips that cannot be made and checks that the error names the reason.
 */
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameControl.h"
#include "harness/VideoPipe.h"
#include "support/HeadlessRunFixture.h"

extern char** environ;

namespace {

// What ffprobe counts in the clip's video stream: "width,height,frames".
std::string probe(const std::string& clip, const std::string& answer) {
    // With -count_frames the stream is read through and its frames are counted, rather than a
    // number taken from the file's header. The -o option sends the answer to a file, so no pipe to
    // the child is needed.
    const std::vector<std::string> args = {"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                           "-show_entries", "stream=width,height,nb_read_frames", "-of", "csv=p=0",
                                           "-o", answer, clip};
    // These pointers borrow the strings in `args`, which must outlive the spawn call. The list has
    // to end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // A failed start returns text that matches no expected answer, so the test fails and shows the
    // cause.
    if (posix_spawnp(&child, "ffprobe", nullptr, nullptr, argv.data(), environ) != 0) return "no ffprobe";
    int status = 0;
    // The answer file is complete only once the child has exited, so the wait comes before the
    // read.
    waitpid(child, &status, 0);
    std::ifstream in(answer);
    std::string line;
    std::getline(in, line);
    return line;
}

struct ClipCase {
    const char* name;
    const char* file;
    const char* expected;  // the gif keeps every second frame
};

class VideoClipTest : public HeadlessRunFixture, public ::testing::WithParamInterface<ClipCase> {
protected:
    void SetUp() override {
        useFreshSaveDir("video_runs");
        GameControl::_gameState = GAME_STATE_OUT;
        GameControl::_isRestart = true;
    }
};

// Two seconds of the title screen and the start of an arcade game, drawn in three bands.
TEST_P(VideoClipTest, EveryFrameOfTheRunIsInTheClip) {
    harness::RunOptions options = headlessOptions(3);
    options.frameSize = eng::Size(240, 400);
    options.frames = 120;
    options.mode = GAME_MODE_ARCADE;
    options.drawThreads = 3;
    options.videoPath = (saveDir / GetParam().file).string();
    run = std::make_unique<harness::HeadlessRun>(options);
    std::string error;
    ASSERT_TRUE(run->start(error)) << error;
    run->runToEnd();
    // The clip is probed only after finish reports success, so that it is measured as a finished
    // file.
    ASSERT_TRUE(run->finish(error)) << error;
    EXPECT_EQ(probe(options.videoPath, (saveDir / "probe.txt").string()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, VideoClipTest,
                         ::testing::Values(ClipCase{"mp4", "clip.mp4", "240,400,120"},
                                           ClipCase{"gif", "clip.gif", "240,400,60"}),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

std::string bytesOf(const std::filesystem::path& file) {
    // Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class BandedFrameTest : public HeadlessRunFixture {};

// A busy arcade frame at a tall screen size, painted on one thread and in five bands.
TEST_F(BandedFrameTest, BandsPaintTheSamePixelsAsOneThread) {
    useFreshSaveDir("banded_frames");
    std::string shots[2];
    const unsigned threads[2] = {1, 5};
    // Both rounds use the same settings and differ only in the thread count and the name of the
    // shot, so a difference between the pictures comes from the painting in bands.
    for (int i = 0; i < 2; ++i) {
        GameControl::_gameState = GAME_STATE_OUT;
        GameControl::_isRestart = true;
        harness::RunOptions options = headlessOptions(4);
        options.frameSize = eng::Size(360, 780);
        options.mode = GAME_MODE_ARCADE;
        options.bot = harness::BotKind::GREEDY;
        options.drawThreads = threads[i];
        const auto shot = saveDir / ("shot" + std::to_string(i) + ".png");
        options.screenshots.push_back({shot.string(), 12});
        run = std::make_unique<harness::HeadlessRun>(options);
        std::string error;
        ASSERT_TRUE(run->start(error)) << error;
        run->runToEnd();
        ASSERT_TRUE(run->finish(error)) << error;
        // The first run is gone before its `datasv` folder is removed, and the second round then
        // starts without anything the first one stored there.
        run.reset();
        shots[i] = bytesOf(shot);
        std::filesystem::remove_all(saveDir / "datasv");
    }
    // Two missing screenshots would both read as empty and compare equal, so the first is checked
    // for content.
    ASSERT_FALSE(shots[0].empty());
    // Comparing inside EXPECT_TRUE keeps the raw picture bytes out of a failure message.
    EXPECT_TRUE(shots[0] == shots[1]) << "the banded frame differs";
}

TEST(VideoPipeTest, NamesWhatIsMissing) {
    std::string error;
    EXPECT_FALSE(harness::VideoPipe::open("clip.avi", 8, 8, 60, error));
    EXPECT_NE(error.find(".mp4 or .gif"), std::string::npos) << error;

    // Copied into a string because the setenv call below can invalidate the pointer that getenv
    // returns.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    error.clear();
    EXPECT_FALSE(harness::VideoPipe::open("clip.mp4", 8, 8, 60, error));
    // Restored at once, as PATH belongs to the whole process and the clip tests look up ffprobe
    // through it.
    setenv("PATH", path.c_str(), 1);
    EXPECT_NE(error.find("ffmpeg not found"), std::string::npos) << error;
}

}  // namespace
