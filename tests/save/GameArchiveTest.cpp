/*
 * Checks the saved settings from both ends: values go in through GameArchive and the file is
 * decoded again, or a prepared file is put in place and the archive reads it. The archive is a
 * singleton, so the fixture gives each test a fresh folder and then calls `readData`, which
 * replaces the values in memory with those of the file. Faults that need other rights or limits
 * are tried in a child process, which reports through its exit status. The remaining tests cover
 * the key setting, an independent codec in Python and the decoder's messages.
 */
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/DataTestSupport.h"
#include "data/GameArchive.h"
#include "data/SaveFile.h"

namespace {

// A second implementation of the save format, so an error made alike in our writer and reader does
// not go unnoticed.
const std::string kPythonCodec = testData("save/savecodec.py");

// The raw bytes as stored, still scrambled. A file that cannot be opened gives an empty buffer.
KoBuffer fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return KoBuffer(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs `body` in a child process and returns its exit status; a child killed by a signal is -1.
int exitOfChild(const std::function<int()>& body) {
    const pid_t child = fork();
    // `_exit` leaves at once, without the exit handlers and static destructors that belong to the
    // parent's test run.
    if (child == 0) _exit(body());
    int status = 0;
    // A gtest failure inside the child never reaches the parent, so the bodies return a number for
    // each thing that can go wrong.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Makes the bytes of a save file from any text, valid JSON or not, with the key in force at the
// time of the call.
KoBuffer encodedText(const std::string& text) {
    return KoData::koEncryptCompressData(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                         saveFileKey());
}

// Gives each test an empty writable folder and an archive that has read it. `savePath` is the file
// the archive uses there, `writeRaw` replaces that file behind the archive's back, and
// `decodedText` shows what the archive last wrote.
class GameArchiveTest : public testing::Test {
protected:
    void SetUp() override {
        _dir = freshWritableDir();
        // Has to follow the change of folder: it drops the values an earlier test left in the
        // singleton.
        archive()->readData();
    }
    static GameArchive* archive() { return GameArchive::getInstance(); }
    std::string savePath() const { return _dir + "datasv"; }
    void writeRaw(const KoBuffer& bytes) const {
        std::ofstream(savePath(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
    }
    // A file that does not decode fails the test here with the decoder's reason, and the caller
    // goes on with whatever text came back.
    std::string decodedText() const {
        SaveDecodeResult r = decodeSaveFile(savePath());
        EXPECT_TRUE(r.ok) << r.reason;
        return r.text;
    }
    std::string _dir;
};

// Collects standard output only. A command that fails or does not exist gives little or no output,
// which the caller notices by comparing the text.
std::string runCommand(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

TEST_F(GameArchiveTest, ValuesSurviveARestartWithTheirKinds) {
    archive()->setValueByKey("IsFirstRun", eng::Value(false));
    archive()->setValueByKey("MaxScore", eng::Value(312));
    archive()->setValueByKey("Name", eng::Value("cat"));
    archive()->setValueByKey("Ratio", eng::Value(0.1f));
    archive()->setValueByKey("Precise", eng::Value(0.3));
    archive()->setValueByKey("Small", eng::Value(static_cast<unsigned char>(9)));
    // Reading the file again stands in for a restart, since it replaces what is held in memory.
    archive()->readData();
    struct Expect {
        const char* key;
        eng::Value::Type type;
    };
    // JSON has fewer kinds than Value: the float and the double both return as DOUBLE, and the
    // byte 9 returns as INTEGER.
    for (const Expect& e : {Expect{"IsFirstRun", eng::Value::Type::BOOLEAN}, Expect{"MaxScore", eng::Value::Type::INTEGER},
                            Expect{"Name", eng::Value::Type::STRING}, Expect{"Ratio", eng::Value::Type::DOUBLE},
                            Expect{"Precise", eng::Value::Type::DOUBLE}, Expect{"Small", eng::Value::Type::INTEGER}}) {
        EXPECT_EQ(archive()->getValueByKey(e.key).getType(), e.type) << e.key;
    }
    EXPECT_FALSE(archive()->getValueByKey("IsFirstRun").asBool());
    EXPECT_EQ(archive()->getValueByKey("MaxScore").asInt(), 312);
    EXPECT_EQ(archive()->getValueByKey("Name").asString(), "cat");
    // 0.1f is not the double 0.1, so the expected value is the float widened to a double. The
    // exact comparison also shows that no digits are lost in the text.
    EXPECT_EQ(archive()->getValueByKey("Ratio").asDouble(), static_cast<double>(0.1f)) << "a float comes back widened";
    EXPECT_EQ(archive()->getValueByKey("Precise").asDouble(), 0.3);
    EXPECT_EQ(archive()->getValueByKey("Small").asInt(), 9);
}

TEST_F(GameArchiveTest, EveryChangeIsWrittenAtOnceAsStyledJson) {
    archive()->setValueByKey("SoundEnable", eng::Value(false));
    EXPECT_EQ(decodedText(), "{\n   \"SoundEnable\" : false\n}\n");
    archive()->setValueByKey("MaxZenScore", eng::Value(57));
    // The keys are written in alphabetical order, not in the order they were set: MaxZenScore
    // comes first although it was stored second.
    EXPECT_EQ(decodedText(), "{\n   \"MaxZenScore\" : 57,\n   \"SoundEnable\" : false\n}\n");
}

TEST_F(GameArchiveTest, AKeyNeverStoredIsNoneAndNeverWritten) {
    // Asking for an unknown key must not create an entry, or the next write would store it.
    EXPECT_TRUE(archive()->getValueByKey("NeverStored").isNull());
    archive()->setValueByKey("MaxScore", eng::Value(3));
    EXPECT_EQ(decodedText().find("NeverStored"), std::string::npos);
    archive()->readData();
    EXPECT_TRUE(archive()->getValueByKey("NeverStored").isNull());
}

TEST_F(GameArchiveTest, ContainersAreSkippedWithAnAssertionLine) {
    LogCapture log;
    archive()->setValueByKey("List", eng::Value(eng::ValueVector{eng::Value(1)}));
    // The second value shows that a container is left out alone: the rest of the map is still
    // written.
    archive()->setValueByKey("MaxScore", eng::Value(4));
    EXPECT_TRUE(log.containsFault("Assert failed: Invalid type!"));
    EXPECT_TRUE(log.containsFault("Classes/data/GameArchive function:writeDataToFile line:88"));
    EXPECT_EQ(decodedText(), "{\n   \"MaxScore\" : 4\n}\n");
}

TEST_F(GameArchiveTest, BadFilesLeaveEveryKeyAtItsDefault) {
    // Deeper than the JSON parser's stack limit, which it reports by throwing.
    const std::string deep = "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}";
    struct Case {
        const char* name;
        KoBuffer bytes;
        bool parseErrorLogged;
    };
    // The flag tells how far a file gets. The first two cannot be unscrambled, so the JSON parser
    // never sees them; the others unscramble and are then turned down as text. The array is valid
    // JSON but has no keys to read.
    const Case cases[] = {
        {"random bytes", KoBuffer{0x13, 0x37, 0xC0, 0xDE, 0x42, 0x00, 0x99, 0x10, 0x07}, false},
        {"three bytes", KoBuffer{1, 2, 3}, false},
        {"text that is not JSON", encodedText("this is not json"), true},
        {"JSON nested 5000 deep", encodedText(deep), true},
        {"a JSON array", encodedText("[1, 2]"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also overwrites the good save that the case before left behind.
        writeRaw(c.bytes);
        LogCapture log;
        archive()->readData();
        EXPECT_TRUE(archive()->values().empty());
        EXPECT_EQ(log.containsFault("config file analyse error:"), c.parseErrorLogged);
        // Every broken file gets a line naming it, whatever the fault.
        EXPECT_TRUE(log.containsFault("save [" + savePath() + "] ignored, settings start from their defaults"));
        // Reading leaves a broken file untouched; only the change below replaces it.
        EXPECT_EQ(fileBytes(savePath()), c.bytes) << "the old file stays until the next write";
        archive()->setValueByKey("MusicEnable", eng::Value(true));
        EXPECT_EQ(decodedText(), "{\n   \"MusicEnable\" : true\n}\n") << "only what was set since";
    }
}

// A save that cannot be read at all is never written over; a file that reads but is too big to be
// a save is a damaged save, replaced by the next change.
TEST_F(GameArchiveTest, ASaveThatIsNoRegularFileIsSkippedWithALine) {
    // `make` puts something unusual at the save's path, and `replaced` says whether the next
    // change may write over it. Opening the FIFO in the ordinary way would wait for a writer that
    // never comes, and the device never runs out of bytes, so the reader has to refuse them by
    // their type.
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        bool replaced;
    } cases[] = {
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); }, false},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false},
        {"a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); }, false},
        // Bigger than any record a save text within its bound compresses to.
        {"too large",
         [](const std::string& p) { std::ofstream(p) << std::string(KoData::maxRecordLength() + 1, 'x'); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the object of the case before; for the symbolic link this removes the link and
        // not the device it points to.
        std::filesystem::remove_all(savePath());
        c.make(savePath());
        // Looks at the link itself and does not follow it, so a link replaced by a regular file
        // would be noticed.
        const std::filesystem::file_type type = std::filesystem::symlink_status(savePath()).type();
        LogCapture log;
        archive()->readData();
        EXPECT_TRUE(archive()->values().empty());
        EXPECT_TRUE(log.containsFault("FileUtils: [" + savePath() + "]"));
        EXPECT_TRUE(log.contains(", not read"));
        EXPECT_EQ(log.containsFault("the game goes on without saving"), !c.replaced);
        archive()->setValueByKey("MaxScore", eng::Value(5));
        // What must not be replaced keeps its type after a change; the oversized file is a regular
        // one before and after, so the decode below is what tells that it was rewritten.
        EXPECT_EQ(std::filesystem::symlink_status(savePath()).type(), c.replaced ? std::filesystem::file_type::regular : type);
        EXPECT_EQ(decodeSaveFile(savePath()).ok, c.replaced);
    }
}

// The fixture's folder made another user's, and the body run in a child process as that user:
// root may read anything, so only another user meets a permission. Without root the test runs as
// it is, in a folder of its own.
int exitAsAnotherUser(const std::string& dir, const std::function<int()>& body) {
    constexpr uid_t kNobody = 65534;
    const bool root = geteuid() == 0;
    // Changes the owner of the folder only; files already in it keep theirs.
    if (root && chown(dir.c_str(), kNobody, kNobody) != 0) return -1;
    return exitOfChild([&] {
        // The group has to go first, because a process that has given up root may no longer change
        // it. The status 100 lies outside the numbers the bodies return, so a failed switch is not
        // mistaken for a failed check.
        if (root && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return 100;
        return body();
    });
}

// A save of mode 000 was said to be "missing or empty", and the first change wrote a new one over it.
TEST_F(GameArchiveTest, ASaveThatCannotBeReadIsNeverReplaced) {
    archive()->setValuesByKey({{"MaxScore", eng::Value(312)}, {"MaxZenScore", eng::Value(57)}});
    const KoBuffer before = fileBytes(savePath());
    ASSERT_EQ(chmod(savePath().c_str(), 0), 0);
    const int status = exitAsAnotherUser(_dir, [&] {
        LogCapture log;
        archive()->readData();
        if (!log.containsFault("save [" + savePath() + "] cannot be read (permission denied)")) return 1;
        if (!log.containsFault("the game goes on without saving")) return 2;
        archive()->setValueByKey("MaxScore", eng::Value(400));
        // Not being able to save must not cost the running game its value: the new score is still
        // held in memory.
        if (archive()->getValueByKey("MaxScore").asInt() != 400) return 3;
        return archive()->notSavedReason().empty() ? 4 : 0;
    });
    EXPECT_EQ(status, 0) << "1: no reason named, 2: not said that nothing is saved, 3: the game lost the value, "
                            "4: the archive claims to save";
    // Readable again, so that the parent can compare the bytes when it does not run as root.
    ASSERT_EQ(chmod(savePath().c_str(), 0644), 0);
    EXPECT_EQ(fileBytes(savePath()), before);
}

// A read-only save folder stopped the game at start; another user's folder could be planted.
TEST_F(GameArchiveTest, AFolderThatCannotTakeTheSaveMeansPlayingWithoutSaving) {
    const bool root = geteuid() == 0;
    const std::string readOnly = _dir + "read-only/";
    std::filesystem::create_directories(readOnly);
    ASSERT_EQ(chmod(readOnly.c_str(), 0555), 0);
    // Root's child plays as another user, to whom a folder root made belongs to someone else.
    const std::string others = root ? _dir + "others/" : "/";
    std::filesystem::create_directories(others);
    if (root) {
        // The child must own this folder, or it would be refused for its owner and the missing
        // write permission would go untested.
        ASSERT_EQ(chown(readOnly.c_str(), 65534, 65534), 0);
    }
    const int status = exitAsAnotherUser(_dir, [&] {
        const std::pair<std::string, std::string> cases[] = {{readOnly, "is not writable"},
                                                             {others, "belongs to another user"}};
        for (int i = 0; i < 2; ++i) {
            const auto& [folder, why] = cases[i];
            // Changes the path in the child's copy of the process only; the parent keeps the
            // fixture's folder.
            eng::FileUtils::getInstance().setWritablePath(folder);
            LogCapture log;
            archive()->readData();
            archive()->setValueByKey("MaxScore", eng::Value(5));
            if (!log.containsFault("save folder [" + folder + "] " + why + ": the game goes on without saving")) {
                // The index becomes the exit status: 1 or 2 for a missing message, 11 or 12 for a
                // file that was written after all.
                return 1 + i;
            }
            if (std::filesystem::exists(folder + "datasv")) return 11 + i;
        }
        return 0;
    });
    EXPECT_EQ(status, 0) << "failed: 1 the read-only folder, 2 another user's (11, 12: a save was written there)";
}

TEST_F(GameArchiveTest, AMissingFileIsAnEmptyArchive) {
    archive()->setValueByKey("MaxScore", eng::Value(1));
    std::filesystem::remove(savePath());
    LogCapture log;
    // With no file there, the read has to clear the value set above and not leave it standing.
    archive()->readData();
    EXPECT_TRUE(archive()->values().empty());
    EXPECT_TRUE(log.faults().empty()) << "a first launch is not a fault";
}

TEST_F(GameArchiveTest, AFailedWriteKeepsTheOldFileAndSaysSo) {
    archive()->setValueByKey("MaxScore", eng::Value(10));
    const std::string before = decodedText();
    // A file-size limit below the new save's size.
    const int status = exitOfChild([&] {
        // No file may grow beyond 16 bytes. The system answers a longer write with SIGXFSZ, which
        // kills a process that does not ignore or handle it, and `exitOfChild` would then return
        // -1. The limit is set in the child, so the parent can still write.
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        LogCapture log;
        archive()->setValueByKey("MaxScore", eng::Value(11));
        // `setValueByKey` has already tried to write once; this second attempt is made for its
        // return value.
        if (archive()->writeDataToFile()) return 1;
        return log.containsFault("save not written, [" + savePath() + "] kept as it was") ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << "1: the write claimed success, 2: no line said so, -1: killed";
    EXPECT_EQ(decodedText(), before);
    // Counts the folder's entries: a third one would be a temporary file left behind by the failed
    // write.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(_dir), std::filesystem::directory_iterator()), 2)
        << "the save and its lock file only";
}

// Another copy of the game wrote since this one read the file: its newer values stay.
TEST_F(GameArchiveTest, AWriteKeepsWhatAnotherCopyStoredSince) {
    archive()->setValuesByKey({{"MaxScore", eng::Value(100)}, {"SoundEnable", eng::Value(true)}});
    // Written past the archive, which still holds MaxScore 100 and SoundEnable true from its own
    // last write.
    writeRaw(encodedText("{\"MaxScore\": 500, \"SoundEnable\": false, \"LeaderboardZen\": \"THEIRS\"}"));
    // 300 beats the archive's own 100 but not the 500 now in the file, so 500 stays. SoundEnable
    // was not changed here since the last write, so the file's false stays too.
    archive()->setValueByKey("MaxScore", eng::Value(300));
    archive()->setValueByKey("MusicEnable", eng::Value(false));
    EXPECT_EQ(decodedText(), "{\n   \"LeaderboardZen\" : \"THEIRS\",\n   \"MaxScore\" : 500,\n"
                             "   \"MusicEnable\" : false,\n   \"SoundEnable\" : false\n}\n")
        << "their higher best score and their later setting win over our older ones";
    // Now the setting is changed here after the other copy's write, so this value counts. The 700
    // below wins because it is above 500.
    archive()->setValueByKey("SoundEnable", eng::Value(true));
    archive()->setValueByKey("MaxScore", eng::Value(700));
    EXPECT_NE(decodedText().find("\"SoundEnable\" : true"), std::string::npos) << "our later setting wins";
    EXPECT_NE(decodedText().find("\"MaxScore\" : 700"), std::string::npos) << "our higher best score wins";
}

// Such a save used to be written, then refused at the next start with every setting lost.
TEST_F(GameArchiveTest, ASaveTheReaderWouldRefuseIsNotWritten) {
    archive()->setValueByKey("MaxScore", eng::Value(10));
    const KoBuffer before = fileBytes(savePath());
    LogCapture log;
    // The name alone is as long as the whole text may be, so the braces, the key and the other
    // entry push the text over the bound.
    archive()->setValueByKey("Name", eng::Value(std::string(KoData::kMaxUncompressedLength, 'n')));
    EXPECT_TRUE(log.containsFault("save not written (the save text is above 1 MiB, more than a save may hold), [" +
                             savePath() + "] kept as it was"));
    EXPECT_EQ(fileBytes(savePath()), before);
}

TEST_F(GameArchiveTest, ManyValuesAreStoredWithOneWrite) {
    eng::ValueMap values;
    // Stored one by one, these would rewrite the whole file 20000 times, since each single change
    // is written at once.
    for (int i = 0; i < 20000; ++i) values["Key" + std::to_string(i)] = eng::Value(i);
    EXPECT_TRUE(archive()->setValuesByKey(values));
    archive()->readData();
    EXPECT_EQ(archive()->values().size(), 20000u);
    EXPECT_EQ(archive()->getValueByKey("Key19999").asInt(), 19999);
}

TEST_F(GameArchiveTest, ReadsASaveWrittenByTheIndependentEncoder) {
    // Put in place after the fixture's first read, so the archive has to read again to see it.
    std::filesystem::copy_file(testData("save/python_written.datasv"), savePath());
    archive()->readData();
    EXPECT_FALSE(archive()->getValueByKey("IsFirstRun").asBool());
    EXPECT_EQ(archive()->getValueByKey("MaxScore").asInt(), 312);
    EXPECT_EQ(archive()->getValueByKey("MaxArcScore").asInt(), 0);
    EXPECT_EQ(archive()->getValueByKey("MaxZenScore").asInt(), 57);
    EXPECT_TRUE(archive()->getValueByKey("MusicEnable").asBool());
    EXPECT_FALSE(archive()->getValueByKey("SoundEnable").asBool());
    // 0.75 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(archive()->getValueByKey("Volume").asDouble(), 0.75);
    EXPECT_EQ(archive()->getValueByKey("LeaderboardZen").asString(), "ZENBOARD00000042");
}

TEST_F(GameArchiveTest, TheIndependentDecoderReadsOurSave) {
    archive()->setValueByKey("IsFirstRun", eng::Value(false));
    archive()->setValueByKey("MaxArcScore", eng::Value(1234567));
    // The label holds a character outside ASCII, two bytes in UTF-8, so the comparison also covers
    // how such text is written.
    archive()->setValueByKey("Label", eng::Value("f\xC3\xBC\x6E"));
    const std::string ours = decodedText();
    // Needs python3 on the path; without it the output is empty and the comparison fails.
    const std::string theirs = runCommand("python3 '" + kPythonCodec + "' decode '" + savePath() + "'");
    EXPECT_EQ(theirs, ours);
    EXPECT_NE(theirs.find("\"MaxArcScore\" : 1234567"), std::string::npos);
}

// The save-key setting for the length of one test; what was there before comes back after.
class SaveKeySetting {
public:
    explicit SaveKeySetting(const char* value) {
        // Copied into a string before `setenv`, which may invalidate the pointer that `getenv`
        // returned.
        if (const char* before = std::getenv(kSaveKeySetting)) _before = before;
        setenv(kSaveKeySetting, value, 1);
    }
    ~SaveKeySetting() {
        if (_before) {
            setenv(kSaveKeySetting, _before->c_str(), 1);
        } else {
            // A setting that was absent is removed again. Putting back an empty text would not be
            // the same, since an empty text is itself an unusable key.
            unsetenv(kSaveKeySetting);
        }
    }
    SaveKeySetting(const SaveKeySetting&) = delete;
    SaveKeySetting& operator=(const SaveKeySetting&) = delete;

private:
    std::optional<std::string> _before;
};

TEST(SaveKeyTest, TheSettingMustBeOneWhole32BitNumber) {
    struct Case {
        const char* text;
        std::optional<uint32_t> key;
    };
    // The first two are one number in both notations. A leading zero does not mean octal, so 010
    // is 10 and not 8. 4294967296 is 2 to the power of 32, one more than fits. Signs, spaces,
    // trailing letters and a bare or doubled prefix are refused and not read in part.
    const Case cases[] = {
        {"1265585516", 0x4B6F4D6Cu}, {"0x4B6F4D6C", 0x4B6F4D6Cu}, {"0Xffffffff", 0xFFFFFFFFu},
        {"010", 10u},                {"0", 0u},                   {"4294967296", std::nullopt},
        {"0x100000000", std::nullopt}, {"-1", std::nullopt},      {" 12", std::nullopt},
        {"12ab", std::nullopt},      {"0x", std::nullopt},        {"0x0x5", std::nullopt},
        {"", std::nullopt},          {"secret", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseSaveKey(c.text), c.key) << "[" << c.text << "]";
    }
    // A null pointer is what `getenv` returns for a variable that is not set.
    EXPECT_EQ(parseSaveKey(nullptr), std::nullopt);
}

TEST_F(GameArchiveTest, ASaveKeySettingScramblesTheFileWithItsOwnKey) {
    const uint32_t own = 0x12345678u;
    {
        // Lives until the closing brace. The read after it therefore uses the key that was in
        // force before and meets a file it cannot unscramble.
        SaveKeySetting key("0x12345678");
        archive()->setValueByKey("MaxScore", eng::Value(77));
        const KoBuffer bytes = fileBytes(savePath());
        // Unscrambles with the number itself and not through `saveFileKey`, so the test does not
        // depend on how the setting is parsed.
        const KoBuffer text = KoData::koDecryptUncompressData(bytes.data(), bytes.size(), own);
        EXPECT_NE(std::string(text.begin(), text.end()).find("\"MaxScore\" : 77"), std::string::npos);
        // The wrong key gives an empty result and not garbage, which is how the reader can tell.
        EXPECT_TRUE(KoData::koDecryptUncompressData(bytes.data(), bytes.size(), KoData::kDefaultSaveKey).empty());
        archive()->readData();
        EXPECT_EQ(archive()->getValueByKey("MaxScore").asInt(), 77);
    }
    LogCapture log;
    archive()->readData();
    EXPECT_TRUE(archive()->values().empty()) << "a file scrambled with another key reads as no save";
    EXPECT_TRUE(log.containsFault("save [" + savePath() + "] ignored, settings start from their defaults: "
                             "not a save of this game, or written with another key ("));
}

TEST_F(GameArchiveTest, AnUnusableSaveKeySettingFallsBackToTheBuiltInKeyAndSaysSo) {
    SaveKeySetting key("secret");
    LogCapture log;
    // The key is worked out while the log is captured, so the line about the setting is caught
    // below.
    EXPECT_EQ(saveFileKey(), KoData::kDefaultSaveKey);
    EXPECT_TRUE(log.containsFault("MELONADE_SAVE_KEY is not a 32-bit number"));
    archive()->setValueByKey("MaxZenScore", eng::Value(5));
    const KoBuffer bytes = fileBytes(savePath());
    // Asks for the built-in key by name, so the file is shown to be readable again once the bad
    // setting is gone.
    EXPECT_FALSE(KoData::koDecryptUncompressData(bytes.data(), bytes.size(), KoData::kDefaultSaveKey).empty());
}

TEST(SaveFileTest, DumpGivesTheTextOrOneLineWhy) {
    const SaveDecodeResult good = decodeSaveFile(testData("save/python_written.datasv"));
    ASSERT_TRUE(good.ok) << good.reason;
    // The Python encoder puts no space before the colon, unlike our own writer, so the text is
    // returned as it was stored and not formatted anew.
    EXPECT_NE(good.text.find("\"MaxScore\": 312"), std::string::npos);

    const SaveDecodeResult missing = decodeSaveFile(testData("save/none_here.datasv"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.reason, "the file is missing or empty");

    const KoBuffer tooShort{9, 9};
    const SaveDecodeResult broken = decodeSaveBytes(tooShort);
    EXPECT_FALSE(broken.ok);
    EXPECT_NE(broken.reason.find("shorter than"), std::string::npos);
    // The reason is meant for one line of output, so it must not contain a line break.
    EXPECT_EQ(broken.reason.find('\n'), std::string::npos);
}

}  // namespace
