/*
 * Turns a save file into its decoded text, passing it on only if it parses as a JSON object; each
 * failure returns early with a message that starts with the path.
 */
#include "harness/SaveDump.h"

#include <json/json.h>

#include <filesystem>

#include "data/SaveFile.h"
#include "eng/base/JsonText.h"

namespace harness {

namespace {

namespace fs = std::filesystem;

bool isJsonObject(const std::string& text) {
    Json::Value root;
    std::string errors;
    return eng::parseJsonText(text, root, errors) && root.isObject();
}

}  // namespace

SaveDump readSaveDump(const std::string& path) {
    SaveDump dump;
    std::error_code ec;
    // With ec passed, a failed lookup gives false instead of throwing, so it is reported the same
    // way.
    if (!fs::is_regular_file(path, ec)) {
        dump.error = path + ": no such file";
        return dump;
    }
    // Absolute, so that the engine's resource search never picks another file of that name.
    const SaveDecodeResult decoded = decodeSaveFile(fs::absolute(path, ec).string());
    if (!decoded.ok) {
        dump.error = path + ": " + decoded.reason;
        return dump;
    }
    // Valid JSON such as an array or a bare number is refused too.
    if (!isJsonObject(decoded.text)) {
        dump.error = path + ": the decoded text is not a JSON object";
        return dump;
    }
    dump.ok = true;
    dump.text = decoded.text;
    return dump;
}

}  // namespace harness
