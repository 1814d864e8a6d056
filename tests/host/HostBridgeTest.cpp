/*
 * Exercises the bridge between the game and its host application in both directions. Outgoing
 * events go through the JavaInterface singleton, which records them and passes them to the
 * installed HostChannel. Sign-in reports come back through hostGameCall(), possibly on another
 * thread, and wait until the main-thread scheduler runs before they reach the handler. DesktopHost
 * is a channel that answers requests itself, and its tests call it directly. The singleton, the
 * handler and the last reported state outlive a test, so each test has to set what it relies on
 * and remove handlers that refer to its locals.
 */
#include <filesystem>
#include <memory>
#include <thread>

#include "app/DesktopHost.h"
#include "eng/app/Director.h"
#include "app/HostSignIn.h"
#include "app/JavaInterface.h"
#include "support/DataTestSupport.h"
#include "eng/schedule/Scheduler.h"

namespace {

// Holds copies of the strings, since the pointers passed to a channel need not outlive the call.
// hasText tells which of the two overloads was used.
struct SentCall {
    std::string className, name, signature;
    int id;
    bool hasText;
    std::string text;
    int value;
};

// A host that only remembers what reached it.
class RecordingChannel : public HostChannel {
public:
    // The singleton owns the channel, so the calls are written to a vector of the fixture, where
    // the test can still read them.
    explicit RecordingChannel(std::vector<SentCall>& sent) : _sent(sent) {}
    bool callStaticVoid(const HostMethod& m, int id, const char* text, int value) override {
        // Building a std::string from a null pointer is undefined, so this relies on the caller
        // turning a missing text into an empty one.
        _sent.push_back({m.className, m.name, m.signature, id, true, text, value});
        return true;
    }
    bool callStaticVoid(const HostMethod& m, int id) override {
        _sent.push_back({m.className, m.name, m.signature, id, false, {}, 0});
        return true;
    }

private:
    std::vector<SentCall>& _sent;
};

// Runs the work queued for the main thread without letting any game time pass.
void runMainThreadWork() { eng::Director::getInstance().getScheduler()->update(0); }

class JavaInterfaceTest : public testing::Test {
protected:
    void SetUp() override {
        JavaInterface::getInstance()->clearRecords();
        JavaInterface::getInstance()->setChannel(std::make_unique<RecordingChannel>(sent));
    }
    // Removes the channel while the vector it refers to still exists.
    void TearDown() override { JavaInterface::getInstance()->setChannel(nullptr); }
    std::vector<SentCall> sent;
};

TEST_F(JavaInterfaceTest, EventsGoToTheNamedStaticMethodsAndAreRecorded) {
    JavaInterface* host = JavaInterface::getInstance();
    host->callGameEventMethod(GAME_EVENT_SUBMIT_SCORE, "LEADERBOARD00003", 57);
    host->callGameEventMethod(GAME_EVENT_SHOW_RANKING, nullptr, 0);
    host->callAdvertEventMethod(ADVERT_EVENT_PAUSE);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].className, "org/GameJavaHelper");
    EXPECT_EQ(sent[0].name, "onPlayEvent");
    EXPECT_EQ(sent[0].signature, "(ILjava/lang/String;I)V");
    EXPECT_EQ(sent[0].text, "LEADERBOARD00003");
    EXPECT_EQ(sent[0].value, 57);
    EXPECT_EQ(sent[1].text, "") << "no text is sent as an empty string";
    EXPECT_EQ(sent[2].name, "onAdEvent");
    EXPECT_EQ(sent[2].signature, "(I)V");
    EXPECT_EQ(sent[2].id, ADVERT_EVENT_PAUSE);
    const std::vector<HostCallRecord>& records = host->records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].call, "onPlayEvent");
    EXPECT_EQ(records[0].id, GAME_EVENT_SUBMIT_SCORE);
    EXPECT_TRUE(records[0].hasText);
    EXPECT_EQ(records[0].text, "LEADERBOARD00003");
    EXPECT_EQ(records[0].value, 57);
    EXPECT_EQ(records[2].call, "onAdEvent");
    EXPECT_FALSE(records[2].hasText);
}

