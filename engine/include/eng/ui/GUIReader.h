#pragma once

#include <string>

namespace eng {
namespace ui {

class Widget;

// Builds widget trees from layout files (.ExportJson).
class GUIReader {
public:
    static GUIReader& getInstance();
    // The root widget, autoreleased; null (and a log line) when the file is missing or malformed.
    Widget* widgetFromJsonFile(const std::string& path);
    // The same for layout text already in memory; `name` only labels log lines.
    Widget* widgetFromJsonText(const std::string& text, const std::string& name);

private:
    GUIReader() = default;
};

}  // namespace ui
}  // namespace eng
