#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/HostChannel.h"
#include "common/GameEnums.h"

extern const char* const javaClassName;    // "org/GameJavaHelper"
extern const char* const javaGameMethod;   // "onPlayEvent"
extern const char* const javAdvertMethod;  // "onAdEvent"
extern const char* const javaGameSignature;    // "(ILjava/lang/String;I)V"
extern const char* const javaAdvertSignature;  // "(I)V"

// One outgoing host call, kept for the run report.
struct HostCallRecord {
    double time = 0;    // seconds of game time
    std::string call;   // javaGameMethod or javAdvertMethod
    int id = 0;
    bool hasText = false;  // only the game events carry a text and a value
    std::string text;
    int value = 0;
};

// The game's two calls to the host application. Main thread only.
class JavaInterface {
public:
    static JavaInterface* getInstance();

    void callGameEventMethod(GameEventId id, const char* text, int value);
    void callAdvertEventMethod(AdvertEventId id);

    // The channel the calls go through; without one they are recorded and go nowhere.
    void setChannel(std::unique_ptr<HostChannel> channel);
    HostChannel* getChannel() const { return _channel.get(); }

    const std::vector<HostCallRecord>& records() const { return _records; }
    void clearRecords() { _records.clear(); }

private:
    JavaInterface() = default;
    void record(HostCallRecord entry);

    std::unique_ptr<HostChannel> _channel;
    std::vector<HostCallRecord> _records;
    bool _missingChannelLogged = false;
};