TEST_F(JavaInterfaceTest, WithoutAHostCallsAreRecordedAndLoggedOnce) {
    JavaInterface::getInstance()->setChannel(nullptr);
    LogCapture log;
    // Both calls are kept as records, but the message about the missing host appears once, not
    // once per event.
    JavaInterface::getInstance()->callAdvertEventMethod(ADVERT_EVENT_LAUNCH);
    JavaInterface::getInstance()->callAdvertEventMethod(ADVERT_EVENT_GAME_OVER);
    EXPECT_EQ(JavaInterface::getInstance()->records().size(), 2u);
    EXPECT_EQ(log.count("no host application"), 1);
}

TEST(HostSignInTest, ReportsReachTheHandlerOnTheMainThreadOnly) {
    std::vector<bool> seen;
    std::vector<std::thread::id> threads;
    setSignStateHandler([&](bool signedIn) {
        seen.push_back(signedIn);
        threads.push_back(std::this_thread::get_id());
    });
    std::thread host([] {
        // A state of 0 means signed in and 3 means signed out. The first argument does not affect
        // the outcome here.
        hostGameCall(99, 0);
        hostGameCall(99, 3);
    });
    // Joining first guarantees that both reports have been handed over, and makes it sound to read
    // the vector from this thread.
    host.join();
    EXPECT_TRUE(seen.empty()) << "nothing may run on the host's thread";
    runMainThreadWork();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    for (std::thread::id t : threads) EXPECT_EQ(t, std::this_thread::get_id());
    // The last report wins and can still be read after the handler has run.
    EXPECT_FALSE(hostReportedSignedIn());
    // The handler captures locals by reference, so it must go before they do.
    setSignStateHandler(nullptr);
}

TEST(HostSignInTest, AReportBeforeTheMenuExistsIsKeptForIt) {
    setSignStateHandler(nullptr);
    hostGameCall(0, 0);
    // Without a handler the report is still taken from the queue, and its state is remembered.
    runMainThreadWork();
    EXPECT_TRUE(hostReportedSignedIn());
    std::vector<bool> seen;
    // Installing a handler delivers the remembered state at once, inside this call; the scheduler
    // is not run again before the check.
    setSignStateHandler([&](bool signedIn) { seen.push_back(signedIn); });
    EXPECT_EQ(seen, std::vector<bool>{true});
    setSignStateHandler(nullptr);
}

class DesktopHostTest : public testing::Test {
protected:
    // Scores are written to files, so each test starts with an empty directory of its own.
    void SetUp() override { dir = freshWritableDir(); }
    // The signature is a JNI descriptor: an int, a String and another int, returning void.
    static HostMethod play() { return {"org/GameJavaHelper", "onPlayEvent", "(ILjava/lang/String;I)V"}; }
    static HostMethod advert() { return {"org/GameJavaHelper", "onAdEvent", "(I)V"}; }
    std::string dir;
};

TEST_F(DesktopHostTest, SignInAndOutAreAnsweredFromAnotherThreadThroughTheNativeEntry) {
    std::vector<bool> seen;
    setSignStateHandler([&](bool signedIn) { seen.push_back(signedIn); });
    DesktopHost host(0.0f);
    host.callStaticVoid(play(), GAME_EVENT_SIGN_IN, "", 0);
    host.callStaticVoid(play(), GAME_EVENT_SIGN_OUT, "", 0);
    // Waits until the answers have been given. They are then only queued, which is why nothing has
    // been seen before the scheduler runs.
    host.waitForAnswers();
    EXPECT_TRUE(seen.empty());
    runMainThreadWork();
    EXPECT_EQ(seen, (std::vector<bool>{true, false})) << "answers keep the order of the requests";
    setSignStateHandler(nullptr);
}

