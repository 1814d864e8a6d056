#pragma once

#include <cstdint>
#include <string>

#include "eng/base/Ref.h"
#include "common/GameEnums.h"

class GameControl;
namespace eng {
class Sprite;
}

// The score of the game in progress on screen, the scoring rule of each mode, and the best score
// of each mode at the end of a game (stored, shown, submitted to the mode's leaderboard).
// The scores themselves live in the game layer.
class ScoreBoard : public eng::Ref {
public:
    static ScoreBoard* getInstance();
    static ScoreBoard* create();
    bool init() { return true; }

    void CreateScoreLable(GameControl* layer, int n);
    void initScore(GameControl* layer);
    void addScore(GameControl* layer, WarriorCutMode cutMode);
    void addArcadeScore(GameControl* layer, WarriorCutMode cutMode, int count, bool doubled);
    void addZenScore(GameControl* layer, WarriorCutMode cutMode, int count, bool doubled);
    void deductArcadeScore(GameControl* layer, FunnySpriteType type);
    int32_t getScore(GameControl* layer) const;

    void createMaxScpreLabel(GameControl* layer);
    void HideMaxScoreLable(GameControl* layer);
    void ShowMaxScoreLable(GameControl* layer);
    void updateMaxScore(GameControl* layer, GameMode mode);
    // Under the best-score line of the result: why the game ended (nothing for GAME_END_NONE).
    void showEndReason(GameControl* layer, GameEndReason reason);

    // The leaderboard identifier of a mode (a classic one for anything unknown).
    std::string getScoceJavaName(GameMode mode) const;
    // Replaces a leaderboard identifier; an empty or overlong one is refused with a log line.
    static bool setScoceJavaName(GameMode mode, const std::string& identifier);
    // Takes identifiers stored in the save archive under "LeaderboardClassic",
    // "LeaderboardArcade" and "LeaderboardZen" (strings), where present.
    static void loadScoceJavaNames();

    // The rules, without a layer.
    static int32_t classicPoints(WarriorCutMode cutMode, bool doubleEvent);
    static int32_t arcadePoints(WarriorCutMode cutMode, int count, bool doubleEvent, bool doubled);
    static int32_t deductedArcadeScore(int32_t score, FunnySpriteType type);
    // The stored best score of a mode (classic for anything unknown).
    static int32_t bestScore(GameMode mode);
    // Stores a better score as the mode's best (static and archive) and submits the best score;
    // returns whether the score beat the best.
    static bool recordBestScore(GameMode mode, int32_t score);

    static constexpr std::size_t kMaxIdentifierLength = 64;
    // The score label's resting scale, and the most the double-score pulse blows it up to.
    static constexpr float kScoreScale = 0.8f;
    static constexpr float kScorePulseScale = 1.2f;
    // Puts the new-best badge between the score and the best-score line, clear of both.
    static void placeNewBestBadge(GameControl* layer, eng::Sprite* badge);
    static std::string _javaScoceNameArr[3];

private:
    ScoreBoard() = default;
    void showScore(GameControl* layer, int32_t score);

    static ScoreBoard* _instance;
};
