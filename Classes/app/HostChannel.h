#pragma once

// A static method of the host application, found by class, name and signature.
struct HostMethod {
    const char* className;
    const char* name;
    const char* signature;
};

// The road to the host application: the JNI utility inside a Java host, the desktop host
// elsewhere. Each call returns false when the method could not be found (nothing was sent).
class HostChannel {
public:
    virtual ~HostChannel() = default;
    // A method taking (int, String, int).
    virtual bool callStaticVoid(const HostMethod& method, int id, const char* text, int value) = 0;
    // A method taking (int).
    virtual bool callStaticVoid(const HostMethod& method, int id) = 0;
};
