// ScoreBoard: the score labels; the rules and the best scores are in ScoreRules.cpp.

#include "ui/ScoreBoard.h"

#include <algorithm>
#include <cstdio>

#include "common/AssetPaths.h"
#include "eng/action/Actions.h"
#include "eng/app/Director.h"
#include "app/ScreenAdaptation.h"
#include "data/GameParams.h"
#include "common/GameStrings.h"
#include "game/GameControl.h"
#include "eng/scene/Label.h"
#include "eng/scene/Sprite.h"
#include "eng/ui/Button.h"
#include "ui/MenuButtons.h"
#include "ui/SpeciallyEffect.h"
#include "ui/TextFit.h"

namespace {

// The format must take exactly one int, which is why the value is cast. Text longer than 63
// characters would be cut off; both formats below stay well short of that.
std::string formatted(const char* format, int32_t value) {
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<int>(value));
    return text;
}

const char* const kScoreFormat = "%d";
const char* const kBestFormat = "BEST : %d";
// Points kept free above and below the new-best badge.
constexpr float kBadgeClearance = 1.0f;
// The reason a game ended: smaller than the best score, at least this far below it.
constexpr float kEndReasonScale = 0.75f;
constexpr float kEndReasonGap = 10.0f;

// Returns null for GAME_END_NONE and for a value outside the enum, and showEndReason then adds
// nothing.
const char* endReasonText(GameEndReason reason) {
    switch (reason) {
        case GAME_END_BOMB:
            return kEndReasonBomb;
        case GAME_END_LIVES:
            return kEndReasonLives;
        case GAME_END_TIME:
            return kEndReasonTime;
        case GAME_END_NONE:
            break;
    }
    return nullptr;
}

// Gives a reference into the layer, usable only while the layer lives. An unknown mode falls back
// to classic, just as bestSlot does, so a score is compared with the record of the same mode.
int32_t& modeScore(GameControl* layer, GameMode mode) {
    switch (mode) {
    case GAME_MODE_ARCADE:
        return layer->_arcadeScore;
    case GAME_MODE_ZEN:
        return layer->_zenScore;
    default:
        return layer->_classicScore;
    }
}

}  // namespace

void ScoreBoard::showScore(GameControl* layer, int32_t score) {
    // Without a label only the drawing is skipped: callers have already changed the score in the
    // layer.
    if (!layer->_scoreLable) return;
    layer->_scoreLable->setString(formatted(kScoreFormat, score));
    // Comes after the new text is set, because a score with more digits makes the label wider.
    SpeciallyEffect::placeDoubleBadge(layer);
}

void ScoreBoard::CreateScoreLable(GameControl* layer, int /*n*/) {
    eng::Director& director = eng::Director::getInstance();
    const eng::Vec2 origin = director.getVisibleOrigin();
    const eng::Size size = director.getVisibleSize();
    eng::Label* label = eng::Label::createWithBMFont(asset::kScoreFont, formatted(kScoreFormat, layer->_classicScore));
    label->setScale(kScoreScale);
    label->setPosition(origin.x + size.width / 2, origin.y + size.height * 0.85f);
    // Must be set before initScore, which draws through this pointer and would draw nothing while
    // it is null. initScore also zeroes the classic score, replacing the text the label was
    // created with.
    layer->_scoreLable = label;
    initScore(layer);
    label->setName("score");
    layer->addChild(label, textfit::kHudZOrder);
}

void ScoreBoard::initScore(GameControl* layer) {
    layer->_classicScore = 0;
    showScore(layer, layer->_classicScore);
}

void ScoreBoard::addScore(GameControl* layer, WarriorCutMode cutMode) {
    // The double event is looked up at the moment of the cut, so a cut counts double only if the
    // event is running right then.
    layer->_classicScore += classicPoints(cutMode, layer->isInSpuerEvent(SUPER_EVENT_DOUBLE));
    showScore(layer, layer->_classicScore);
}

void ScoreBoard::addArcadeScore(GameControl* layer, WarriorCutMode cutMode, int count, bool doubled) {
    // The event and the doubled flag are passed separately and can both apply, which makes the cut
    // worth four times as much.
    layer->_arcadeScore += arcadePoints(cutMode, count, layer->isInSpuerEvent(SUPER_EVENT_DOUBLE), doubled);
    showScore(layer, layer->_arcadeScore);
}

void ScoreBoard::addZenScore(GameControl* layer, WarriorCutMode cutMode, int count, bool doubled) {
    // Zen uses the arcade formula but passes false for the event, so only the doubled flag can
    // raise the points. A calm cut of three gives 3 + 2 = 5, or 10 when doubled.
    layer->_zenScore += arcadePoints(cutMode, count, false, doubled);
    showScore(layer, layer->_zenScore);
}

void ScoreBoard::deductArcadeScore(GameControl* layer, FunnySpriteType type) {
    layer->_arcadeScore = deductedArcadeScore(layer->_arcadeScore, type);
    showScore(layer, layer->_arcadeScore);
}

void ScoreBoard::createMaxScpreLabel(GameControl* layer) {
    // Starts with the classic best; updateMaxScore rewrites the text for the mode that was played.
    eng::Label* label = eng::Label::createWithBMFont(asset::kBigFont, formatted(kBestFormat, GameControl::_max_score));
    layer->_maxScoreLable = label;
    label->setName("best");
    layer->addChild(label, 1);
    // Needs _maxScoreLable to be set already. It gives the label its resting place and leaves it
    // hidden until ShowMaxScoreLable.
    HideMaxScoreLable(layer);
}

