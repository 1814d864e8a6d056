/*
 * Turns the text form of a bitmap font descriptor into a BMFont and keeps the result for reuse.
 * BMFontCache::load resolves the name, reads the bytes and hands the text to parseBMFont, which
 * takes it line by line and checks what concerns the whole file at the end. inPoints then converts
 * the metrics by the density of the file found, and the font is stored as const under its resolved
 * path. A failure is stored too, as null, so a later load with the same key returns at once
 * without reading or logging again.
 */
#include "eng/assets/BMFont.h"

#include <cstdlib>
#include <sstream>

#include "eng/assets/FileUtils.h"
#include "eng/base/Log.h"

namespace eng {

namespace {

// One descriptor line: its tag and its key=value pairs (values may be quoted).
struct Line {
    std::string tag;
    std::map<std::string, std::string> values;
};

// Walks the text with one index, and each pass of the main loop consumes at least one character,
// so it ends on any input. A key without '=' gets an empty value, a repeated key keeps its last
// value, and an unclosed quote runs to the end of the line. For example, char id=65 x=2 gives the
// tag "char", id "65" and x "2".
Line splitLine(const std::string& text) {
    Line line;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // A carriage return counts as a blank, so files with CRLF line ends give the same values.
    auto skipSpace = [&] { while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i; };
    skipSpace();
    while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') line.tag += text[i++];
    while (true) {
        skipSpace();
        if (i >= n) break;
        std::string key;
        while (i < n && text[i] != '=' && text[i] != ' ' && text[i] != '\t') key += text[i++];
        std::string value;
        if (i < n && text[i] == '=') {
            ++i;
            if (i < n && text[i] == '"') {
                ++i;
                while (i < n && text[i] != '"') value += text[i++];
                if (i < n) ++i;
            } else {
                while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') value += text[i++];
            }
        }
        line.values[key] = value;
    }
    return line;
}

// Reads a numeric field; false when it is missing or not a whole number.
bool number(const Line& line, const char* key, long* out) {
    auto it = line.values.find(key);
    if (it == line.values.end() || it->second.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    // The whole value must be digits: "12px" stops at the p and "1.5" at the dot, and both are
    // refused.
    if (*end != '\0') return false;
    *out = v;
    return true;
}

}  // namespace

// The pointer leads into the font's own glyph table, so it must not outlive the font.
const BMFontGlyph* BMFont::glyph(unsigned codePoint) const {
    auto it = glyphs.find(codePoint);
    return it == glyphs.end() ? nullptr : &it->second;
}

// The order of the pair counts: first and second swapped is another entry. A pair not listed has
// no kerning.
float BMFont::kerning(unsigned first, unsigned second) const {
    auto it = kernings.find({first, second});
    return it == kernings.end() ? 0.0f : it->second;
}

// Lines may come in any order and unknown tags are skipped. The first bad line ends the parse with
// an empty optional, and error, if given, gets the line number and the reason.
std::optional<BMFont> parseBMFont(const std::string& text, const std::string& folder, std::string* error) {
    BMFont font;
    bool haveCommon = false;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::optional<BMFont>();
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        Line line = splitLine(raw);
        if (line.tag == "common") {
            long lineHeight = 0, base = 0;
            if (!number(line, "lineHeight", &lineHeight) || lineHeight <= 0) return fail("bad lineHeight");
            if (number(line, "base", &base)) font.base = static_cast<float>(base);
            font.lineHeight = static_cast<float>(lineHeight);
            haveCommon = true;
        } else if (line.tag == "page") {
            long id = 0;
            auto file = line.values.find("file");
            // The id becomes an index into pages, so its limit also bounds the resize below. If id
            // 2 comes first, three entries are made, and 0 and 1 stay empty until their own lines
            // arrive.
            if (!number(line, "id", &id) || id < 0 || id > 255 || file == line.values.end() || file->second.empty())
                return fail("bad page");
            if (font.pages.size() <= static_cast<std::size_t>(id)) font.pages.resize(id + 1);
            font.pages[id] = folder + file->second;
        } else if (line.tag == "char") {
            long id, x, y, w, h, xo, yo, adv, page = 0;
            if (!number(line, "id", &id) || !number(line, "x", &x) || !number(line, "y", &y) ||
                !number(line, "width", &w) || !number(line, "height", &h) || !number(line, "xoffset", &xo) ||
                !number(line, "yoffset", &yo) || !number(line, "xadvance", &adv) || id < 0 || w < 0 || h < 0)
                return fail("bad char");
            // A char without a page field belongs to page 0, but one with an unreadable page is
            // refused.
            if (line.values.count("page") && !number(line, "page", &page)) return fail("bad char page");
            BMFontGlyph g;
            g.rect = Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
            g.xOffset = static_cast<float>(xo);
            g.yOffset = static_cast<float>(yo);
            g.xAdvance = static_cast<float>(adv);
            g.page = static_cast<int>(page);
            font.glyphs[static_cast<unsigned>(id)] = g;
        } else if (line.tag == "kerning") {
            long first, second, amount;
            if (!number(line, "first", &first) || !number(line, "second", &second) || !number(line, "amount", &amount))
                return fail("bad kerning");
            font.kernings[{static_cast<unsigned>(first), static_cast<unsigned>(second)}] = static_cast<float>(amount);
        }
    }
    if (!haveCommon) return fail("no common line");
    if (font.pages.empty()) return fail("no page");
    // An empty entry is a gap left by the resize, as when pages 0 and 2 are listed without 1.
    for (const auto& page : font.pages)
        if (page.empty()) return fail("missing page id");
    // Page lines may follow the chars that use them, so this can only be checked now. Afterwards
    // each glyph's page is a valid index into pages.
    for (const auto& [id, g] : font.glyphs)
        if (g.page < 0 || static_cast<std::size_t>(g.page) >= font.pages.size())
            return fail("char " + std::to_string(id) + " on unknown page");
    return font;
}

namespace {
// The file gives pixels of its own set; the layout works in points whatever the set.
void inPoints(BMFont& font, float density) {
    // Must run once per font, as a second pass would divide again. At density 2 a line height of
    // 48 becomes 24. The glyph rects are left in pixels of the page picture.
    font.density = density;
    font.lineHeight /= density;
    font.base /= density;
    for (auto& [id, g] : font.glyphs) {
        g.xOffset /= density;
        g.yOffset /= density;
        g.xAdvance /= density;
    }
    for (auto& [pair, amount] : font.kernings) amount /= density;
}
}  // namespace

BMFontCache& BMFontCache::getInstance() {
    static BMFontCache cache;
    return cache;
}

std::shared_ptr<const BMFont> BMFontCache::load(const std::string& fntFile) {
    // By the file found: a font of another density set is another font.
    const FileUtils::Resolved resolved = FileUtils::getInstance().resolve(fntFile);
    // A name that was not found serves as its own key, so its failure is remembered as well.
    const std::string key = resolved.path.empty() ? fntFile : resolved.path;
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    std::shared_ptr<const BMFont> result;
    bool ok = false;
    std::vector<unsigned char> data = FileUtils::getInstance().getDataFromFile(key, &ok);
    if (!ok) {
        logError("BMFont: cannot read font file \"%s\"", fntFile.c_str());
    } else {
        std::string folder;
        // The folder comes from the name as given, not from the resolved path: "fonts/a.fnt" gives
        // "fonts/". Page names so stay relative when the font's name was.
        std::size_t slash = fntFile.find_last_of('/');
        if (slash != std::string::npos) folder = fntFile.substr(0, slash + 1);
        std::string error;
        auto parsed = parseBMFont(std::string(data.begin(), data.end()), folder, &error);
        if (parsed) {
            inPoints(*parsed, static_cast<float>(resolved.density));
            result = std::make_shared<const BMFont>(std::move(*parsed));
        } else {
            logError("BMFont: malformed font file \"%s\": %s", fntFile.c_str(), error.c_str());
        }
    }
    _fonts[key] = result;
    return result;
}

}  // namespace eng
