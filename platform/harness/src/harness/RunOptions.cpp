/*
 * Turns the command-line arguments into run options or one error message. The parser walks the
 * arguments from left to right, looks each flag up in a table and calls its handler, which takes
 * the value from the same list and checks it, paths against the file system included. The first
 * error ends the walk and is the one reported. Rules that join several flags are checked once at
 * the end, so their order is free, except that --at must follow its --screenshot.
 */
#include "harness/RunOptions.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "app/GameIdentity.h"
#include "eng/assets/FileUtils.h"
#include "harness/NumberText.h"
#include "harness/VideoPipe.h"

namespace harness {

namespace fs = std::filesystem;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// The message of --frames spells this limit out as 5184000, which is 86400 seconds times 60, so
// the two have to change together.
constexpr long long kMaxRunFrames = static_cast<long long>(kMaxRunSeconds * 60);
// Far above any identifier the game stores, far below the save text's own bound.
constexpr std::size_t kMaxSettingKeyLength = 64;
// Counts the text without its two quotes.
constexpr std::size_t kMaxSettingTextLength = 1024;

// A time within the run's bounds, from `least` seconds on.
std::optional<double> parseSeconds(const std::string& text, double least) {
    const auto v = parseDecimalNumber(text);
    // Both bounds are allowed. With one frame as the least, 0.0167 passes and 0.0166 is refused.
    if (!v || *v < least || *v > kMaxRunSeconds) {
        return std::nullopt;
    }
    return v;
}

// Splits at the first x: "480x800" gives 480 and 800, while "480x800x2" leaves "800x2" as the
// height, which the integer parser refuses.
std::optional<eng::Size> parseFrameSize(const std::string& text) {
    const auto x = text.find('x');
    if (x == std::string::npos) {
        return std::nullopt;
    }
    const auto w = parseDecimalInteger(text.substr(0, x));
    const auto h = parseDecimalInteger(text.substr(x + 1));
    // Whole numbers up to 16384 fit a float exactly, so the conversion below loses nothing.
    if (!w || !h || *w <= 0 || *h <= 0 || *w > 16384 || *h > 16384) {
        return std::nullopt;
    }
    return eng::Size(static_cast<float>(*w), static_cast<float>(*h));
}

// The form of the text decides the type: true is a boolean, 12 an integer and "12" in quotes a
// text. Anything else, such as 1.5 or a bare word, is refused.
std::optional<eng::Value> parseSettingValue(const std::string& text) {
    if (text == "true") {
        return eng::Value(true);
    }
    if (text == "false") {
        return eng::Value(false);
    }
    // Text settings are quoted, so a mistyped number is still refused rather than stored as text.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        if (text.size() - 2 > kMaxSettingTextLength) {
            return std::nullopt;
        }
        return eng::Value(text.substr(1, text.size() - 2));
    }
    const auto v = parseDecimalInteger(text);
    // The parser returns 64 bits but the setting holds an int, so 3000000000 is refused here
    // instead of being cut down.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) {
        return std::nullopt;
    }
    return eng::Value(static_cast<int>(*v));
}

// A file the run will write: its folder must already be there.
bool outputFolderExists(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    // A bare file name has no parent and means the current folder. With the error code passed in,
    // a failed lookup counts as "not there" and does not throw.
    return parent.empty() || fs::is_directory(parent, ec);
}

// Good for one call of run(), which moves the result out and leaves the position at the end. The
// arguments are held by reference and must outlive the parser.
class Parser {
public:
    explicit Parser(const std::vector<std::string>& args) : _args(args) {}

    ParseResult run() {
        while (_next < _args.size() && _result.ok()) {
            // The position moves past the flag before the handler runs, so value() finds the
            // argument after it.
            const std::string flag = _args[_next++];
            const auto handler = handlers().find(flag);
            if (handler == handlers().end()) {
                fail("unknown flag: " + flag);
                break;
            }
            handler->second(*this, flag);
        }
        if (_result.ok()) {
            finish();
        }
        // The move is spelled out because a returned member, unlike a local variable, would be
        // copied.
        return std::move(_result);
    }

private:
    using Handler = std::function<void(Parser&, const std::string&)>;

