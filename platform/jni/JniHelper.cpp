/*
 * Gives native threads a JNI environment, and looks up static Java methods and builds Java strings
 * through it. setJavaVM has to run first; until then getEnv returns null and look-ups fail. A
 * thread attached by getEnv stores a value under a pthread key, whose destructor detaches the
 * thread when it exits.
 */
#include "JniHelper.h"

#include <pthread.h>

#include <atomic>
#include <vector>

#include "eng/base/Log.h"

namespace {

std::atomic<JavaVM*> gVm{nullptr};
pthread_key_t gDetachKey;
pthread_once_t gDetachKeyOnce = PTHREAD_ONCE_INIT;

void detachThread(void*) {
    if (JavaVM* vm = gVm.load()) vm->DetachCurrentThread();
}

void makeDetachKey() {
    pthread_key_create(&gDetachKey, detachThread);
}

// Decodes one UTF-8 sequence at `i`; U+FFFD for anything malformed.
uint32_t nextCodePoint(const std::string& s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // `i` moves on by at least one byte whatever follows, which guarantees that newString's loop
    // ends.
    const unsigned char lead = byte(i++);
    if (lead < 0x80) return lead;
    int extra = 0;
    uint32_t cp = 0;
    // The smallest value that needs this length; anything below it is an overlong form. C0 80
    // decodes to 0, under 0x80, and becomes U+FFFD.
    uint32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return 0xFFFD;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it starts the next sequence: E2 41 gives U+FFFD
        // and then "A".
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    // The key must exist before the VM is published, because getEnv uses it once it sees a VM.
    pthread_once(&gDetachKeyOnce, makeDetachKey);
    gVm.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return gVm.load();
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // Threads that are already attached return here without setting the key, so the destructor
    // does not detach them.
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) {
        eng::logError("JNI: no environment for this thread (error %d)", static_cast<int>(got));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        eng::logError("JNI: failed to attach the current thread");
        return nullptr;
    }
    // pthread runs a key's destructor only for a non-null value; `env` serves as that marker.
    pthread_setspecific(gDetachKey, env);
    return env;
}

bool JniHelper::clearException(JNIEnv* env, const char* during) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    eng::logError("JNI: Java exception during %s", during);
    return true;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass cls = env->FindClass(className);
    // clearException comes first so that a pending exception is cleared before any further JNI
    // call.
    if (clearException(env, "FindClass") || !cls) {
        eng::logWarning("JNI: Failed to find class %s", className);
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    if (clearException(env, "GetStaticMethodID") || !method) {
        eng::logWarning("JNI: Failed to find static method id of %s.%s %s", className, methodName, signature);
        env->DeleteLocalRef(cls);
        return false;
    }
    info.env = env;
    // On success the local reference passes to the caller, who has to delete it.
    info.classID = cls;
    info.methodID = method;
    return true;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& utf8) {
    std::vector<jchar> units;
    units.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        uint32_t cp = nextCodePoint(utf8, i);
        if (cp >= 0x10000) {
            // Code points above U+FFFF become a surrogate pair: U+1F600 leaves 0xF600, which gives
            // D83D and DE00.
            cp -= 0x10000;
            units.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<jchar>(cp));
        }
    }
    // NewString takes UTF-16 with a length, whereas NewStringUTF expects JNI's modified UTF-8,
    // which encodes such characters and NUL differently.
    return env->NewString(units.data(), static_cast<jsize>(units.size()));
}
