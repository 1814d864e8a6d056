/*
 * Records each event with the current game time, then passes it to the channel if one is
 * installed, so the record does not depend on delivery.
 */
#include "app/JavaInterface.h"

#include <new>

#include "eng/app/Director.h"
#include "eng/base/Log.h"

// The header's extern declarations give these external linkage; a namespace-scope const is
// otherwise local to its file.
const char* const javaClassName = "org/GameJavaHelper";
const char* const javaGameMethod = "onPlayEvent";
const char* const javAdvertMethod = "onAdEvent";
const char* const javaGameSignature = "(ILjava/lang/String;I)V";
const char* const javaAdvertSignature = "(I)V";

JavaInterface* JavaInterface::getInstance() {
    static JavaInterface* instance = new (std::nothrow) JavaInterface();
    return instance;
}

void JavaInterface::setChannel(std::unique_ptr<HostChannel> channel) {
    // Destroys the former channel, so pointers from getChannel become invalid.
    _channel = std::move(channel);
    // Lets the warning appear once more if the channel is later taken away.
    _missingChannelLogged = false;
}

void JavaInterface::callGameEventMethod(GameEventId id, const char* text, int value) {
    const char* safeText = text ? text : "";
    record({eng::Director::getInstance().getTotalTime(), javaGameMethod, id, true, safeText, value});
    if (_channel) _channel->callStaticVoid({javaClassName, javaGameMethod, javaGameSignature}, id, safeText, value);
}

void JavaInterface::callAdvertEventMethod(AdvertEventId id) {
    record({eng::Director::getInstance().getTotalTime(), javAdvertMethod, id, false, {}, 0});
    if (_channel) _channel->callStaticVoid({javaClassName, javAdvertMethod, javaAdvertSignature}, id);
}

void JavaInterface::record(HostCallRecord entry) {
    if (!_channel && !_missingChannelLogged) {
        eng::logWarning("no host application: %s and later host calls are not sent", entry.call.c_str());
        _missingChannelLogged = true;
    }
    _records.push_back(std::move(entry));
}