    // Built once and shared by all parsers. Entries given as member functions receive the parser
    // as their first argument. A repeated flag replaces its earlier value, except for --resources,
    // --set and --screenshot, which collect theirs in a list. --help only sets a switch, so a
    // mistake after it is still reported as an error.
    static const std::map<std::string, Handler>& handlers() {
        static const std::map<std::string, Handler> table = {
            {"--help", [](Parser& p, const std::string&) { p.opts().help = true; }},
            {"-h", [](Parser& p, const std::string&) { p.opts().help = true; }},
            {"--version", [](Parser& p, const std::string&) { p.opts().version = true; }},
            {"--headless", [](Parser& p, const std::string&) { p.opts().headless = true; }},
            {"--frame-size", &Parser::frameSize},
            {"--resources", &Parser::resources},
            {"--save-dir", &Parser::saveDir},
            {"--seed", &Parser::seed},
            {"--seconds", &Parser::seconds},
            {"--frames", &Parser::frames},
            {"--mode", &Parser::mode},
            {"--set", &Parser::set},
            {"--script", &Parser::script},
            {"--screenshot", &Parser::screenshot},
            {"--at", &Parser::at},
            {"--report", &Parser::report},
            {"--record", &Parser::record},
            {"--mix-out", &Parser::mixOut},
            {"--dump-save", &Parser::dumpSave},
            {"--bot", &Parser::bot},
            {"--simulate", &Parser::simulate},
            {"--jobs", &Parser::jobs},
            {"--video", &Parser::video},
            {"--draw-threads", &Parser::drawThreads},
            {"--renderer", &Parser::renderer},
            {"--max-picture-side", &Parser::maxPictureSide},
        };
        return table;
    }

    RunOptions& opts() { return _result.options; }

    // Keeps the first message, so a handler may go on and fail again without hiding the original
    // cause.
    void fail(std::string message) {
        if (_result.ok()) {
            _result.error = std::move(message);
        }
    }

    // Takes the next argument as it stands, even when it starts with a dash; --seed -5 depends on
    // this.
    std::optional<std::string> value(const std::string& flag) {
        if (_next >= _args.size()) {
            fail(flag + " needs a value");
            return std::nullopt;
        }
        return _args[_next++];
    }

    void badValue(const std::string& flag, const std::string& v, const char* expected) {
        fail(flag + ": expected " + expected + ", got '" + v + "'");
    }

    // A value quoted in a message stays readable on one line.
    static std::string shortened(const std::string& v) {
        constexpr std::size_t kShown = 80;
        // A value of 100 characters is shown as its first 80 and "... (100 characters)".
        return v.size() <= kShown ? v : v.substr(0, kShown) + "... (" + std::to_string(v.size()) + " characters)";
    }

    // A count from 1 to most; anything else is refused, naming what was expected.
    std::optional<long long> count(const std::string& flag, long long most, const char* expected) {
        const auto v = value(flag);
        if (!v) return std::nullopt;
        const auto n = parseDecimalInteger(*v);
        // The limits passed in are small enough that callers can narrow the result to int or
        // unsigned without loss.
        if (n && *n >= 1 && *n <= most) return n;
        badValue(flag, *v, expected);
        return std::nullopt;
    }

    void frameSize(const std::string& flag) {
        if (const auto v = value(flag)) {
            if (const auto size = parseFrameSize(*v)) {
                opts().frameSize = size;
            } else {
                badValue(flag, *v, "WxH in pixels, e.g. 480x800");
            }
        }
    }

    void resources(const std::string& flag) {
        if (const auto v = value(flag)) {
            std::error_code ec;
            if (!fs::is_directory(*v, ec)) {
                fail(flag + ": no such directory: " + *v);
            } else {
                // Appended in the order given, which is the order of the search.
                opts().resourceDirs.push_back(*v);
            }
        }
    }

    void saveDir(const std::string& flag) {
        if (const auto v = value(flag)) {
            std::error_code ec;
            // A folder that does not exist yet is accepted; only an empty name or an existing path
            // that is not a folder is refused.
            if (v->empty() || (fs::exists(*v, ec) && !fs::is_directory(*v, ec))) {
                fail(flag + ": not a directory: " + *v);
            } else {
                opts().saveDir = *v;
            }
        }
    }

    void seed(const std::string& flag) {
        if (const auto v = value(flag)) {
            if (const auto n = parseDecimalInteger(*v)) {
                // The parser's whole signed range is accepted, negative seeds included.
                opts().seed = *n;
            } else {
                badValue(flag, *v, "an integer");
            }
        }
    }

