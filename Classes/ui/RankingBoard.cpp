/*
 * Builds a dimmed layer the size of the window, with a panel of score sections in the middle, and
 * takes it down on a touch or the back key. showOnRunningScene closes a board that is already up,
 * has create build the new one, and adds it to the running scene. During creation initWithSections
 * must store the sections before buildPanel reads them, and the listeners are attached last. No
 * static pointer to the board is kept: getShown finds it by its node name, so the scene itself
 * records whether one is showing. The panel's height is worked out before the rows are placed, so
 * both calculations must use the same line heights and gaps.
 */
#include "ui/RankingBoard.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "common/AssetPaths.h"
#include "eng/app/Director.h"
#include "eng/input/EventDispatcher.h"
#include "eng/scene/DrawNode.h"
#include "eng/scene/Label.h"

namespace {

// Serves as the lookup key too: initWithSections gives it to the node and getShown searches for
// it.
const char* const kBoardName = "RankingBoard";
// The title in the big font; the rest in the small one at its own size, so that every capital
// stands at least 18 points high.
const char* const kTitleText = "RANKING";
const char* const kCloseHint = "Tap to close";

// The fonts' line heights in points at scale 1.
constexpr float kTitleLine = 46.0f;
constexpr float kFontLine = 36.0f;
constexpr float kTitleScale = 0.85f;
constexpr float kSectionScale = 1.0f;
constexpr float kRowScale = 1.0f;
constexpr float kHintScale = 1.0f;

// The width on a roomy screen. buildPanel narrows it when the visible width leaves less than this
// between the two screen margins.
constexpr float kPanelWidth = 360.0f;
constexpr float kScreenMargin = 20.0f;
constexpr float kPadding = 22.0f;
constexpr float kSectionGap = 14.0f;
// The step from one score row to the next, tighter than the font's own line of 36. sectionHeight
// and buildPanel both use it and must go on doing so.
constexpr float kRowLine = 30.0f;
constexpr float kCornerRadius = 18.0f;
// Six steps give seven points on each corner, so the outline has 28 points.
constexpr unsigned kCornerSegments = 6;
constexpr float kBorderWidth = 4.0f;

// Dark enough that the headings behind the panel fall back instead of crossing its edge.
const eng::Color4B kDim(0, 0, 0, 205);
const eng::Color4F kPanelFill(0.22f, 0.13f, 0.07f, 1.0f);
const eng::Color4F kPanelBorder(1.0f, 0.86f, 0.58f, 1.0f);
const eng::Color4F kDivider(1.0f, 0.86f, 0.58f, 0.45f);
const eng::Color3B kTitleColor(255, 210, 70);
const eng::Color3B kRowColor(255, 255, 255);
const eng::Color3B kBestRowColor(255, 232, 150);
const eng::Color3B kEmptyColor(190, 180, 170);
const eng::Color3B kHintColor(225, 205, 170);

// The mode names get the colour of their title-screen buttons; any other title the neutral one.
eng::Color3B sectionColor(const std::string& title) {
    // The comparison is exact, capitals included: "Classic" would get the neutral colour.
    if (title == "CLASSIC") return {130, 225, 95};
    if (title == "ARCADE") return {255, 165, 60};
    if (title == "ZEN") return {90, 215, 215};
    return kTitleColor;
}

// Lists the outline counterclockwise, starting at the right end of the top right corner. The
// straight sides need no points of their own, since they join the last point of one corner to the
// first of the next. The radius must not exceed half the shorter side, or the corners would
// overlap.
std::vector<eng::Vec2> roundedRect(const eng::Rect& box, float radius) {
    const float minX = box.origin.x, minY = box.origin.y;
    const float maxX = minX + box.size.width, maxY = minY + box.size.height;
    // The order matters: corner n is swept from n to n + 1 quarter turns, so the centres must run
    // top right, top left, bottom left, bottom right.
    const eng::Vec2 centres[4] = {{maxX - radius, maxY - radius},
                                  {minX + radius, maxY - radius},
                                  {minX + radius, minY + radius},
                                  {maxX - radius, minY + radius}};
    constexpr float kQuarter = 1.57079633f;
    std::vector<eng::Vec2> points;
    for (int corner = 0; corner < 4; ++corner) {
        for (unsigned step = 0; step <= kCornerSegments; ++step) {
            // For corner 1 and step 3 this is 1.5 quarter turns, or 135 degrees, which points up
            // and left from the top left centre. The cast of step avoids integer division, which
            // would make 3 / 6 zero.
            const float angle = kQuarter * (static_cast<float>(corner) + static_cast<float>(step) / kCornerSegments);
            points.push_back(centres[corner] + eng::Vec2(std::cos(angle), std::sin(angle)) * radius);
        }
    }
    return points;
}

eng::Label* makeLabel(const std::string& text, float scale, const eng::Color3B& color,
                      const char* font = asset::kTextFont) {
    eng::Label* label = eng::Label::createWithBMFont(font, text);
    label->setScale(scale);
    label->setColor(color);
    // Cascading hands the label's colour and opacity down to its child nodes.
    label->setCascadeColorEnabled(true);
    label->setCascadeOpacityEnabled(true);
    return label;
}

float sectionHeight(const RankingSection& section) {
    // An empty section still takes one row, for kNoScoresText, and a long one stops at
    // kShownScores. No scores give 36 + 30 = 66 points, three give 36 + 90 = 126, and eight count
    // as five and give 186.
    const std::size_t rows = std::clamp<std::size_t>(section.scores.size(), 1, RankingBoard::kShownScores);
    return kFontLine * kSectionScale + kRowLine * static_cast<float>(rows);
}

}  // namespace