TEST_F(DesktopHostTest, ClosingWhileAnAnswerWaitsDoesNotHang) {
    std::vector<bool> seen;
    setSignStateHandler([&](bool signedIn) { seen.push_back(signedIn); });
    {
        // The answer is due in an hour, yet closing the host must neither wait for it nor drop it:
        // the handler still gets its report afterwards.
        DesktopHost host(3600.0f);
        host.callStaticVoid(play(), GAME_EVENT_SIGN_IN, "", 0);
    }
    runMainThreadWork();
    EXPECT_EQ(seen, std::vector<bool>{true});
    setSignStateHandler(nullptr);
}

TEST_F(DesktopHostTest, SubmittedScoresAreKeptBestFirstPerLeaderboard) {
    DesktopHost host(0.0f);
    // The repeated 12 is stored once, which leaves 40, 12 and 7.
    for (int score : {12, 40, 12, 7}) host.callStaticVoid(play(), GAME_EVENT_SUBMIT_SCORE, "LEADERBOARD00002", score);
    host.callStaticVoid(play(), GAME_EVENT_SUBMIT_SCORE, "LEADERBOARD00003", 5);
    EXPECT_EQ(DesktopHost::readLeaderboard("LEADERBOARD00002"), (std::vector<int>{40, 12, 7}));
    EXPECT_EQ(DesktopHost::readLeaderboard("LEADERBOARD00003"), std::vector<int>{5});
    // Twenty better scores push out the old ones. The list runs from 119 down to 110, so it is cut
    // at ten entries and the lowest are dropped.
    for (int score = 100; score < 120; ++score) {
        host.callStaticVoid(play(), GAME_EVENT_SUBMIT_SCORE, "LEADERBOARD00002", score);
    }
    const std::vector<int> kept = DesktopHost::readLeaderboard("LEADERBOARD00002");
    ASSERT_EQ(kept.size(), static_cast<size_t>(DesktopHost::kMaxLeaderboardEntries));
    EXPECT_EQ(kept.front(), 119);
    EXPECT_EQ(kept.back(), 110);
    LogCapture log;
    host.callStaticVoid(play(), GAME_EVENT_SHOW_RANKING, "LEADERBOARD00003", 0);
    EXPECT_TRUE(log.contains("ranking [LEADERBOARD00003]: 5"));
    LogCapture all;
    // An empty id asks for the rankings of all leaderboards instead of a single one.
    host.callStaticVoid(play(), GAME_EVENT_SHOW_RANKING, "", 0);
    EXPECT_TRUE(all.contains("ranking [LEADERBOARD00003]: 5"));
    EXPECT_TRUE(all.contains("ranking [LEADERBOARD00002]: 119 118"));
}

TEST_F(DesktopHostTest, ALeaderboardIdThatIsNoPlainNameWritesNothing) {
    DesktopHost host(0.0f);
    // The id becomes part of a file name, so separators, dots and an empty id are refused.
    // leaderboardPath() signals this with an empty path.
    for (const char* id : {"../../escape", "a/b", "", "dot.name"}) {
        SCOPED_TRACE(id);
        LogCapture log;
        host.callStaticVoid(play(), GAME_EVENT_SUBMIT_SCORE, id, 9);
        EXPECT_TRUE(log.containsFault("is not a plain name"));
        EXPECT_TRUE(DesktopHost::leaderboardPath(id).empty());
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
    // Looks above the writable directory as well, since an empty directory would not reveal a file
    // written outside it.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir).parent_path().parent_path() / "escape.txt"));
}

TEST_F(DesktopHostTest, TheExitAdvertAsksTheApplicationToQuit) {
    DesktopHost host(0.0f);
    int quits = 0;
    host.setQuitCallback([&] { ++quits; });
    // Of the advert events tried here only the exit one may call back; the others must leave the
    // application running.
    for (AdvertEventId id : {ADVERT_EVENT_LAUNCH, ADVERT_EVENT_PAUSE, ADVERT_EVENT_GAME_OVER}) {
        host.callStaticVoid(advert(), id);
    }
    EXPECT_EQ(quits, 0);
    LogCapture log;
    host.callStaticVoid(advert(), ADVERT_EVENT_EXIT);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(log.contains("desktop host: advert event 5"));
}

}  // namespace
