/*
 * Builds a tree of widgets from layout JSON. The text is parsed, the root object is checked, and
 * buildWidget then creates one widget per node, applies the options shared by all classes and
 * recurses into the children. Bad data at any depth is thrown as an exception and caught in
 * widgetFromJsonText, which logs it and returns null, so a caller gets the whole tree or nothing.
 */
#include "eng/ui/GUIReader.h"

#include <json/json.h>

#include "eng/assets/FileUtils.h"
#include "eng/base/JsonText.h"
#include "eng/base/Log.h"
#include "eng/skeleton/SkeletonData.h"
#include "eng/ui/Button.h"
#include "eng/ui/ImageView.h"
#include "eng/ui/Layout.h"
#include "eng/ui/LoadingBar.h"
#include "eng/ui/TextBMFont.h"

namespace eng {
namespace ui {

namespace {

struct LayoutError {
    std::string what;
};

// A missing key and an explicit null both give the fallback, while a value of another type fails
// the whole layout. The options are const, so looking up a missing key doesn't add it.
float number(const Json::Value& options, const char* key, float fallback) {
    const Json::Value& v = options[key];
    if (v.isNull()) return fallback;
    if (!v.isNumeric()) throw LayoutError{std::string("option \"") + key + "\" is not a number"};
    return v.asFloat();
}

int integer(const Json::Value& options, const char* key, int fallback) {
    const Json::Value& v = options[key];
    if (v.isNull()) return fallback;
    // A real such as 3.0 passes as a whole number and 3.5 does not. A whole number too large for
    // an int passes here, but asInt then throws a Json::Exception, which widgetFromJsonText also
    // catches.
    if (!v.isIntegral()) throw LayoutError{std::string("option \"") + key + "\" is not a whole number"};
    return v.asInt();
}

bool flag(const Json::Value& options, const char* key, bool fallback) {
    const Json::Value& v = options[key];
    if (v.isNull()) return fallback;
    // Numbers are refused, so 1 is an error rather than true.
    if (!v.isBool()) throw LayoutError{std::string("option \"") + key + "\" is not true or false"};
    return v.asBool();
}

std::string text(const Json::Value& options, const char* key) {
    const Json::Value& v = options[key];
    // Callers can't tell a missing string from an empty one, and for pictures and colours both
    // mean none was given.
    if (v.isNull()) return "";
    if (!v.isString()) throw LayoutError{std::string("option \"") + key + "\" is not a string"};
    return v.asString();
}

Widget* createWidget(const std::string& classname, const Json::Value& options) {
    if (classname == "Layout") {
        Layout* layout = Layout::create();
        std::string color = text(options, "backgroundColor");
        if (!color.empty()) {
            auto c = parseHexColor(color);
            if (!c) throw LayoutError{"bad backgroundColor \"" + color + "\""};
            // Adding 0.5 before the cast rounds to the nearest step instead of cutting down: a
            // channel of 0.5 gives 127.5 + 0.5 = 128, not 127.
            layout->setBackGroundColor(Color4B(static_cast<uint8_t>(c->r * 255 + 0.5f), static_cast<uint8_t>(c->g * 255 + 0.5f),
                                               static_cast<uint8_t>(c->b * 255 + 0.5f), static_cast<uint8_t>(c->a * 255 + 0.5f)));
        }
        return layout;
    }
    if (classname == "Button") {
        Button* button = Button::create();
        button->loadTextures(text(options, "normal"), text(options, "pressed"), text(options, "disabled"));
        return button;
    }
    if (classname == "ImageView") {
        ImageView* image = ImageView::create();
        image->loadTexture(text(options, "image"));
        return image;
    }
    if (classname == "LoadingBar") {
        LoadingBar* bar = LoadingBar::create();
        bar->loadTexture(text(options, "texture"));
        bar->setPercent(number(options, "percent", 100));
        // Only 1 selects RIGHT; every other whole number, like a missing option, means LEFT.
        bar->setDirection(integer(options, "direction", 0) == 1 ? LoadingBar::Direction::RIGHT
                                                                : LoadingBar::Direction::LEFT);
        return bar;
    }
    if (classname == "TextBMFont") {
        TextBMFont* label = TextBMFont::create();
        // The text goes in before the font, so that setFntFile builds the label once with its
        // final text.
        label->setString(text(options, "text"));
        label->setFntFile(text(options, "font"));
        return label;
    }
    throw LayoutError{"unknown widget class \"" + classname + "\""};
}

// The fallback size is the design size for the root and zero for every child. A child that gets no
// size from a picture or text must therefore give its own width and height, or it stays at zero.
Widget* buildWidget(const Json::Value& node, const Size& fallbackSize) {
    if (!node.isObject()) throw LayoutError{"widget is not an object"};
    const Json::Value& cls = node["classname"];
    if (!cls.isString()) throw LayoutError{"widget without a classname"};
    // Stands in for missing options, so that each lookup below finds null and takes its fallback.
    static const Json::Value noOptions(Json::objectValue);
    const Json::Value& options = node["options"].isNull() ? noOptions : node["options"];
    if (!options.isObject()) throw LayoutError{"options is not an object"};

    Widget* widget = createWidget(cls.asString(), options);
    widget->setName(text(options, "name"));
    widget->setTag(integer(options, "tag", -1));
    // Pictures and text give a widget its size; the file's size is for the rest.
    if (widget->getContentSize() == Size::ZERO)
        widget->setContentSize(Size(number(options, "width", fallbackSize.width),
                                    number(options, "height", fallbackSize.height)));
    // The default is the anchor that init chose, which is the bottom left corner for a Layout and
    // the middle for the other classes made here.
    widget->setAnchorPoint(Vec2(number(options, "anchorX", widget->getAnchorPoint().x),
                                number(options, "anchorY", widget->getAnchorPoint().y)));
    widget->setPosition(number(options, "x", 0), number(options, "y", 0));
    widget->setScaleX(number(options, "scaleX", 1));
    widget->setScaleY(number(options, "scaleY", 1));
    widget->setRotation(number(options, "rotation", 0));
    widget->setLocalZOrder(integer(options, "zOrder", 0));
    widget->setVisible(flag(options, "visible", true));
    // The widget's present setting is the fallback, so a Button stays touchable unless the file
    // turns it off.
    widget->setTouchEnabled(flag(options, "touchEnabled", widget->isTouchEnabled()));
    widget->setSwallowTouches(flag(options, "swallowTouches", widget->isSwallowTouches()));

    RefPtr<Widget> keep(widget);
    const Json::Value& children = node["children"];
    if (!children.isNull()) {
        if (!children.isArray()) throw LayoutError{"children is not an array"};
        for (const Json::Value& child : children) {
            Widget* c = buildWidget(child, Size::ZERO);
            // The order and tag were read while the child was built and are passed on so that
            // adding it keeps them.
            widget->addChild(c, c->getLocalZOrder(), c->getTag());
        }
    }
    return widget;
}

}  // namespace

GUIReader& GUIReader::getInstance() {
    static GUIReader reader;
    return reader;
}

Widget* GUIReader::widgetFromJsonFile(const std::string& path) {
    bool ok = false;
    std::vector<unsigned char> data = FileUtils::getInstance().getDataFromFile(path, &ok);
    if (!ok) {
        logError("GUIReader: cannot read layout file \"%s\"", path.c_str());
        return nullptr;
    }
    return widgetFromJsonText(std::string(data.begin(), data.end()), path);
}

Widget* GUIReader::widgetFromJsonText(const std::string& json, const std::string& name) {
    Json::Value root;
    std::string errors;
    if (!parseJsonText(json, root, errors)) {
        logError("GUIReader: layout \"%s\" is not valid JSON: %s", name.c_str(), errors.c_str());
        return nullptr;
    }
    try {
        // The root's type is tested first because JsonCpp throws when an array or a plain value is
        // indexed by a key.
        if (!root.isObject() || !root["widgetTree"].isObject()) throw LayoutError{"no widgetTree"};
        // With a designWidth of 960, a root Layout without a width becomes 960 wide.
        Size design(number(root, "designWidth", 0), number(root, "designHeight", 0));
        return buildWidget(root["widgetTree"], design);
    } catch (const LayoutError& e) {
        logError("GUIReader: malformed layout \"%s\": %s", name.c_str(), e.what.c_str());
    } catch (const Json::Exception& e) {
        // Reached when JsonCpp itself rejects a conversion, such as an integer out of range.
        logError("GUIReader: malformed layout \"%s\": %s", name.c_str(), e.what());
    }
    return nullptr;
}

}  // namespace ui
}  // namespace eng
