/*
 * Checks two things: the walk that hands a list's objects to a judge, and what the rules of each
 * mode answer when there is no game layer. The walk runs over fruits placed by the classic
 * fixture, with judges that change the list under it, misreport what they did or stop early. The
 * second part needs a process without a game, so it has a fixture of its own that resets the
 * process state, builds the rules directly and reads the captured log after each call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "classic/ClassicFixture.h"
#include "game/ArcadeModeInterface.h"
#include "game/JudgeWalk.h"
#include "game/ZenModeInterface.h"
#include "app/ProcessReset.h"
#include "eng/base/AutoreleasePool.h"
#include "support/LogSupport.h"

namespace {

// What a judge does to the list with the object it is given.
enum class Deed { KEEP, REMOVE_AND_SAY, REMOVE_SILENTLY, SAY_REMOVED_BUT_KEEP, REMOVE_FIRST_OF_LIST };

// One judge's behaviour; the name becomes the end of the test's name.
struct WalkCase {
    const char* name;
    Deed deed;
};

// The cases set apart what happens to the list and what the judge says in `removed`, since the two
// need not agree.
const WalkCase kWalkCases[] = {
    {"KeepsEveryObject", Deed::KEEP},
    {"RemovesEachAndSaysSo", Deed::REMOVE_AND_SAY},
    {"RemovesEachWithoutSayingSo", Deed::REMOVE_SILENTLY},
    {"SaysRemovedButKeepsEach", Deed::SAY_REMOVED_BUT_KEEP},
    {"RemovesAnotherObjectAheadOfIt", Deed::REMOVE_FIRST_OF_LIST},
};

// ClassicTest already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class JudgeWalkTest : public ClassicTest, public ::testing::WithParamInterface<WalkCase> {};

}  // namespace

// However a judge changes the list, every object on it is judged once, none twice, none skipped.
TEST_P(JudgeWalkTest, JudgesEveryObjectOnce) {
    const Deed deed = GetParam().deed;
    // Some judges take the objects off the list. These references keep them alive, so the
    // addresses compared at the end still stand for the same objects.
    std::vector<eng::RefPtr<FunnySprite>> placed;
    // Offsets -200, -210, -220 and -230, placed in the order in which the walk must meet them.
    for (int i = 0; i < 4; ++i) placed.emplace_back(place(FRUIT_APPLE, WARRIOR_WUSHI, -200.0f - 10 * i));
    eng::Array* list = layer->_fruitArray;
    std::vector<const FunnySprite*> judged;
    const bool walked = judgewalk::walk(layer, list, [&](FunnySprite& object, const judgewalk::Ranges&, bool& removed) {
        judged.push_back(&object);
        switch (deed) {
            case Deed::KEEP:
                break;
            case Deed::REMOVE_AND_SAY:
                removed = list->removeObject(&object);
                break;
            // The later objects move up one place and the walk is not told; stepping on by index
            // would skip the next one.
            case Deed::REMOVE_SILENTLY:
                list->removeObject(&object);
                break;
            // The object is still in its place; a walk that stayed at the same index on the
            // judge's word would meet it again.
            case Deed::SAY_REMOVED_BUT_KEEP:
                removed = true;
                break;
            // With four objects the first removes nothing, then the second removes the first, the
            // third the second and the fourth the third. `removed` is set although the judged
            // object itself stays.
            case Deed::REMOVE_FIRST_OF_LIST:
                // The first object of the list is one already judged, unless it is this one.
                if (list->objectAtIndex(0) != &object) removed = list->removeObject(list->objectAtIndex(0));
                break;
        }
        // False lets the walk go on; as no judge stops it, the walk itself returns true.
        return false;
    });
    EXPECT_TRUE(walked);
    ASSERT_EQ(judged.size(), placed.size());
    for (std::size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(judged[i], placed[i].get()) << "object " << i;
}

INSTANTIATE_TEST_SUITE_P(Judges, JudgeWalkTest, ::testing::ValuesIn(kWalkCases), 
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// The two answers have opposite senses: a judge returns true to stop, and the walk then returns
// false.
TEST_F(ClassicTest, AJudgeThatEndsTheWalkLeavesTheRestUnjudged) {
    place(FRUIT_APPLE, WARRIOR_WUSHI, -200);
    place(FRUIT_APPLE, WARRIOR_WUSHI, -210);
    int judged = 0;
    EXPECT_FALSE(judgewalk::walk(layer, layer->_fruitArray, [&](FunnySprite&, const judgewalk::Ranges&, bool&) {
        ++judged;
        return true;
    }));
    EXPECT_EQ(judged, 1);
}

// The game judges an object only against its own cat; the tutorial's bomb check against either,
// the samurai first.
TEST_F(ClassicTest, TheWalkTellsWhichRangesAnObjectMeets) {
    FunnySprite* inOwn = place(FRUIT_APPLE, WARRIOR_WUSHI, inward(WARRIOR_WUSHI, 20));
    // Out of reach of both cats, so that no range is met at all.
    FunnySprite* farAway = place(FRUIT_APPLE, WARRIOR_NIUZAI, inward(WARRIOR_NIUZAI, 300), 300);
    // Thrown at the cowboy, then moved into the samurai's range: its own range is not met, but the
    // first range met is the samurai's.
    FunnySprite* inOther = place(FRUIT_APPLE, WARRIOR_NIUZAI, 0, 0);
    inOther->getFruit()->setPosition(mouth(WARRIOR_WUSHI) + eng::Vec2(inward(WARRIOR_WUSHI, 20), 10));
    FunnySprite* inCowboys = place(FRUIT_APPLE, WARRIOR_NIUZAI, inward(WARRIOR_NIUZAI, 20));
    // The object, whether it meets its own cat's range, the first range it meets.
    using Seen = std::tuple<const FunnySprite*, bool, std::optional<WarriorIndex>>;
    std::vector<Seen> seen;
    judgewalk::walk(layer, layer->_fruitArray, [&](FunnySprite& object, const judgewalk::Ranges& ranges, bool&) {
        seen.emplace_back(&object, judgewalk::meetsOwnRange(object, ranges), judgewalk::firstRangeMet(object, ranges));
        return false;
    });
    // In the order of placing, which is also the order of the walk.
    const std::vector<Seen> expected = {{inOwn, true, WARRIOR_WUSHI},
                                        {farAway, false, std::nullopt},
                                        {inOther, false, WARRIOR_WUSHI},
                                        {inCowboys, true, WARRIOR_NIUZAI}};
    EXPECT_EQ(seen, expected);
}

namespace {

struct NoLayerCase {
    const char* name;
    GameMode mode;
};

const NoLayerCase kNoLayerCases[] = {
    {"Classic", GAME_MODE_CLASSIC},
    {"Arcade", GAME_MODE_ARCADE},
    {"Zen", GAME_MODE_ZEN},
};

// Not built on ClassicTest, whose SetUp starts a game.
class NoLayerTest : public ::testing::TestWithParam<NoLayerCase> {
protected:
    void SetUp() override { resetProcessState(); }
    void TearDown() override {
        // Objects waiting in the autorelease pool go first, before the process state is reset for
        // the next test.
        eng::AutoreleasePool::getInstance().clear();
        resetProcessState();
    }

    // Classic is the base class itself, hence the default branch. `adopt` takes over the reference
    // that comes with `new`.
    static eng::RefPtr<GameModeInterface> rulesOf(GameMode mode) {
        switch (mode) {
            case GAME_MODE_ARCADE:
                return eng::adopt<GameModeInterface>(new ArcadeModeInterface());
            case GAME_MODE_ZEN:
                return eng::adopt<GameModeInterface>(new ZenModeInterface());
            default:
                return eng::adopt<GameModeInterface>(new GameModeInterface());
        }
    }
};

}  // namespace

// Without a game layer every operation of every mode names itself in a fault and answers "stop".
TEST_P(NoLayerTest, EveryOperationLogsItsLineAndAnswersStop) {
    // The whole test rests on this: with a layer left over, the operations would do their work
    // instead of logging.
    ASSERT_EQ(GameControl::getCurLayer(), nullptr);
    eng::RefPtr<GameModeInterface> rules = rulesOf(GetParam().mode);
    // A real sprite, so that the missing layer is the only thing wrong with the calls that take
    // one.
    eng::RefPtr<FunnySprite> object(FunnySprite::create());
    bool removed = false;
    unsigned cuts = 0;
    struct Operation {
        const char* name;
        std::function<void()> call;
    };
    // The names are searched for in the log and must match its spelling letter by letter. "Stop"
    // is true from `hitBombProc`, `leaveOutFruitProc` and `checkGameStoped`, but false from
    // `isCutFruit`.
    const Operation operations[] = {
        {"layerUpdate", [&] { rules->layerUpdate(0); }},
        {"sendABatchFruits", [&] { rules->sendABatchFruits(0); }},
        {"showCounDownTime", [&] { rules->showCounDownTime(); }},
        {"hitBombProc", [&] { EXPECT_TRUE(rules->hitBombProc(object.get(), WARRIOR_WUSHI, removed)); }},
        {"isCutFruit", [&] { EXPECT_FALSE(rules->isCutFruit()); }},
        {"leaveOutFruitProc",
         [&] { EXPECT_TRUE(rules->leaveOutFruitProc(object.get(), WARRIOR_WUSHI, removed, cuts)); }},
        {"startModeContent", [&] { rules->startModeContent(); }},
        {"stopModeContent", [&] { rules->stopModeContent(); }},
        {"overModeContent", [&] { rules->overModeContent(); }},
        {"startSendFruits", [&] { rules->startSendFruits(); }},
        {"incExcitingWithTouch", [&] { rules->incExcitingWithTouch(); }},
        {"checkGameStoped", [&] { EXPECT_TRUE(rules->checkGameStoped()); }},
        {"timeModeCutDownProc", [&] { rules->timeModeCutDownProc(); }},
        {"timeModeLastProc", [&] { rules->timeModeLastProc(); }},
        {"modeReadyProc", [&] { rules->modeReadyProc(); }},
        {"modeTimerProc", [&] { rules->modeTimerProc(0); }},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        // A new capture for each operation, so that the count of one belongs to this call alone.
        LogCapture log;
        operation.call();
        ASSERT_EQ(log.faults().size(), 1u);
        EXPECT_NE(log.faults()[0].find(std::string(operation.name) + " failed, game layer is not init!"),
                  std::string::npos)
            << log.faults()[0];
    }
    // The calls that take these by reference must have left them as they were.
    EXPECT_FALSE(removed);
    EXPECT_EQ(cuts, 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, NoLayerTest, ::testing::ValuesIn(kNoLayerCases), 
                         [](const ::testing::TestParamInfo<NoLayerCase>& info) { return std::string(info.param.name); });
