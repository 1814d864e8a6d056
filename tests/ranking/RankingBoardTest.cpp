/*
 * Puts leaderboard files into the save directory, opens the ranking board from the title or from a
 * result screen, and checks what it lists and how it closes. The listed texts are read back from
 * the board's child labels and cut into sections at their titles, so the checks see what is
 * displayed. RankingBoard::getShown() is the handle on the board: a pointer while it is open, null
 * once a tap or the back key has closed it. A file has to be written before the board is opened,
 * because opening it is what brings the new content in.
 */
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "app/DesktopHost.h"
#include "support/DataTestSupport.h"
#include "support/MenuFixture.h"
#include "eng/scene/Label.h"
#include "ui/RankingBoard.h"
#include "ui/ScoreBoard.h"

namespace {

// The texts of the board as they stand on screen, top to bottom.
std::vector<std::string> textsOf(const RankingBoard* board) {
    std::vector<std::string> texts;
    for (const eng::Node* child : board->getChildren()) {
        // Children that are no labels are passed over. The order is the one in which the board
        // holds its children, and rowsUnder() relies on it to tell which rows belong to which
        // title.
        if (const auto* label = dynamic_cast<const eng::Label*>(child)) texts.push_back(label->getString());
    }
    return texts;
}

// Taken from the board's sections and not from its labels, so rowsUnder() can use it to tell a
// title from a row.
std::vector<std::string> titlesOf(const RankingBoard* board) {
    std::vector<std::string> titles;
    for (const RankingSection& section : board->getSections()) titles.push_back(section.title);
    return titles;
}

// The texts between a section's title and the next title (or the close hint).
std::vector<std::string> rowsUnder(const RankingBoard* board, const std::string& title) {
    const std::vector<std::string> texts = textsOf(board);
    const std::vector<std::string> titles = titlesOf(board);
    std::vector<std::string> rows;
    // Turns true at the wanted title and false again at the next one. From RANKING, CLASSIC, "1.
    // 57", ARCADE and "No scores yet", asking for CLASSIC collects just "1.  57". A title that is
    // not on the board gives an empty list.
    bool inside = false;
    // Written as i + 1 < size() because size() - 1 would wrap to a huge number on an empty list.
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {  // the last text is the close hint
        const bool isTitle = std::find(titles.begin(), titles.end(), texts[i]) != titles.end();
        if (isTitle) {
            inside = texts[i] == title;
        } else if (inside) {
            rows.push_back(texts[i]);
        }
    }
    return rows;
}

class RankingBoardTest : public MenuFixture {
protected:
    // Replaces the whole file of that mode. Binary mode writes the bytes unchanged, which the
    // cases with odd content need.
    void writeLeaderboard(GameMode mode, const std::string& text) const {
        const std::string id = ScoreBoard::getInstance()->getScoceJavaName(mode);
        std::ofstream(saveDir / ("leaderboard_" + id + ".txt"), std::ios::binary) << text;
    }

    // Skips the touch, so it does not depend on where the button is drawn;
    // showZenRankingOnResultScreen() taps the real button.
    static void pressRanking() { UIManagerAndMenu::getInstance()->dispatchProcForGameLayer(layer(), MAIN_MENU_TAG_RANKING); }

    static void back() {
        eng::Director::getInstance().getEventDispatcher().dispatchKey(eng::KeyCode::KEY_BACK, true);
        eng::Director::getInstance().getEventDispatcher().dispatchKey(eng::KeyCode::KEY_BACK, false);
    }

