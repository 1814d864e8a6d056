#include "eng/base/JsonText.h"

#include <json/json.h>

#include <exception>

namespace eng {

bool parseJsonText(const std::string& text, Json::Value& root, std::string& error) {
    Json::Reader reader;
    try {
        if (reader.parse(text.data(), text.data() + text.size(), root, true)) return true;
        error = reader.getFormattedErrorMessages();
    } catch (const std::exception& e) {
        // A bad_alloc of a huge document lands here too.
        error = e.what();
    }
    root = Json::Value();
    return false;
}

}  // namespace eng
