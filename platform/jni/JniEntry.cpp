// The entry points a Java host calls.
#include <jni.h>

#include <memory>

#include "JniHelper.h"
#include "JniHostChannel.h"
#include "app/HostSignIn.h"
#include "app/JavaInterface.h"

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JniHelper::setJavaVM(vm);
    JavaInterface::getInstance()->setChannel(std::make_unique<JniHostChannel>());
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_org_GamePlayHelper_onGameCall(JNIEnv* /*env*/, jclass /*cls*/, jint first, jint state) {
    hostGameCall(static_cast<int>(first), static_cast<int>(state));
}

}  // extern "C"