    void seconds(const std::string& flag) {
        if (const auto v = value(flag)) {
            if (const auto s = parseSeconds(*v, kFrameSeconds)) {
                opts().seconds = s;
            } else {
                badValue(flag, *v, "a number of seconds from 1/60 (one frame) to 86400");
            }
        }
    }

    void frames(const std::string& flag) {
        if (const auto n = count(flag, kMaxRunFrames, "a number of frames from 1 to 5184000")) {
            opts().frames = static_cast<unsigned>(*n);
        }
    }

    void mode(const std::string& flag) {
        if (const auto v = value(flag)) {
            if (const auto m = gameModeFromName(*v)) {
                opts().mode = m;
            } else {
                badValue(flag, *v, "classic, arcade or zen");
            }
        }
    }

    void set(const std::string& flag) {
        if (const auto v = value(flag)) {
            // Splits at the first equals sign, so the value may contain more of them: name="a=b"
            // stores the text a=b under name. The position is also the key's length, which is what
            // the next test checks.
            const auto eq = v->find('=');
            if (eq == std::string::npos || eq == 0 || eq > kMaxSettingKeyLength) {
                badValue(flag, shortened(*v), "KEY=VALUE with a KEY of 1 to 64 characters");
                return;
            }
            const auto setting = parseSettingValue(v->substr(eq + 1));
            if (!setting) {
                badValue(flag, shortened(*v),
                         "KEY=true, KEY=false, KEY=<integer> or KEY=\"text\" of at most 1024 characters");
                return;
            }
            // Appended without a look at earlier entries, so a key given twice is in the list
            // twice, in the order given.
            opts().settings.push_back({v->substr(0, eq), *setting});
        }
    }

    // A file the run reads: it must be there now.
    void inputFile(const std::string& flag, std::string& into) {
        if (const auto v = value(flag)) {
            std::error_code ec;
            // Tested apart from the file type only so that a missing file and a folder get
            // different messages.
            if (!fs::exists(*v, ec)) {
                fail(flag + ": no such file: " + *v);
            } else if (!fs::is_regular_file(*v, ec)) {
                fail(flag + ": not a regular file: " + *v);
            } else {
                // Absolute, since the engine resolves relative names through its resource folders.
                into = fs::absolute(*v, ec).string();
            }
        }
    }

    void script(const std::string& flag) { inputFile(flag, opts().scriptPath); }

    void dumpSave(const std::string& flag) { inputFile(flag, opts().dumpSavePath); }

    // The file name waits in _pendingShot until --at gives it a time. A second --screenshot before
    // that is an error which names the first one.
    void screenshot(const std::string& flag) {
        if (const auto v = value(flag)) {
            if (!outputFolderExists(*v)) {
                fail(flag + ": no such directory for " + *v);
                return;
            }
            if (_pendingShot) {
                fail("--screenshot " + *_pendingShot + " needs --at S");
                return;
            }
            _pendingShot = *v;
        }
    }

    void at(const std::string& flag) {
        if (const auto v = value(flag)) {
            if (!_pendingShot) {
                fail(flag + " " + *v + " must follow --screenshot FILE");
                return;
            }
            // Starts at 0, unlike --seconds, so a picture can be asked for at the very beginning
            // of the run.
            const auto s = parseSeconds(*v, 0);
            if (!s) {
                badValue(flag, *v, "a time from 0 to 86400 seconds");
                return;
            }
            opts().screenshots.push_back({*_pendingShot, *s});
            // Emptied so that a further --at is refused until another --screenshot comes.
            _pendingShot.reset();
        }
    }

    void bot(const std::string& flag) {
        if (const auto v = value(flag)) {
            std::string error;
            // The parsing function supplies the reason for a refusal; the flag's name is put in
            // front of it here.
            if (auto choice = parseBotChoice(*v, error)) {
                opts().bot = std::move(choice);
            } else {
                fail(flag + ": " + error);
            }
        }
    }

    void simulate(const std::string& flag) {
        if (const auto n = count(flag, 1000000, "a number of games from 1 to 1000000")) {
            opts().simulate = static_cast<unsigned>(*n);
        }
    }

    void jobs(const std::string& flag) {
        if (const auto n = count(flag, 1024, "a number of worker processes from 1 to 1024")) {
            opts().jobs = static_cast<unsigned>(*n);
        }
    }

