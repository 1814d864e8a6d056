/*
 * Receives the game's outgoing calls and acts on them locally. The callStaticVoid with a text
 * takes the game events, the other one the advert events. Sign-in and sign-out requests go through
 * answerLater into one of two queues: one that a worker thread empties under the mutex, or a
 * game-time one that moves only when answerDue is called. Both end in hostGameCall. Scores and
 * rankings share text files with one score per line, read again on each use, so no scores are held
 * in memory between calls.
 */
#include "app/DesktopHost.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <sstream>

#include "app/HostSignIn.h"
#include "eng/app/Director.h"
#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"
#include "common/GameEnums.h"
#include "ui/RankingBoard.h"
#include "ui/ScoreBoard.h"

namespace {

// Indexed by GameMode in showRanking, so the order must follow the enum: GAME_MODE_ZEN is 2 and
// gives "ZEN".
const char* const kModeTitles[] = {"CLASSIC", "ARCADE", "ZEN"};

bool isGameEvents(const HostMethod& method) {
    // Only the method name decides; class and signature are not compared. The std::string makes
    // this a comparison of characters, not of pointers.
    return std::string(method.name) == "onPlayEvent";
}

// Leaderboard identifiers become file names: nothing but letters, digits, '-' and '_'.
bool isPlainName(const std::string& id) {
    // With no dot or slash let through, an identifier cannot lead out of the writable directory.
    if (id.empty() || id.size() > 64) return false;
    return std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

}  // namespace

DesktopHost::DesktopHost(float signInDelaySeconds, bool onGameTime)
    : _delay(std::max(0.0f, signInDelaySeconds)), _onGameTime(onGameTime) {}

DesktopHost::~DesktopHost() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the mutex, because a change between the worker's check and its sleep would be
        // missed and the join would hang.
        _stopping = true;
    }
    _wake.notify_all();
    // The worker reports what is still pending before it ends, so this waits for those calls.
    // Without any request on wall-clock time there is no thread to join.
    if (_worker.joinable()) _worker.join();
}

bool DesktopHost::callStaticVoid(const HostMethod& method, int id, const char* text, int value) {
    if (!isGameEvents(method)) return false;
    // A null text becomes an empty identifier: a ranking request then means every leaderboard,
    // while a score submission is refused.
    const std::string argument = text ? text : "";
    switch (id) {
    case GAME_EVENT_SIGN_IN:
        // hostGameCall takes state 0 as signed in and anything else as signed out.
        answerLater(0);
        break;
    case GAME_EVENT_SIGN_OUT:
        answerLater(1);
        break;
    case GAME_EVENT_SHOW_RANKING:
        showRanking(argument);
        break;
    case GAME_EVENT_SUBMIT_SCORE:
        submitScore(argument, value);
        break;
    default:
        eng::logWarning("desktop host: unknown game event %d", id);
        break;
    }
    // An unknown id still returns true, since false means that the method was not found.
    return true;
}

bool DesktopHost::callStaticVoid(const HostMethod& method, int id) {
    if (isGameEvents(method)) return false;
    eng::logDebug("desktop host: advert event %d", id);
    // Calling an empty std::function would throw, so without a callback the exit advert is only
    // logged.
    if (id == ADVERT_EVENT_EXIT && _quit) _quit();
    return true;
}

void DesktopHost::answerLater(int state) {
    if (_onGameTime) {
        // The delay is the same for each entry, so the queue stays sorted by due time as long as
        // game time does not run backwards. Asked at 12.0 with a delay of 0.5, an answer is due at
        // 12.5.
        _dueAnswers.push_back({state, eng::Director::getInstance().getTotalTime() + _delay});
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _pending.push_back(state);
        // Started while the mutex is held, so the new thread cannot look at the queue before this
        // block ends.
        if (!_worker.joinable()) _worker = std::thread([this] { answerLoop(); });
    }
    _wake.notify_all();
}

// One worker answers the requests in the order they came, so the last report is the last request.
void DesktopHost::answerLoop() {
    const auto delay = std::chrono::duration<float>(_delay);
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_pending.empty(); });
        // Woken with nothing pending means stopping; checking the queue rather than the flag lets
        // the remaining answers go out first.
        if (_pending.empty()) return;
        // Shutting down skips the wait, not the answer: the entry only queues work for the main thread.
        _wake.wait_for(lock, delay, [this] { return _stopping; });
        const int state = _pending.front();
        _pending.pop_front();
        // The queue may already be empty here although the state is not yet reported; this flag
        // keeps waitForAnswers from returning in that gap.
        _answering = true;
        // The call runs unlocked, so other threads can queue requests meanwhile.
        lock.unlock();
        hostGameCall(0, state);
        lock.lock();
        _answering = false;
        _wake.notify_all();
    }
}

