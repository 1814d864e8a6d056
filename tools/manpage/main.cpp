// Writes the manual page melonade.6 from the same table as --help.
#include <cstdio>
#include <fstream>

#include "harness/Manual.h"
#include "harness/Version.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.6\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << harness::manualPage(harness::projectVersion());
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