void ScoreBoard::HideMaxScoreLable(GameControl* layer) {
    eng::Label* label = layer->_maxScoreLable;
    if (!label) return;
    const eng::Vec2& origin = layer->_visibleOrigin;
    const eng::Size& size = layer->_visibleSize;
    const float spacing = ScreenAdaptation::getYWithWinScale(static_cast<float>(uMenuItemspace), layer);
    // Subtracting half the label's height puts its top edge, at scale 1, exactly one spacing below
    // the middle of the screen.
    label->setPosition(origin.x + size.width / 2,
                       origin.y + size.height / 2 - spacing - label->getContentSize().height / 2);
    label->setVisible(false);
}

void ScoreBoard::ShowMaxScoreLable(GameControl* layer) {
    eng::Label* label = layer->_maxScoreLable;
    if (!label) return;
    const float height = eng::Director::getInstance().getVisibleSize().height;
    const eng::Vec2& origin = layer->_visibleOrigin;
    const float y = origin.y + height * 0.7f;
    label->setPosition(0, y);
    // Fits the text as it stands now, so the final string has to be set before this call; a longer
    // one set later would not be fitted again.
    label->setScale(textfit::scaleToFit(label, 1.0f, layer->_visibleSize.width - 2 * textfit::kScreenMargin));
    label->setVisible(true);
    // The label slides in from x = 0 to the centre in half a second. Its height does not change on
    // the way, so anything placed by its vertical position is right even during the slide.
    label->runAction(eng::MoveTo::create(0.5f, eng::Vec2(origin.x + layer->_visibleSize.width / 2, y)));
}

// In the gap between the score and the best-score line, centred: clear of a score of any
// width, as the score only grows sideways.
void ScoreBoard::placeNewBestBadge(GameControl* layer, eng::Sprite* badge) {
    const eng::Vec2& origin = layer->_visibleOrigin;
    const eng::Size& size = layer->_visibleSize;
    // Used if there is no score label: the height at which CreateScoreLable would centre it.
    float scoreBottom = origin.y + size.height * 0.85f;
    if (const eng::Label* score = layer->_scoreLable) {
        // Uses the resting scale and not the label's current one, so a pulse that is still running
        // does not move the badge.
        scoreBottom = score->getPositionY() - score->getContentSize().height * kScoreScale / 2;
    }
    // Takes the height ShowMaxScoreLable slides to, not the label's present position, since the
    // label may still be at its hidden place.
    float bestTop = origin.y + eng::Director::getInstance().getVisibleSize().height * 0.7f;
    if (const eng::Label* best = layer->getMaxScoreLable()) {
        bestTop += best->getContentSize().height / 2;
    }
    const eng::Size picture = badge->getContentSize();
    const float gap = scoreBottom - bestTop - 2 * kBadgeClearance;
    float scale = textfit::scaleToFit(badge, 1.0f, size.width - 2 * textfit::kScreenMargin);
    // The badge shrinks until it fits between the two lines. With the score's bottom at 830 and
    // the best line's top at 723, the gap is 830 - 723 - 2 = 105, so a picture 210 high gets at
    // most 0.5. An empty picture or a gap of zero or less leaves just the width limit, which
    // avoids dividing by zero or a negative scale.
    if (picture.height > 0 && gap > 0) scale = std::min(scale, gap / picture.height);
    badge->setScale(scale);
    badge->setPosition(origin.x + size.width / 2, (scoreBottom + bestTop) / 2);
}

void ScoreBoard::showEndReason(GameControl* layer, GameEndReason reason) {
    const char* text = endReasonText(reason);
    if (!text) return;
    eng::Label* label = eng::Label::createWithBMFont(asset::kBigFont, text);
    if (!label) return;
    const eng::Vec2& origin = layer->_visibleOrigin;
    const eng::Size& size = layer->_visibleSize;
    float bestBottom = origin.y + eng::Director::getInstance().getVisibleSize().height * 0.7f;
    if (const eng::Label* best = layer->getMaxScoreLable()) {
        // The label's current scale counts here, so ShowMaxScoreLable should have fitted it before
        // this runs.
        bestBottom -= best->getContentSize().height * best->getScale() / 2;
    }
    const float scale = textfit::scaleToFit(label, kEndReasonScale, size.width - 2 * textfit::kScreenMargin);
    label->setScale(scale);
    // Midway between the best score and the replay button, wherever the layout puts that.
    const float half = label->getContentSize().height * scale / 2;
    float y = bestBottom - kEndReasonGap - half;
    if (layer->_replayButton) {
        // The lower of the two positions wins. With the best line's bottom at 680 and a half
        // height of 20, the first is 650; a button top at 500 gives a midpoint of 590, which is
        // used, while a top at 640 gives 660 and 650 stays.
        y = std::min(y, (bestBottom + worldRectOf(layer->_replayButton).getMaxY()) / 2);
    }
    label->setPosition(origin.x + size.width / 2, y);
    // Under the main layout, so the first game's sign-in guide covers it.
    layer->addChild(label, 3);
}

void ScoreBoard::updateMaxScore(GameControl* layer, GameMode mode) {
    // Runs first because it may raise the stored best, which the label below then reads. It also
    // submits to the leaderboard, so this function should be called once per finished game.
    if (recordBestScore(mode, modeScore(layer, mode))) {
        if (eng::Sprite* newHigh = eng::Sprite::create(asset::kNewBestPicture)) {
            newHigh->setName("newBest");
            placeNewBestBadge(layer, newHigh);
            layer->addChild(newHigh, 4);
        }
    }
    if (eng::Label* label = layer->getMaxScoreLable()) {
        // Rewritten even when the record stands, because the label may still show the best score
        // of another mode.
        label->setString(formatted(kBestFormat, bestScore(mode)));
    }
}
