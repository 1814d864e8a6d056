#pragma once

#include <climits>

namespace eng {

class Ref;

// A member call-back taking the elapsed time. Derived-class members are converted with
// eng::selector(&Derived::method), and compare equal for unscheduling.
using SEL_SCHEDULE = void (Ref::*)(float);

constexpr unsigned kRepeatForever = UINT_MAX - 1;

template <class T>
SEL_SCHEDULE selector(void (T::*method)(float)) {
    return static_cast<SEL_SCHEDULE>(method);
}

}  // namespace eng
