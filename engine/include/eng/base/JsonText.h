#pragma once

#include <string>

// Callers that walk the tree include jsoncpp themselves; the engine does not hand it to them.
namespace Json {
class Value;
}

namespace eng {

// Parses JSON text, comments allowed and kept. False for text that is not JSON, with the parser's
// formatted messages in `error`; jsoncpp throws for nesting deeper than its stack limit, and that
// comes back the same way.
bool parseJsonText(const std::string& text, Json::Value& root, std::string& error);

}  // namespace eng
