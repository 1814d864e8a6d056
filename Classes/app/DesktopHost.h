#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/HostChannel.h"

// Stands in for the Java host when the game runs on a desktop: answers sign-in and sign-out
// after a short delay (through the same entry as the Java host), keeps a
// local leaderboard file per leaderboard in the writable directory, shows and logs rankings,
// logs adverts, and asks the application to quit on the exit advert.
class DesktopHost : public HostChannel {
public:
    static constexpr int kMaxLeaderboardEntries = 10;

    // On wall-clock time the answers come from a thread of the host's own. On game time they wait
    // for answerDue, so a headless run gets them at the same frame however fast the machine is.
    explicit DesktopHost(float signInDelaySeconds = 0.5f, bool onGameTime = false);
    ~DesktopHost() override;

    bool callStaticVoid(const HostMethod& method, int id, const char* text, int value) override;
    bool callStaticVoid(const HostMethod& method, int id) override;

    // Called on the exit advert; the desktop main sets it to stop the frame loop.
    void setQuitCallback(std::function<void()> quit) { _quit = std::move(quit); }

    // Waits until every sign-in answer already asked for has been handed over, in order.
    void waitForAnswers();
    // On game time: hands over, in order, the answers due at `now` seconds of game time.
    void answerDue(double now);

    // The scores kept for a leaderboard, best first; empty for an unknown or unsafe identifier.
    // Lines that are no score are skipped with a log line.
    static std::vector<int> readLeaderboard(const std::string& leaderboardId);
    // File of a leaderboard in the writable directory; empty when the identifier could name
    // anything but a plain file name.
    static std::string leaderboardPath(const std::string& leaderboardId);

private:
    void answerLater(int state);
    void answerLoop();
    void submitScore(const std::string& leaderboardId, int score);
    // Every mode's leaderboard for an empty identifier, else that one, on a board over the scene.
    void showRanking(const std::string& leaderboardId);

    struct DueAnswer {
        int state;
        double at;  // game time
    };

    float _delay;
    bool _onGameTime;
    std::deque<DueAnswer> _dueAnswers;  // game time only; main thread
    std::function<void()> _quit;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<int> _pending;  // sign-in states still to report, oldest first
    bool _answering = false;   // the worker is between taking a state and reporting it
    bool _stopping = false;
    std::thread _worker;       // started with the first request
};
