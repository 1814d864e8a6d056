// Runs the game's JNI library inside a real Java VM, with Java stand-ins for the host classes.
#ifdef MELONADE_LIBJVM

#include <dlfcn.h>
#include <jni.h>

#include "eng/app/Director.h"
#include "app/HostSignIn.h"
#include "app/JavaInterface.h"
#include "support/DataTestSupport.h"
#include "eng/schedule/Scheduler.h"

// The VM signals itself (SIGSEGV for safepoints and null checks) and keeps memory to the end.
// The game library carries its own copy of the game, bound to this program's copy when the VM
// loads it, so the same globals are defined twice on purpose.
extern "C" const char* __asan_default_options() {
    // AddressSanitizer looks this function up by name at start-up, so it needs C linkage and this
    // exact name.
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0:detect_odr_violation=0";
}

namespace {

using CreateJavaVM = jint (*)(JavaVM**, void**, void*);

// One VM per process; it lives until the process ends.
JNIEnv* javaEnv() {
    // The static makes the attempt happen once. A failure is remembered too: later calls return
    // null again without another try.
    static JNIEnv* env = [] {
        JNIEnv* created = nullptr;
        // The library is never closed, as the VM keeps running from it. RTLD_GLOBAL makes its
        // symbols visible to libraries loaded later.
        void* jvm = dlopen(MELONADE_LIBJVM, RTLD_NOW | RTLD_GLOBAL);
        if (!jvm) return created;
        auto create = reinterpret_cast<CreateJavaVM>(dlsym(jvm, "JNI_CreateJavaVM"));
        if (!create) return created;
        std::string classPath = std::string("-Djava.class.path=") + MELONADE_HOST_CLASSES;
        // The option points into classPath, so that string must live until the VM has been
        // created. -Xrs reduces the VM's own use of operating system signals.
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        JavaVM* vm = nullptr;
        // The returned JNIEnv belongs to the thread that created the VM and must not be used from
        // another one.
        if (create(&vm, reinterpret_cast<void**>(&created), &args) != JNI_OK) created = nullptr;
        return created;
    }();
    return env;
}

// The arguments must match the descriptor in number and type, because JNI does not check them. A
// failed ASSERT leaves only this helper, so the calling test goes on.
void callStatic(JNIEnv* env, const char* cls, const char* name, const char* sig, jvalue* args) {
    jclass c = env->FindClass(cls);
    ASSERT_NE(c, nullptr) << cls;
    jmethodID m = env->GetStaticMethodID(c, name, sig);
    ASSERT_NE(m, nullptr) << name;
    env->CallStaticVoidMethodA(c, m, args);
    EXPECT_FALSE(env->ExceptionCheck()) << name;
    // Most JNI calls are not allowed while an exception is pending, so it is reported once and
    // then cleared.
    env->ExceptionClear();
    // This thread was not entered from Java, so local references are not released by a return and
    // would pile up.
    env->DeleteLocalRef(c);
}

// Fetches the calls noted on the Java side as plain text. The tests compare the whole list, so
// they depend on a fetch also emptying it.
std::vector<std::string> takeJavaCalls(JNIEnv* env) {
    std::vector<std::string> out;
    jclass c = env->FindClass("org/GameJavaHelper");
    jmethodID m = env->GetStaticMethodID(c, "takeCalls", "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(c, m));
    for (jsize i = 0; i < env->GetArrayLength(array); ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        const jchar* chars = env->GetStringChars(s, nullptr);
        // The characters from GetStringChars() need not end in a zero, so the length is asked for
        // separately, and the copy is made before they are released.
        std::u16string utf16(reinterpret_cast<const char16_t*>(chars), static_cast<size_t>(env->GetStringLength(s)));
        env->ReleaseStringChars(s, chars);
        std::string narrow;
        // Units outside ASCII become a question mark to keep the expected strings readable.
        // Because that hides which character arrived, the next line adds a tag at the end of the
        // record when it contains U+00FC.
        for (char16_t u : utf16) narrow += u < 0x80 ? static_cast<char>(u) : '?';
        out.push_back(narrow + (utf16.find(u'\u00FC') != std::u16string::npos ? "[u-umlaut]" : ""));
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(array);
    env->DeleteLocalRef(c);
    return out;
}

class JvmHostTest : public testing::Test {
protected:
    // Loads the library once for all tests here, and its JNI_OnLoad installs the channel. Without
    // a VM this returns quietly and SetUp() fails each test with a message.
    static void SetUpTestSuite() {
        JNIEnv* env = javaEnv();
        if (!env) return;
        jvalue path;
        path.l = env->NewStringUTF(MELONADE_JNI_LIBRARY);
        callStatic(env, "org/GamePlayHelper", "load", "(Ljava/lang/String;)V", &path);
        env->DeleteLocalRef(path.l);
    }
    void SetUp() override {
        env = javaEnv();
        ASSERT_NE(env, nullptr) << "no Java VM from " << MELONADE_LIBJVM;
        // The channel is only checked, not installed again, so a test in this suite must leave it
        // in place.
        ASSERT_NE(JavaInterface::getInstance()->getChannel(), nullptr) << "JNI_OnLoad installs the Java host";
        // Throws away calls left by an earlier test.
        takeJavaCalls(env);
    }
    JNIEnv* env = nullptr;
};

TEST_F(JvmHostTest, EveryEventReachesJavaWithItsArguments) {
    JavaInterface* host = JavaInterface::getInstance();
    host->callAdvertEventMethod(ADVERT_EVENT_LAUNCH);
    host->callGameEventMethod(GAME_EVENT_SIGN_IN, "", 0);
    host->callGameEventMethod(GAME_EVENT_SIGN_OUT, "", 0);
    host->callGameEventMethod(GAME_EVENT_SHOW_RANKING, "", 0);
    host->callGameEventMethod(GAME_EVENT_SHOW_RANKING, "LEADERBOARD00003", 0);
    host->callAdvertEventMethod(ADVERT_EVENT_PAUSE);
    host->callGameEventMethod(GAME_EVENT_SUBMIT_SCORE, "LEADERBOARD00001", 31);
    host->callAdvertEventMethod(ADVERT_EVENT_GAME_OVER);
    // The bytes C3 BC are UTF-8 for U+00FC, which must arrive as one character. In the next call
    // FF is never valid and C3 lacks its second byte, so each turns into one substitute character
    // while "bad" survives.
    host->callGameEventMethod(GAME_EVENT_SUBMIT_SCORE, "Gr\xC3\xBCn", -2);
    host->callGameEventMethod(GAME_EVENT_SUBMIT_SCORE, "bad\xFF\xC3", 1);
    host->callAdvertEventMethod(ADVERT_EVENT_EXIT);
    // Each record reads name, id, text and value, and advert events stop after the id. The order
    // must match the order of the calls above.
    EXPECT_EQ(takeJavaCalls(env), (std::vector<std::string>{
                                      "onAdEvent|0",
                                      "onPlayEvent|1||0",
                                      "onPlayEvent|2||0",
                                      "onPlayEvent|3||0",
                                      "onPlayEvent|3|LEADERBOARD00003|0",
                                      "onAdEvent|2",
                                      "onPlayEvent|4|LEADERBOARD00001|31",
                                      "onAdEvent|4",
                                      "onPlayEvent|4|Gr?n|-2[u-umlaut]",
                                      "onPlayEvent|4|bad??|1",
                                      "onAdEvent|5",
                                  }));
}

TEST_F(JvmHostTest, AMissingClassOrSignatureSendsNothingAndLeavesNoException) {
    HostChannel* channel = JavaInterface::getInstance()->getChannel();
    LogCapture log;
    // Calls the channel directly, since the wrapper methods use fixed names. The three calls try
    // an unknown class, a long where the method takes an int, and a descriptor without the last
    // int.
    EXPECT_FALSE(channel->callStaticVoid({"org/NoSuchHelper", "onAdEvent", "(I)V"}, 1));
    EXPECT_FALSE(channel->callStaticVoid({"org/GameJavaHelper", "onAdEvent", "(J)V"}, 1));
    EXPECT_FALSE(channel->callStaticVoid({"org/GameJavaHelper", "onPlayEvent", "(ILjava/lang/String;)V"}, 1, "x", 2));
    // A failed JNI lookup leaves an exception pending; the channel must clear it, or the next JNI
    // call on this thread would be invalid.
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(log.containsFault("Failed to find class org/NoSuchHelper"));
    EXPECT_TRUE(log.containsFault("Failed to find static method id of org/GameJavaHelper.onAdEvent (J)V"));
    EXPECT_TRUE(takeJavaCalls(env).empty());
}

TEST_F(JvmHostTest, ASignInReportFromAJavaThreadIsHandledOnTheMainThread) {
    std::vector<bool> seen;
    setSignStateHandler([&](bool signedIn) { seen.push_back(signedIn); });
    // 0 reports signed in and 1 signed out. The expected order holds only if each report has been
    // queued by the time its call returns.
    for (int state : {0, 1, 0}) {
        jvalue arg;
        arg.i = state;
        callStatic(env, "org/GamePlayHelper", "reportFromHostThread", "(I)V", &arg);
    }
    EXPECT_TRUE(seen.empty()) << "the Java thread must only hand the report over";
    // A single update delivers all three waiting reports, in the order they came.
    eng::Director::getInstance().getScheduler()->update(0);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    setSignStateHandler(nullptr);
}

}  // namespace

#endif  // MELONADE_LIBJVM
