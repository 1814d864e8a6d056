/*
 * Calls static void methods of the Java host by class, name and signature. Both overloads look the
 * method up again on each call and clear a Java exception the call may have raised. A true result
 * therefore means that the call was made, not that the Java code ran to its end.
 */
#include "JniHostChannel.h"

#include "JniHelper.h"

bool JniHostChannel::callStaticVoid(const HostMethod& method, int id, const char* text, int value) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, method.className, method.name, method.signature)) return false;
    // A null text reaches Java as an empty string, so the host method needs no null case.
    jstring jtext = JniHelper::newString(info.env, text ? text : "");
    if (!jtext) {
        JniHelper::clearException(info.env, "NewString");
        info.env->DeleteLocalRef(info.classID);
        return false;
    }
    info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(id), jtext, static_cast<jint>(value));
    JniHelper::clearException(info.env, method.name);
    // Native code that doesn't return to Java soon would pile up local references, so they are
    // deleted here by hand.
    info.env->DeleteLocalRef(jtext);
    info.env->DeleteLocalRef(info.classID);
    return true;
}

bool JniHostChannel::callStaticVoid(const HostMethod& method, int id) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, method.className, method.name, method.signature)) return false;
    info.env->CallStaticVoidMethod(info.classID, info.methodID, static_cast<jint>(id));
    JniHelper::clearException(info.env, method.name);
    info.env->DeleteLocalRef(info.classID);
    return true;
}
