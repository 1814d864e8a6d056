// The browser's entry. The page hands in the URL query as the desktop's flags; the save folder is
// mounted from IndexedDB and read before main runs; the page's animation frames turn the frame loop.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "eng/app/Director.h"
#include "eng/assets/FileUtils.h"
#include "eng/audio/AudioEngine.h"
#include "eng/input/EventDispatcher.h"
#include "harness/HeadlessRun.h"
#include "harness/Manual.h"
#include "harness/RunOptions.h"
#include "harness/Version.h"

namespace {

// Where the page mounts the IndexedDB folder and the resource pack.
const char* const kSaveDir = "/save";
const char* const kResourceDir = "/Resources";
const char* const kReportPath = "/tmp/melonade-report.json";

// Flags that need threads or processes the browser has not.
const char* const kDesktopOnly[] = {"--simulate", "--jobs", "--video", "--draw-threads"};

EM_JS(void, pageFailed, (const char* line), { Module.melonadeFailed(UTF8ToString(line)); });
EM_JS(void, pageStarted, (), { Module.melonadeStarted(); });
EM_JS(void, pageSaved, (), { Module.melonadeSaved(); });
EM_JS(void, pageEnded, (const char* reportJson), { Module.melonadeEnded(UTF8ToString(reportJson)); });

std::unique_ptr<harness::HeadlessRun> g_run;
bool g_report = false;

void fail(const std::string& line) {
    std::fprintf(stderr, "melonade: %s\n", line.c_str());
    pageFailed(line.c_str());
}

void endRun() {
    emscripten_cancel_main_loop();
    std::string error;
    if (!g_run->finish(error)) {
        fail(error);
        return;
    }
    std::string report;
    if (g_report) {
        const std::vector<unsigned char> bytes = eng::FileUtils::getInstance().getDataFromFile(kReportPath);
        report.assign(bytes.begin(), bytes.end());
    }
    pageEnded(report.c_str());
}

void frame() {
    if (g_run->isOver()) {
        endRun();
        return;
    }
    g_run->turn();
}

}  // namespace

// A file the page fetches after the first frame (the music) has been written where the game looks for
// it, or could not be downloaded.
extern "C" EMSCRIPTEN_KEEPALIVE void melonade_file_came(const char* path, int ok) {
    eng::FileUtils::getInstance().fileCame(path);
    eng::AudioEngine::getInstance().musicArrived(path, ok != 0);
}

// The browser's back button, through the page's history, is the game's back key.
extern "C" EMSCRIPTEN_KEEPALIVE void melonade_back() {
    eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();
    dispatcher.dispatchKey(eng::KeyCode::KEY_BACK, true);
    dispatcher.dispatchKey(eng::KeyCode::KEY_BACK, false);
}

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& arg : args) {
        for (const char* flag : kDesktopOnly) {
            if (arg == flag) {
                fail(arg + " is desktop-only: the browser build has no threads or processes");
                return 2;
            }
        }
    }
    std::vector<std::string> flags = {"--resources", kResourceDir, "--save-dir", kSaveDir};
    std::set<std::string> coming;
    for (auto it = args.begin(); it != args.end(); ++it) {
        // The page's own: a resource it fetches after the first frame.
        if (*it == "--coming" && it + 1 != args.end()) {
            coming.insert(*++it);
            continue;
        }
        if (*it == "--report") {
            // The page reads the report; a path of the page's choosing would name no file it sees.
            g_report = true;
            if (it + 1 != args.end()) ++it;
            continue;
        }
        flags.push_back(*it);
    }
    if (g_report) {
        flags.insert(flags.end(), {"--report", kReportPath});
    }
    const harness::ParseResult parsed = harness::parseRunOptions(flags);
    if (!parsed.ok()) {
        fail(parsed.error);
        return 2;
    }
    if (parsed.options.help || parsed.options.version) {
        std::fputs((parsed.options.help ? harness::usageText() : harness::versionLine() + "\n").c_str(), stdout);
        return 0;
    }
    eng::FileUtils::getInstance().setFilesComing(std::move(coming));
    eng::FileUtils::getInstance().setWriteObserver([](const std::string&) { pageSaved(); });
    g_run = std::make_unique<harness::HeadlessRun>(parsed.options);
    std::string error;
    if (!g_run->start(error)) {
        fail(error);
        return 1;
    }
    pageStarted();
    // 0: the browser's animation frames pace the loop; main returns to the page here.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
