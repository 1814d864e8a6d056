/*
 * Holds the command-line flags and the window's keys as two tables and renders them in two forms,
 * as plain help text for a terminal and as a roff manual page. Both renderers walk the same tables
 * in table order, so a row added there shows up in both outputs. The help text goes through a
 * helper that counts columns and wraps, the manual page through one that escapes what roff would
 * read as markup. The other sections of the manual page are literal roff and carry their escapes
 * already.
 */
#include "harness/Manual.h"

namespace harness {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// An empty second field marks a flag without a value; it must be an empty string, not null,
// because both renderers read its first character. Parsing does not use this table: the handlers
// in RunOptions.cpp are a separate list, and a new flag has to be added to both.
const std::vector<FlagDoc>& flagDocs() {
    static const std::vector<FlagDoc> flags = {
        {"--headless", "", "run without a window or sound device; frames are drawn off-screen, back to back"},
        {"--frame-size", "WxH", "screen size in pixels (headless default 480x800; a window fits the desktop)"},
        {"--resources", "DIR", "a resource folder searched before the game's own (repeatable, first given first)"},
        {"--save-dir", "DIR", "folder of the save file, created when missing (default: the per-user data folder; a headless run or a replay uses a temporary folder of its own, removed at the end)"},
        {"--seed", "N", "seed the random generator of every game layer with N instead of the clock"},
        {"--seconds", "S", "how long the run lasts, in seconds"},
        {"--frames", "N", "how long the run lasts, in frames of 1/60 s (instead of --seconds)"},
        {"--mode", "classic|arcade|zen", "once the title screen is up, press that mode's button"},
        {"--set", "KEY=VALUE", "store a setting (true, false, an integer or \"text\") before the game reads it"},
        {"--script", "FILE", "timed input, one JSON object per line; a file written by --record plays that run again"},
        {"--record", "FILE", "write the seed, frame size, settings and every touch and key of the run to FILE"},
        {"--screenshot", "FILE", "save the frame shown at the time of the following --at as PNG (repeatable)"},
        {"--at", "S", "the time in seconds of the --screenshot before it"},
        {"--report", "FILE", "write the game's state as JSON when the run ends"},
        {"--mix-out", "FILE.wav", "with --headless: write the run's mixed sound and print its clip rate"},
        {"--dump-save", "FILE", "print the decoded text of the save file FILE and exit"},
        {"--bot", "greedy|random|human[:NAME=VALUE,...]", "let an autoplay bot touch the screen (human takes settings, e.g. human:reaction=0.3,error=0.05)"},
        {"--simulate", "N", "with --bot: play N headless games (seeds 1..N), print the score statistics"},
        {"--jobs", "N", "worker processes of --simulate (default: one per core)"},
        {"--video", "FILE", "with --headless: every frame of the run as a clip, .mp4 or .gif (needs ffmpeg)"},
        {"--draw-threads", "N", "paint each off-screen frame in N bands at once (default 1)"},
        {"--renderer", "R", "auto, gpu or software: what draws the window (default auto)"},
        {"--max-picture-side", "N", "refuse pictures wider or higher than N pixels (default 8192)"},
        {"--version", "", "print the version and exit"},
        {"--help", "", "list the flags and keys and exit"},
    };
    return flags;
}

const std::vector<KeyDoc>& keyDocs() {
    static const std::vector<KeyDoc> keys = {
        {"left mouse button, finger", "a touch at that point"},
        {"A (held)", "a finger held on the left half: the samurai attacks"},
        {"L (held)", "a finger held on the right half: the cowboy attacks"},
        {"Escape", "the back key: pauses a game, returns from the result screen, leaves on the title screen"},
        {"F11, Alt+Enter", "switch between a window and full screen"},
        {"F12", "save a screenshot into the save folder's screenshots/ and print where"},
    };
    return keys;
}

namespace {

// Gives "--seed N" for a flag with a value and the bare "--headless" for one without, with no
// trailing space that would count towards the column width.
std::string flagWithValue(const FlagDoc& doc) {
    return *doc.value ? std::string(doc.flag) + " " + doc.value : std::string(doc.flag);
}

// roff takes a line starting with a dot or quote as a request, and a backslash as an escape.
std::string roff(const char* text) {
    std::string out;
    for (const char* c = text; *c; ++c) {
        if (*c == '\\') {
            // In roff, \e prints one backslash; a raw one would swallow the character after it as
            // an escape.
            out += "\\e";
        } else if (*c == '-') {
            // A plain hyphen may be typeset as a typographic one, while \- stays a minus sign that
            // can be copied into a shell: "--at" becomes "\-\-at".
            out += "\\-";
        } else {
            out += *c;
        }
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) {
        // \& has no width, so the line prints the same but no longer begins with the control
        // character. Only the first character of the text is tested, so the text must not contain
        // line breaks.
        out.insert(0, "\\&");
    }
    return out;
}

// A terminal's width: --help fits it.
constexpr std::size_t kColumns = 80;
// Leaves 56 of the 80 columns for the help text.
constexpr std::size_t kHelpColumn = 24;

// "  term   help" with the help wrapped at word breaks into its column; a term too wide for its
// column has the help start on the next line.
std::string wrapped(const std::string& term, const char* help) {
    std::string text = "  " + term;
    std::size_t column = text.size();
    // Keeps at least two blanks between term and help. "  --seed N" is 10 columns wide and gets 14
    // blanks; a text of 22 columns still fits, one of 23 moves its help to the next line.
    if (column + 1 >= kHelpColumn) {
        text += "\n";
        column = 0;
    }
    const char* word = help;
    while (*word) {
        const char* end = word;
        while (*end && *end != ' ') ++end;
        const std::size_t length = static_cast<std::size_t>(end - word);
        // True until the first word of a line is written. It keeps a word that is wider than the
        // whole help column from causing an empty line before it; such a word simply runs past the
        // edge.
        const bool lineStart = column <= kHelpColumn;
        // The 1 is the blank before the word: at column 69 a word of 10 letters ends exactly at 80
        // and stays, at column 70 it wraps.
        if (!lineStart && column + 1 + length > kColumns) {
            text += "\n";
            column = 0;
        }
        if (column < kHelpColumn) {
            text += std::string(kHelpColumn - column, ' ');
            column = kHelpColumn;
        } else {
            text += ' ';
            ++column;
        }
        text.append(word, length);
        column += length;
        // Steps over the one blank after the word, but stays on the terminating zero so that the
        // loop ends there.
        word = *end ? end + 1 : end;
    }
    return text + "\n";
}

}  // namespace

// Key names get a colon before they are measured: "left mouse button, finger:" takes 28 columns
// with its indent, so its effect starts on the line below.
std::string usageText() {
    std::string text = "usage: melonade [flags]\n";
    for (const FlagDoc& doc : flagDocs()) {
        text += wrapped(flagWithValue(doc), doc.help);
    }
    text += "keys in the window:\n";
    for (const KeyDoc& key : keyDocs()) {
        text += wrapped(std::string(key.key) + ":", key.effect);
    }
    return text;
}

std::string manualPage(const std::string& version) {
    // Section 6 is the one for games. The empty third field is the date, so the page depends on
    // nothing but the tables and the version, whose hyphens are escaped like any other text.
    std::string page = ".TH MELONADE 6 \"\" \"melonade " + roff(version.c_str()) + "\" \"Games\"\n";
    page += ".SH NAME\nmelonade \\- cut the fruit thrown at two cat warriors, let the bombs through\n";
    page += ".SH SYNOPSIS\n.B melonade\n[\\fIflags\\fR]\n";
    page += ".SH DESCRIPTION\n"
            "Two cats stand at the bottom of a portrait screen: a touch on the left half makes the samurai "
            "cut, a touch on the right half makes the cowboy shoot. Fruit flies at their mouths; cut it, "
            "and let the bombs pass. Three modes: classic (three lives), arcade (90 seconds, points only) "
            "and zen (90 seconds, fruit only).\n";
    page += ".SH OPTIONS\n";
    for (const FlagDoc& doc : flagDocs()) {
        // .TP takes the next line as the term and the text after it as the indented body, so the
        // flag and its value must share one line and the help must follow on its own.
        page += ".TP\n.B " + roff(doc.flag);
        if (*doc.value) {
            page += std::string(" \\fI") + roff(doc.value) + "\\fR";
        }
        // The help starts a line here, which is where the guard against a leading dot or quote in
        // roff() matters.
        page += "\n" + roff(doc.help) + "\n";
    }
    page += ".SH KEYS\n";
    for (const KeyDoc& key : keyDocs()) {
        page += ".TP\n.B " + roff(key.key) + "\n" + roff(key.effect) + "\n";
    }
    // This text does not pass through roff(), so any escape it needs has to be written by hand.
    page += ".SH FILES\n.TP\n.I ~/.local/share/melonade/datasv\n"
            "settings and best scores (under \\fB$XDG_DATA_HOME/melonade\\fR when it is an absolute path); a headless "
            "run or a replay without \\fB\\-\\-save\\-dir\\fR keeps its save in a temporary folder of its own\n"
            ".TP\n.I ~/.local/share/melonade/screenshots/\nscreenshots taken with F12\n";
    page += ".SH ENVIRONMENT\n.TP\n.B MELONADE_SAVE_KEY\n"
            "a decimal or 0x hexadecimal 32\\-bit number that replaces the built\\-in key of the save file\n";
    return page;
}

}  // namespace harness
