#include "harness/DrawnReport.h"

#include <cstring>
#include <string>

#include "eng/app/Director.h"
#include "eng/scene/Label.h"
#include "eng/scene/Magnification.h"
#include "eng/scene/Scene.h"
#include "eng/ui/Button.h"
#include "eng/ui/TextBMFont.h"
#include "ui/MenuButtons.h"

namespace harness {

namespace {

// Nodes by the name the game gives them. Every label is a text too, named or not; buttons are
// the "buttons" section's.
struct Known {
    const char* name;
    const char* kind;
    const char* words;  // what a picture of words reads, null for other pictures
};

const Known kKnown[] = {
    {"score", "hud", nullptr},          {"time_left", "hud", nullptr},
    {"heart", "hud", nullptr},          {"lostHeart", "hud", nullptr},
    {"energyBar", "hud", nullptr},      {"monsterBar", "hud", nullptr},
    {"barFrame", "hud", nullptr},       {"newBest", "badge", nullptr},
    {"doubleBadge", "badge", nullptr},  {"frozenOverlay", "scenery", nullptr},
    {"jetShade", "scenery", nullptr},   {"jetParticles", "scenery", nullptr},
    {"pauseShade", "scenery", nullptr}, {"discoBall", "scenery", nullptr},
    {"discoLight", "scenery", nullptr}, {"attackFruitMask", "ring", nullptr},
    {"avoidBombMask", "ring", nullptr}, {"promptFinger", "hand", nullptr},
    {"touchMark", "hand", nullptr},     {"dialogFrame", "dialog", nullptr},
    {"logo", "text", "MELONADE"},       {"paused", "text", "PAUSED"},
};

const Known* known(const std::string& name) {
    for (const Known& k : kKnown) {
        if (name == k.name) return &k;
    }
    return nullptr;
}

// The text a node shows, and whether it is a text node at all.
bool textOf(const eng::Node& node, std::string& text) {
    if (const auto* label = dynamic_cast<const eng::Label*>(&node)) {
        text = label->getString();
        return true;
    }
    if (const auto* widget = dynamic_cast<const eng::ui::TextBMFont*>(&node)) {
        text = widget->getString();
        return true;
    }
    return false;
}

class Walker {
public:
    Walker(Json::Value& out, eng::Vec2 origin) : _out(out), _origin(origin) {}

    void walk(const eng::Node& node, const std::string& namedAbove, int branchZ) {
        if (!node.isVisible()) return;
        const std::string& name = node.getName().empty() ? namedAbove : node.getName();
        std::string text;
        const bool isText = textOf(node, text);
        const Known* entry = known(node.getName());
        if (isText && !text.empty()) {
            add(node, entry && std::strcmp(entry->kind, "text") != 0 ? entry->kind : "text", name, &text, branchZ);
        } else if (entry && !isText && !dynamic_cast<const eng::ui::Button*>(&node)) {
            const std::string words = entry->words ? entry->words : "";
            add(node, entry->kind, name, entry->words ? &words : nullptr, branchZ);
        }
        // A label's letters are the label itself.
        if (isText) return;
        for (const eng::Node* child : node.getChildren()) walk(*child, name, branchZ);
    }

private:
    void add(const eng::Node& node, const char* kind, const std::string& name, const std::string* text, int z) {
        const eng::Rect box = worldRectOf(&node);
        Json::Value item;
        item["kind"] = kind;
        item["name"] = name;
        if (text) item["text"] = *text;
        Json::Value& rect = item["rect"] = Json::Value(Json::arrayValue);
        rect.append(box.origin.x - _origin.x);
        rect.append(box.origin.y - _origin.y);
        rect.append(box.size.width);
        rect.append(box.size.height);
        item["z"] = z;
        item["magnification"] = eng::drawnMagnification(node);
        _out.append(item);
    }

    Json::Value& _out;
    eng::Vec2 _origin;
};

}  // namespace

void drawnSection(Json::Value& report) {
    const eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene) return;
    Json::Value& drawn = report["drawn"] = Json::Value(Json::arrayValue);
    Walker walker(drawn, eng::Director::getInstance().getVisibleOrigin());
    // The scene holds the game layer (and a board over it); the z-order that tells what covers
    // what is that of each branch on it.
    for (const eng::Node* top : scene->getChildren()) {
        for (const eng::Node* branch : top->getChildren()) walker.walk(*branch, top->getName(), branch->getLocalZOrder());
    }
}

}  // namespace harness