void DesktopHost::answerDue(double now) {
    while (!_dueAnswers.empty() && _dueAnswers.front().at <= now) {
        const int state = _dueAnswers.front().state;
        // Removed before the call, so the queue is already consistent whatever the report sets
        // off.
        _dueAnswers.pop_front();
        hostGameCall(0, state);
    }
}

void DesktopHost::waitForAnswers() {
    std::unique_lock<std::mutex> lock(_mutex);
    // Looks only at the worker's queue; on game time that one stays empty and this returns at
    // once.
    _wake.wait(lock, [this] { return _pending.empty() && !_answering; });
}

std::string DesktopHost::leaderboardPath(const std::string& leaderboardId) {
    if (!isPlainName(leaderboardId)) return {};
    return eng::FileUtils::getInstance().getWritablePath() + "leaderboard_" + leaderboardId + ".txt";
}

std::vector<int> DesktopHost::readLeaderboard(const std::string& leaderboardId) {
    std::vector<int> scores;
    const std::string path = leaderboardPath(leaderboardId);
    if (path.empty() || !eng::FileUtils::getInstance().isFileExist(path)) return scores;
    std::istringstream in(eng::FileUtils::getInstance().getStringFromFile(path));
    std::string line;
    int skipped = 0;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        const auto last = line.find_last_not_of(" \t\r");
        int score = 0;
        const char* begin = line.data() + first;
        const char* end = line.data() + last + 1;
        const auto [stop, error] = std::from_chars(begin, end, score);
        // The whole trimmed text must be a number that fits an int: " 42\r" gives 42, while
        // "12abc" stops early and is skipped, as are negative and overflowing values.
        if (error != std::errc() || stop != end || score < 0) {
            ++skipped;
            continue;
        }
        scores.push_back(score);
    }
    if (skipped > 0) {
        eng::logWarning("desktop host: leaderboard [%s]: %d line(s) that are no score skipped", leaderboardId.c_str(),
                        skipped);
    }
    // A file edited by hand may be in any order: the best ones are kept, not the first ones.
    std::sort(scores.begin(), scores.end(), std::greater<int>());
    if (scores.size() > static_cast<std::size_t>(kMaxLeaderboardEntries)) scores.resize(kMaxLeaderboardEntries);
    return scores;
}

void DesktopHost::submitScore(const std::string& leaderboardId, int score) {
    const std::string path = leaderboardPath(leaderboardId);
    if (path.empty()) {
        eng::logWarning("desktop host: score %d refused, leaderboard id [%s] is not a plain name", score,
                        leaderboardId.c_str());
        return;
    }
    // The file is rewritten from the parsed scores, so lines that were skipped in reading
    // disappear with the next submission.
    std::vector<int> scores = readLeaderboard(leaderboardId);
    // The game submits its best score after every game; keep it once.
    if (std::find(scores.begin(), scores.end(), score) == scores.end()) scores.push_back(score);
    std::sort(scores.begin(), scores.end(), std::greater<int>());
    // With ten scores kept, a new one lower than all of them is sorted to eleventh place and
    // dropped here.
    if (scores.size() > static_cast<std::size_t>(kMaxLeaderboardEntries)) scores.resize(kMaxLeaderboardEntries);
    std::string text;
    for (int s : scores) text += std::to_string(s) + "\n";
    if (!eng::FileUtils::getInstance().writeDataToFile(std::vector<unsigned char>(text.begin(), text.end()), path)) {
        eng::logError("desktop host: leaderboard [%s] not written", leaderboardId.c_str());
    }
}

void DesktopHost::showRanking(const std::string& leaderboardId) {
    // Which leaderboards, under which title: every mode's on the title screen, else the one asked for.
    std::vector<std::pair<std::string, std::string>> boards;
    if (leaderboardId.empty()) eng::logInfo("desktop host: ranking of every leaderboard");
    for (int mode = GAME_MODE_CLASSIC; mode <= GAME_MODE_ZEN; ++mode) {
        const std::string id = ScoreBoard::getInstance()->getScoceJavaName(static_cast<GameMode>(mode));
        if (leaderboardId.empty() || id == leaderboardId) boards.emplace_back(id, kModeTitles[mode]);
    }
    // An identifier of no mode still gets its board, under its own name.
    if (boards.empty()) boards.emplace_back(leaderboardId, leaderboardId);

    std::vector<RankingSection> sections;
    for (const auto& [id, title] : boards) {
        RankingSection section{title, readLeaderboard(id)};
        std::string line;
        for (int s : section.scores) line += " " + std::to_string(s);
        eng::logInfo("desktop host: ranking [%s]:%s", id.c_str(), line.empty() ? " (none)" : line.c_str());
        sections.push_back(std::move(section));
    }
    if (!RankingBoard::showOnRunningScene(std::move(sections)))
        eng::logWarning("desktop host: no scene to show the ranking on");
}
