#pragma once

#include <string>
#include <vector>

#include "eng/scene/Scene.h"

// One leaderboard as the board lists it.
struct RankingSection {
    std::string title;        // "CLASSIC", ...
    std::vector<int> scores;  // best first; only the first kShownScores are listed
};

// A modal leaderboard panel over the whole running scene. While it shows it takes every touch and
// key: a tap anywhere or the back key closes it, and neither reaches what lies underneath.
class RankingBoard : public eng::LayerColor {
public:
    static constexpr int kShownScores = 5;
    static constexpr int kZOrder = 10000;
    static const char* const kNoScoresText;  // "No scores yet"

    static RankingBoard* create(std::vector<RankingSection> sections);
    // Shows a board on the running scene in place of one already there; null without a scene.
    static RankingBoard* showOnRunningScene(std::vector<RankingSection> sections);
    // The board showing on the running scene, or null.
    static RankingBoard* getShown();

    ~RankingBoard() override;
    bool initWithSections(std::vector<RankingSection> sections);
    // Takes the board off the scene; its listeners go with it.
    void close();

    const std::vector<RankingSection>& getSections() const { return _sections; }
    // The text of a score row: "1.  312".
    static std::string rowText(int place, int score);

private:
    RankingBoard() = default;
    void buildPanel();
    void listenToInput();

    std::vector<RankingSection> _sections;
};