const char* const RankingBoard::kNoScoresText = "No scores yet";

RankingBoard* RankingBoard::create(std::vector<RankingSection> sections) {
    // The board is deleted by hand if its setup fails; after that autorelease takes over the
    // creating reference. A caller that wants to keep the board must add it to a parent or retain
    // it.
    auto* board = new RankingBoard();
    if (!board->initWithSections(std::move(sections))) {
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}

RankingBoard* RankingBoard::showOnRunningScene(std::vector<RankingSection> sections) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return nullptr;
    // The old board goes first, because both carry the same name and getShown could otherwise find
    // the wrong one. Without a running scene the function has already returned and nothing is
    // closed.
    if (RankingBoard* old = getShown()) old->close();
    RankingBoard* board = create(std::move(sections));
    if (board) scene->addChild(board, kZOrder);
    return board;
}

RankingBoard* RankingBoard::getShown() {
    const eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    return scene ? dynamic_cast<RankingBoard*>(scene->getChildByName(kBoardName)) : nullptr;
}

RankingBoard::~RankingBoard() {
    // A board dropped without a cleanup must not leave listeners that point at it.
    eng::Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
}

bool RankingBoard::initWithSections(std::vector<RankingSection> sections) {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    // The dimming covers the full window, while buildPanel centres the panel in the visible area,
    // which can be smaller and offset.
    if (!initWithColor(kDim, win.width, win.height)) return false;
    setName(kBoardName);
    _sections = std::move(sections);
    buildPanel();
    listenToInput();
    return true;
}

std::string RankingBoard::rowText(int place, int score) {
    return std::to_string(place) + ".  " + std::to_string(score);
}

void RankingBoard::close() {
    // The caller may be one of the board's own listeners; keep the board alive until it returns.
    eng::RefPtr<RankingBoard> keep(this);
    removeFromParent();
}

