// Decodes sound files through SDL_mixer and judges their levels, so no broken sound is shipped.
//   melonade_sound_check [--resources DIR]            every file under DIR/sound (default: the game's own)
//   melonade_sound_check --music|--effect FILE...     the files given, as music or as effects
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/ResourceLocator.h"
#include "harness/SoundCheck.h"

int main(int argc, char** argv) {
    std::string root = harness::findBuiltInResources(harness::executableDir());
    std::vector<std::pair<std::string, harness::SoundKind>> files;
    // The kind applies to the files after it until the next switch: "--music a b --effect c"
    // checks a and b as music and c as an effect.
    harness::SoundKind kind = harness::SoundKind::EFFECT;
    bool listed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--resources" && i + 1 < argc) {
            root = std::filesystem::absolute(argv[++i]).string();
        } else if (arg == "--music" || arg == "--effect") {
            kind = arg == "--music" ? harness::SoundKind::MUSIC : harness::SoundKind::EFFECT;
            // From here on bare arguments count as files; before the first switch they lead to the
            // usage message. It also selects the list over the folder, so root then goes unused.
            listed = true;
        } else if (listed && arg.rfind("--", 0) != 0) {
            files.emplace_back(arg, kind);
        } else {
            std::fprintf(stderr, "usage: %s [--resources DIR] | --music|--effect FILE...\n", argv[0]);
            return 2;
        }
    }
    std::string error;
    // Opened only after the arguments have passed; without a decoder nothing can be judged, so
    // this ends with 2, unlike the 1 for failed sounds.
    const auto decoder = eng::SoundDecoder::open(error);
    if (!decoder) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::vector<harness::SoundReport> reports;
    if (listed) {
        for (const auto& [path, fileKind] : files) {
            reports.push_back(harness::checkSound(*decoder, std::filesystem::absolute(path).string(), path, fileKind));
        }
    } else {
        reports = harness::checkSoundFolder(*decoder, root);
    }
    std::size_t failed = 0;
    for (const harness::SoundReport& report : reports) {
        std::printf("%s\n", harness::describeSound(report).c_str());
        // The negated bool adds 1 for each sound that is not ok.
        failed += !report.ok();
    }
    std::printf("%zu sounds, %zu failed\n", reports.size(), failed);
    // An empty run counts as a failure, so "--music" with no files returns 1.
    return failed == 0 && !reports.empty() ? 0 : 1;
}
