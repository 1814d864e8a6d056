#pragma once

#include <string>

#include "eng/base/Value.h"
#include "eng/math/Math.h"

namespace eng {

// XML property lists: dict -> ValueMap, array -> ValueVector, string/date/data -> string,
// integer -> int, real -> double, true/false -> bool. The root must be a dict. On failure the
// result is empty, `ok` (when given) is false and one log line names the file and the fault.
ValueMap readPlistFile(const std::string& path, bool* ok);
// The same for plist text already in memory; `name` only labels log lines.
ValueMap readPlistText(const std::string& text, const std::string& name, bool* ok);

// The geometry strings of atlas plists: "{x,y}", "{w,h}" and "{{x,y},{w,h}}". False when malformed.
bool parsePlistPoint(const std::string& text, Vec2* out);
bool parsePlistSize(const std::string& text, Size* out);
bool parsePlistRect(const std::string& text, Rect* out);

}  // namespace eng