    // A zen game played to its result screen, then the ranking button tapped where it is drawn.
    void showZenRankingOnResultScreen() {
        playToResult(MAIN_MENU_TAG_PLAY_ZEN);
        tap(MAIN_MENU_TAG_RANKING);
        ASSERT_NE(RankingBoard::getShown(), nullptr);
        runSeconds(0.1);
        // Opening the board leaves records of its own; with these gone, the tests can demand that
        // nothing more is recorded.
        clearRecords();
    }
};

TEST_F(RankingBoardTest, OnTheTitleScreenEveryModeIsListedBestFirst) {
    start();
    // The modes cover one score, no file at all, and more scores than the board lists: of the
    // seven for zen, 7 and 1 drop out.
    writeLeaderboard(GAME_MODE_CLASSIC, "57\n");
    writeLeaderboard(GAME_MODE_ZEN, "12\n300\n45\n7\n88\n19\n1\n");
    pressRanking();
    runSeconds(0.1);

    const RankingBoard* board = RankingBoard::getShown();
    ASSERT_NE(board, nullptr);
    EXPECT_GE(board->getLocalZOrder(), RankingBoard::kZOrder);
    EXPECT_EQ(titlesOf(board), (std::vector<std::string>{"CLASSIC", "ARCADE", "ZEN"}));
    EXPECT_EQ(textsOf(board).front(), "RANKING");
    EXPECT_EQ(rowsUnder(board, "CLASSIC"), std::vector<std::string>{"1.  57"});
    EXPECT_EQ(rowsUnder(board, "ARCADE"), std::vector<std::string>{"No scores yet"});
    EXPECT_EQ(rowsUnder(board, "ZEN"),
              (std::vector<std::string>{"1.  300", "2.  88", "3.  45", "4.  19", "5.  12"}))
        << "the five best, highest first";
    EXPECT_EQ(gameEvents(), std::vector<std::string>{"3::0"}) << "the host still hears the request as it is";
    EXPECT_TRUE(GameControl::isInLogo());
}

TEST_F(RankingBoardTest, AfterAZenGameOnlyTheZenLeaderboardIsListed) {
    start();
    writeLeaderboard(GAME_MODE_ZEN, "40\n90\n");
    // Higher than both zen scores, yet it must not turn up, because the board follows the mode
    // just played.
    writeLeaderboard(GAME_MODE_CLASSIC, "500\n");
    showZenRankingOnResultScreen();
    const RankingBoard* board = RankingBoard::getShown();
    EXPECT_EQ(titlesOf(board), std::vector<std::string>{"ZEN"});
    const std::vector<std::string> rows = rowsUnder(board, "ZEN");
    // Further rows are allowed. The size is asserted first because rows[1] of a shorter vector
    // would be undefined.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0], "1.  90");
    EXPECT_EQ(rows[1], "2.  40");
    EXPECT_TRUE(GameControl::isGameStoped()) << "showing the board changes no game state";
}

TEST_F(RankingBoardTest, ATapClosesTheBoardAndDoesNotPressTheButtonUnderIt) {
    start();
    showZenRankingOnResultScreen();
    GameControl* resultLayer = layer();
    const eng::Vec2 replay = centreOf(MAIN_MENU_TAG_REPLAY);
    ASSERT_TRUE(shown(MAIN_MENU_TAG_REPLAY));

    // The same point is tapped twice. The first tap is used up by closing the board, the second
    // reaches the replay button, which proves that the point was on it all along.
    tapAt(replay);
    runSeconds(0.2);
    EXPECT_EQ(RankingBoard::getShown(), nullptr);
    EXPECT_EQ(layer(), resultLayer) << "the replay button under the board was pressed";
    EXPECT_TRUE(GameControl::isGameStoped());
    EXPECT_TRUE(effectsHeard().empty());

    tapAt(replay);
    runSeconds(0.2);
    EXPECT_NE(layer(), resultLayer) << "with the board gone the same tap replays";
}

TEST_F(RankingBoardTest, WhileTheBoardShowsNoFingerReachesTheGame) {
    start();
    showZenRankingOnResultScreen();
    // The touch is sent phase by phase over the return button, so the board can be checked between
    // going down and lifting. If the touch got through, the game would leave the result screen.
    touch(eng::TouchPhase::BEGAN, centreOf(MAIN_MENU_TAG_RETURN), 3);
    ASSERT_NE(RankingBoard::getShown(), nullptr) << "a finger going down does not close it";
    touch(eng::TouchPhase::MOVED, centreOf(MAIN_MENU_TAG_RETURN), 3);
    touch(eng::TouchPhase::ENDED, centreOf(MAIN_MENU_TAG_RETURN), 3);
    runSeconds(0.2);
    EXPECT_EQ(RankingBoard::getShown(), nullptr);
    EXPECT_TRUE(GameControl::isGameStoped()) << "the return button under the board was pressed";
    EXPECT_TRUE(gameEvents().empty());
}

TEST_F(RankingBoardTest, TheBackKeyClosesTheBoardBeforeItLeavesTheResultScreen) {
    start();
    showZenRankingOnResultScreen();
    back();
    runSeconds(0.2);
    EXPECT_EQ(RankingBoard::getShown(), nullptr);
    EXPECT_TRUE(GameControl::isGameStoped());
    back();
    runSeconds(0.2);
    EXPECT_TRUE(GameControl::isInLogo()) << "the next back key works as before";
}

TEST_F(RankingBoardTest, TheBackKeyOnTheTitleScreenClosesTheBoardWithoutAnExitAdvert) {
    start();
    pressRanking();
    // The ranking request is itself recorded, and the list has to be empty at the end.
    clearRecords();
    back();
    EXPECT_EQ(RankingBoard::getShown(), nullptr);
    EXPECT_TRUE(JavaInterface::getInstance()->records().empty()) << "the exit advert went out";
}

TEST_F(RankingBoardTest, AnEmptyOrBrokenLeaderboardFileShowsNoScoresWithALogLine) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> rows;
        const char* logged;
    };
    // In "half numbers" a trailing letter, a minus sign and a value too big for an int are each
    // refused, which gives the count of 3. In "some good lines" only abc is counted: the blanks
    // around 30 are accepted and the empty line is not reported. The binary text is built with its
    // length of 4, as a plain literal would end at its zero byte.
    const Case cases[] = {
        {"empty", "", {"No scores yet"}, "ranking [LEADERBOARD00002]: (none)"},
        {"no numbers", "abc\nxyz\n", {"No scores yet"}, "2 line(s) that are no score skipped"},
        {"binary", std::string("\x01\xff\x00\x7f", 4), {"No scores yet"}, "no score skipped"},
        {"half numbers", "12x\n-3\n99999999999999999999\n", {"No scores yet"}, "3 line(s) that are no score skipped"},
        {"some good lines", "12\nabc\n 30 \n\n", {"1.  30", "2.  12"}, "1 line(s) that are no score skipped"},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeLeaderboard(GAME_MODE_ARCADE, c.text);
        // A new capture for each case, so a line logged for an earlier one cannot satisfy this
        // one.
        LogCapture log;
        pressRanking();
        const RankingBoard* board = RankingBoard::getShown();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(rowsUnder(board, "ARCADE"), c.rows);
        EXPECT_TRUE(log.contains(c.logged));
        // The board must be closed before the next turn, which opens it again to read the next
        // file.
        back();
        ASSERT_EQ(RankingBoard::getShown(), nullptr);
    }
}

TEST_F(RankingBoardTest, AnUnsortedFileKeepsItsBestScoresNotItsFirstOnes) {
    start();
    // Twelve scores with 500 next to last. Sorted from the top they run 500, 11, 10 and so on down
    // to 1; with ten kept, the last is 3, while 2 and 1 fall out. Keeping the first ten lines
    // instead would lose both 500 and 11. The expected 3 depends on kMaxLeaderboardEntries and has
    // to change with it.
    writeLeaderboard(GAME_MODE_CLASSIC, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n500\n11\n");
    const std::vector<int> kept =
        DesktopHost::readLeaderboard(ScoreBoard::getInstance()->getScoceJavaName(GAME_MODE_CLASSIC));
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(DesktopHost::kMaxLeaderboardEntries));
    EXPECT_EQ(kept.front(), 500);
    EXPECT_EQ(kept.back(), 3);
}

}  // namespace
