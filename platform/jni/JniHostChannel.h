#pragma once

#include "app/HostChannel.h"

// The host calls of a Java host: static methods found through the JNI utility.
class JniHostChannel : public HostChannel {
public:
    bool callStaticVoid(const HostMethod& method, int id, const char* text, int value) override;
    bool callStaticVoid(const HostMethod& method, int id) override;
};
