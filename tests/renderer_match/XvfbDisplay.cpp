#include "XvfbDisplay.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

XvfbDisplay::XvfbDisplay() {
    int ready[2];
    if (pipe(ready) != 0) {
        _error = "no pipe for Xvfb";
        return;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        // Xvfb writes the display number it took to this descriptor once it accepts clients. Without
        // -noreset it starts over whenever its last client leaves, refusing the next for a moment.
        const std::string fd = std::to_string(ready[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    if (pid < 0) {
        close(ready[0]);
        _error = "cannot start Xvfb";
        return;
    }
    _pid = pid;
    std::string number;
    pollfd wait{ready[0], POLLIN, 0};
    char c = 0;
    while (poll(&wait, 1, 20000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) {
        _error = "Xvfb did not start (is it installed? scripts/deps.sh test)";
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
        return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
}

XvfbDisplay::~XvfbDisplay() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    waitpid(_pid, nullptr, 0);
}

// Mesa's OpenGL and the X and D-Bus libraries under it keep small allocations to the end, from
// drivers unloaded before the leak report, so no suppression can name them: this program, the
// only one that opens a real GL, checks memory errors but not leaks.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