    // A file the run writes: its folder must be there now.
    void outputFile(const std::string& flag, std::string& into) {
        if (const auto v = value(flag)) {
            // An empty name has to be refused separately, since outputFolderExists takes it for a
            // file in the current folder.
            if (v->empty() || !outputFolderExists(*v)) {
                fail(flag + ": no such directory for " + *v);
            } else {
                into = *v;
            }
        }
    }

    void maxPictureSide(const std::string& flag) {
        if (const auto n = count(flag, 65535, "a number of pixels from 1 to 65535")) {
            opts().maxPictureSide = static_cast<int>(*n);
        }
    }

    void report(const std::string& flag) { outputFile(flag, opts().reportPath); }
    void mixOut(const std::string& flag) { outputFile(flag, opts().mixOutPath); }

    void video(const std::string& flag) {
        outputFile(flag, opts().videoPath);
        // When outputFile has refused the name, the path is normally still empty and this test is
        // skipped.
        if (!opts().videoPath.empty() && !VideoPipe::knownExtension(opts().videoPath)) {
            badValue(flag, opts().videoPath, "a file name ending in .mp4 or .gif");
        }
    }

    void drawThreads(const std::string& flag) {
        if (const auto n = count(flag, 64, "a number of threads from 1 to 64")) {
            opts().drawThreads = static_cast<unsigned>(*n);
        }
    }

    void renderer(const std::string& flag) {
        static const std::map<std::string, eng::RendererChoice> choices = {
            {"auto", eng::RendererChoice::AUTO}, {"gpu", eng::RendererChoice::GPU},
            {"software", eng::RendererChoice::SOFTWARE}};
        if (const auto v = value(flag)) {
            const auto choice = choices.find(*v);
            if (choice != choices.end()) {
                opts().renderer = choice->second;
            } else {
                badValue(flag, shortened(*v), "auto, gpu or software");
            }
        }
    }

    void record(const std::string& flag) { outputFile(flag, opts().recordPath); }

    // Runs only when every flag was accepted by itself. The chain stops at the first broken rule,
    // so one message is given even if several rules are broken.
    void finish() {
        // Catches a --screenshot at the end of the line, which no later flag could have reported.
        if (_pendingShot) {
            fail("--screenshot " + *_pendingShot + " needs --at S");
        } else if (opts().seconds && opts().frames) {
            fail("--seconds and --frames: give only one");
        } else if (!opts().videoPath.empty() && !opts().headless) {
            fail("--video needs --headless");
        } else if (opts().renderer == eng::RendererChoice::GPU && opts().headless) {
            fail("--renderer gpu needs a window: headless runs draw in software");
        } else if (opts().simulate && !opts().bot) {
            fail("--simulate needs --bot greedy|random|human");
        } else if (opts().jobs && !opts().simulate) {
            fail("--jobs needs --simulate N");
        } else if (opts().simulate && !opts().recordPath.empty()) {
            fail("--record records one run, not a --simulate");
        } else if (!opts().mixOutPath.empty() && (!opts().headless || opts().simulate)) {
            // Unlike --video, which this chain ties only to --headless, the sound mix is also
            // refused together with --simulate.
            fail("--mix-out needs --headless and no --simulate");
        }
    }

    const std::vector<std::string>& _args;
    std::size_t _next = 0;
    std::optional<std::string> _pendingShot;
    ParseResult _result;
};

}  // namespace

ParseResult parseRunOptions(const std::vector<std::string>& args) {
    return Parser(args).run();
}

// Matches whole lower-case names only; "Zen" gives no mode. A new mode needs a line here and a
// case in gameModeName, since the two are inverses.
std::optional<GameMode> gameModeFromName(const std::string& name) {
    if (name == "classic") return GAME_MODE_CLASSIC;
    if (name == "arcade") return GAME_MODE_ARCADE;
    if (name == "zen") return GAME_MODE_ZEN;
    return std::nullopt;
}

// Any value outside the enum is also named "classic".
const char* gameModeName(GameMode mode) {
    switch (mode) {
        case GAME_MODE_ARCADE: return "arcade";
        case GAME_MODE_ZEN: return "zen";
        case GAME_MODE_CLASSIC: break;
    }
    return "classic";
}

// Passes on where the folder came from along with its path, so the caller can tell how it was
// chosen.
SaveDirChoice defaultSaveDir() {
    const eng::DataFolder folder = eng::userDataFolder(gameidentity::kDataFolderName);
    return {folder.path, folder.source};
}

}  // namespace harness
