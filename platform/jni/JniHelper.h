#pragma once

#include <jni.h>

#include <string>

// A static Java method ready to call from the current thread.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;  // local reference; release with env->DeleteLocalRef
    jmethodID methodID = nullptr;
};

// The process's Java VM and the look-ups native code needs from it.
class JniHelper {
public:
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment; a thread the VM does not know yet is attached (and
    // detached again when it ends). Null without a VM.
    static JNIEnv* getEnv();

    // Finds a static method by class ("org/Name"), name and signature; false (and a log line)
    // when the class or the method is missing.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);

    // A Java string of UTF-8 text; malformed bytes become U+FFFD instead of upsetting the VM.
    static jstring newString(JNIEnv* env, const std::string& utf8);

    // Logs and clears a pending Java exception; returns whether there was one.
    static bool clearException(JNIEnv* env, const char* during);
};
