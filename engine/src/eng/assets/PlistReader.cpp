/*
 * Reads XML property lists into Value trees and parses the brace notation for points, sizes and
 * rects. readPlistText loads the XML, finds the root dict and lets parseDict and parseNode call
 * each other down the tree. They share one failed flag: the first error sets it, the loops on the
 * way up stop, and the caller gets an empty map instead of half a one. Callers should go by ok,
 * since an empty dict gives an empty map too.
 */
#include "eng/assets/PlistReader.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"

namespace eng {
namespace {

// Deeper trees are refused rather than risking the stack on a hostile file.
constexpr int kMaxDepth = 64;

// Declared ahead because parseDict and parseNode call each other.
Value parseNode(const pugi::xml_node& node, const std::string& name, int depth, bool* failed);

ValueMap parseDict(const pugi::xml_node& dict, const std::string& name, int depth, bool* failed) {
    if (depth > kMaxDepth) {
        logError("Plist \"%s\": nested deeper than %d levels", name.c_str(), kMaxDepth);
        *failed = true;
        return {};
    }
    ValueMap map;
    for (pugi::xml_node child = dict.first_child(); child && !*failed; child = child.next_sibling()) {
        // Comments and other nodes that are not elements may stand between the entries.
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "key") != 0) {
            logError("Plist \"%s\": <%s> where a <key> was expected", name.c_str(), child.name());
            *failed = true;
            break;
        }
        std::string key = child.text().get();
        // Keys and values are siblings in turn, so the value is the next element after the key,
        // whatever other nodes lie between.
        pugi::xml_node value = child.next_sibling();
        while (value && value.type() != pugi::node_element) value = value.next_sibling();
        if (!value) {
            logError("Plist \"%s\": key \"%s\" has no value", name.c_str(), key.c_str());
            *failed = true;
            break;
        }
        // A key that appears twice keeps its last value.
        map[key] = parseNode(value, name, depth, failed);
        // Steps onto the value, so that the loop's next_sibling goes on to the following key.
        child = value;
    }
    return map;
}

bool parseInteger(const char* text, int* out) {
    // strtol reports overflow through errno but never clears it, so an old error would otherwise
    // spoil a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || errno != 0) return false;
    while (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r') ++end;
    // Where long has 64 bits, strtol accepts 3000000000, so int's range has to be checked
    // separately.
    if (*end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

// Only blanks may follow the number: "1.5 " is read, while "1.5x" and an empty text are refused.
bool parseReal(const char* text, double* out) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text) return false;
    while (*end == ' ' || *end == '\n' || *end == '\t' || *end == '\r') ++end;
    if (*end != '\0') return false;
    *out = v;
    return true;
}

Value parseNode(const pugi::xml_node& node, const std::string& name, int depth, bool* failed) {
    const std::string tag = node.name();
    if (tag == "dict") return Value(parseDict(node, name, depth + 1, failed));
    if (tag == "array") {
        // Arrays count towards the same limit as dicts. The test stands here because parseDict
        // makes its own.
        if (depth + 1 > kMaxDepth) {
            logError("Plist \"%s\": nested deeper than %d levels", name.c_str(), kMaxDepth);
            *failed = true;
            return Value();
        }
        ValueVector items;
        for (pugi::xml_node child = node.first_child(); child && !*failed; child = child.next_sibling()) {
            if (child.type() == pugi::node_element) items.push_back(parseNode(child, name, depth + 1, failed));
        }
        return Value(std::move(items));
    }
    // All three are kept as plain text; the content of a data element is not decoded.
    if (tag == "string" || tag == "date" || tag == "data") return Value(std::string(node.text().get()));
    if (tag == "true") return Value(true);
    if (tag == "false") return Value(false);
    if (tag == "integer") {
        int v = 0;
        if (parseInteger(node.text().get(), &v)) return Value(v);
        logError("Plist \"%s\": bad integer \"%s\"", name.c_str(), node.text().get());
    } else if (tag == "real") {
        double v = 0;
        if (parseReal(node.text().get(), &v)) return Value(v);
        logError("Plist \"%s\": bad real \"%s\"", name.c_str(), node.text().get());
    } else {
        logError("Plist \"%s\": unknown element <%s>", name.c_str(), tag.c_str());
    }
    *failed = true;
    return Value();
}

// Skips blanks; true when the next character is `c` (consumed).
bool expect(const char*& p, char c) {
    while (*p == ' ' || *p == '\t') ++p;
    if (*p != c) return false;
    ++p;
    return true;
}

bool number(const char*& p, float* out) {
    char* end = nullptr;
    // strtof skips leading blanks itself, so "{1, 2}" needs no extra step after the comma.
    float v = std::strtof(p, &end);
    if (end == p) return false;
    p = end;
    *out = v;
    return true;
}

// Stops at the first mismatch, perhaps with p moved on and *a already set. That is why the callers
// parse into a local and copy it out only on success.
bool pair(const char*& p, float* a, float* b) {
    return expect(p, '{') && number(p, a) && expect(p, ',') && number(p, b) && expect(p, '}');
}

// Lets the parsers refuse text left over after the closing brace, such as "{1,2}x".
bool atEnd(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return *p == '\0';
}

}  // namespace

ValueMap readPlistText(const std::string& text, const std::string& name, bool* ok) {
    // Set to false first, so each early return below reports failure without further care.
    if (ok) *ok = false;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        logError("Plist \"%s\": XML error at byte %td: %s", name.c_str(), parsed.offset, parsed.description());
        return {};
    }
    pugi::xml_node root = doc.child("plist");
    // pugixml answers a query on an empty node with another empty node, so this needs no test of
    // root beforehand.
    pugi::xml_node dict = root.child("dict");
    if (!root || !dict) {
        logError("Plist \"%s\": no <plist><dict> root", name.c_str());
        return {};
    }
    bool failed = false;
    ValueMap map = parseDict(dict, name, 0, &failed);
    if (failed) return {};
    if (ok) *ok = true;
    return map;
}

ValueMap readPlistFile(const std::string& path, bool* ok) {
    bool read = false;
    std::vector<unsigned char> data = FileUtils::getInstance().getDataFromFile(path, &read);
    if (!read) {
        if (ok) *ok = false;
        logError("Plist \"%s\": cannot read the file", path.c_str());
        return {};
    }
    // The path serves as the name in messages, and ok is settled by the call.
    return readPlistText(std::string(data.begin(), data.end()), path, ok);
}

bool parsePlistPoint(const std::string& text, Vec2* out) {
    const char* p = text.c_str();
    Vec2 v;
    if (!pair(p, &v.x, &v.y) || !atEnd(p)) return false;
    *out = v;
    return true;
}

bool parsePlistSize(const std::string& text, Size* out) {
    const char* p = text.c_str();
    Size s;
    if (!pair(p, &s.width, &s.height) || !atEnd(p)) return false;
    *out = s;
    return true;
}

bool parsePlistRect(const std::string& text, Rect* out) {
    const char* p = text.c_str();
    Rect r;
    // The outer braces hold two pairs: "{{2,3},{40,50}}" gives origin 2,3 and size 40,50.
    if (!expect(p, '{') || !pair(p, &r.origin.x, &r.origin.y) || !expect(p, ',') ||
        !pair(p, &r.size.width, &r.size.height) || !expect(p, '}') || !atEnd(p)) {
        return false;
    }
    *out = r;
    return true;
}

}  // namespace eng
