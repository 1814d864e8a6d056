#pragma once

// Readable names for parameterised cases, so ctest lists what a case is instead of its bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

// gtest takes only letters, digits and underscores in a case's name.
inline std::string caseName(const std::string& text) {
    std::string name;
    bool gap = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            if (gap && !name.empty()) name += '_';
            name += c;
            gap = false;
        } else {
            gap = true;
        }
    }
    return name;
}

// Names each case after what its PrintTo says of it.
struct PrintedCaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(::testing::PrintToString(info.param));
    }
};
