#pragma once

#include <string>
#include <sys/types.h>

// A virtual X display of the test's own (Xvfb, with Mesa's OpenGL), started on a free display
// number and stopped with the object. SDL's video then opens on it.
class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool isRunning() const { return _pid > 0; }
    // Why it is not running.
    const std::string& error() const { return _error; }

private:
    pid_t _pid = -1;
    std::string _error;
};