void RankingBoard::buildPanel() {
    const eng::Director& director = eng::Director::getInstance();
    const eng::Size visible = director.getVisibleSize();
    const eng::Vec2 origin = director.getVisibleOrigin();

    // Must add up the same amounts that the layout below takes off top. The title, one gap and the
    // hint make 39.1 + 14 + 36 = 89.1; three full sections add 3 * (186 + 14) = 600, and the two
    // paddings bring the panel to 733.1 points.
    float contentHeight = kTitleLine * kTitleScale + kSectionGap + kFontLine * kHintScale;
    for (const RankingSection& section : _sections) contentHeight += sectionHeight(section) + kSectionGap;
    // A visible width of 320 gives 320 - 40 = 280; from 400 upwards the panel keeps its full 360.
    const float width = std::min(kPanelWidth, visible.width - 2 * kScreenMargin);
    const float height = std::min(contentHeight + 2 * kPadding, visible.height - 2 * kScreenMargin);
    const float centreX = origin.x + visible.width / 2;
    const eng::Rect box(centreX - width / 2, origin.y + (visible.height - height) / 2, width, height);

    eng::DrawNode* panel = eng::DrawNode::create();
    panel->drawPolygon(roundedRect(box, kCornerRadius), kPanelFill, kBorderWidth, kPanelBorder);
    addChild(panel);

    // Rows are laid out from the top edge down; y is the middle of the next line.
    float top = box.origin.y + box.size.height - kPadding;
    // Centres the label in a line of the given height, then moves top down by that height. top is
    // captured by reference, so the order of the calls is the order on screen. Depth 1 puts the
    // text above the panel, which is added at the default depth.
    auto place = [&](eng::Label* label, float lineHeight, float x) {
        label->setPosition(x, top - lineHeight / 2);
        addChild(label, 1);
        top -= lineHeight;
    };
    place(makeLabel(kTitleText, kTitleScale, kTitleColor, asset::kBigFont), kTitleLine * kTitleScale, centreX);
    // Drawn before top moves past the gap, so the line falls in the middle of it.
    panel->drawSegment({box.origin.x + kPadding, top - kSectionGap / 2},
                       {box.origin.x + box.size.width - kPadding, top - kSectionGap / 2}, 1.0f, kDivider);
    top -= kSectionGap;

    for (const RankingSection& section : _sections) {
        place(makeLabel(section.title, kSectionScale, sectionColor(section.title)), kFontLine * kSectionScale, centreX);
        if (section.scores.empty()) {
            place(makeLabel(kNoScoresText, kRowScale, kEmptyColor), kRowLine, centreX);
        } else {
            const std::size_t shown = std::min<std::size_t>(section.scores.size(), kShownScores);
            // The rows share a left edge, and the widest of them is centred.
            std::vector<eng::Label*> rows;
            float widest = 0;
            for (std::size_t i = 0; i < shown; ++i) {
                // The rows are only created and measured in this loop. None can be placed until
                // the widest is known, hence the second loop.
                rows.push_back(makeLabel(rowText(static_cast<int>(i) + 1, section.scores[i]), kRowScale,
                                         i == 0 ? kBestRowColor : kRowColor));
                // The content size ignores the label's own scale, so the scale is multiplied in.
                widest = std::max(widest, rows.back()->getContentSize().width * kRowScale);
            }
            for (eng::Label* row : rows) {
                // With the anchor at the left middle, x is the row's left edge while y is still
                // the line's middle, as place expects. With a centre at 200 and a widest row of
                // 120, every row starts at 140.
                row->setAnchorPoint({0.0f, 0.5f});
                place(row, kRowLine, centreX - widest / 2);
            }
        }
        top -= kSectionGap;
    }
    place(makeLabel(kCloseHint, kHintScale, kHintColor), kFontLine * kHintScale, centreX);
}

void RankingBoard::listenToInput() {
    eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();

    // Every finger is claimed and swallowed, so nothing underneath hears it; lifting one closes.
    eng::EventListenerTouchOneByOne* touches = eng::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    // The listeners hold a plain pointer to the board, so they must not outlive it; registering
    // them for this node lets the destructor remove them by target.
    touches->onTouchEnded = [this](eng::Touch*, eng::Event*) { close(); };
    dispatcher.addEventListenerWithSceneGraphPriority(touches, this);

    // The back key closes the board; no key gets past it while it shows.
    eng::EventListenerKeyboard* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [](eng::KeyCode, eng::Event* event) { event->stopPropagation(); };
    // The board closes on the release and not on the press. If it were gone after the press, the
    // release of the same key would reach what lies underneath.
    keys->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
        event->stopPropagation();
        if (key == eng::KeyCode::KEY_BACK) close();
    };
    dispatcher.addEventListenerWithSceneGraphPriority(keys, this);
}
