#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "eng/base/AutoreleasePool.h"
#include "eng/base/Log.h"

namespace fuzz {

// Every target starts the same way: a quiet log that does not grow with the run.
inline void quietLog() {
    static const bool once = [] {
        eng::LogBook::getInstance().setEcho(false);
        return true;
    }();
    (void)once;
    eng::LogBook::getInstance().clear();
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Objects a loader autoreleased are freed as the director would after a frame.
inline void drainPool() {
    eng::AutoreleasePool::getInstance().clear();
}

}  // namespace fuzz
