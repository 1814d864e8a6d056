#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "eng/skeleton/Skeleton.h"

namespace eng {

using TrackListener = std::function<void(int trackIndex)>;
using TrackCompleteListener = std::function<void(int trackIndex, int loopCount)>;

// One animation playing or queued on a track. Valid until its end has been reported.
class TrackEntry {
public:
    const Animation& getAnimation() const { return *_animation; }
    const std::string& getAnimationName() const { return _animation->name; }
    bool getLoop() const { return _loop; }
    float getTime() const { return _time; }
    bool isMixing() const { return _previous != nullptr; }

    // Called when this entry stops being played: it finished, or was replaced or cleared.
    void setEndListener(TrackListener listener) { _onEnd = std::move(listener); }

private:
    friend class AnimationState;
    const Animation* _animation = nullptr;
    int _track = 0;
    bool _loop = false;
    float _delay = 0;      // queued: the current entry's time at which this one takes over
    float _time = 0;
    float _mixTime = 0;
    float _mixDuration = 0;
    bool _completed = false;
    std::unique_ptr<TrackEntry> _previous;  // faded out while this one fades in
    std::unique_ptr<TrackEntry> _next;      // queued after this one
    TrackListener _onEnd;
};

// Which animations play on which track, their crossfades, and the end and complete reports.
// Listeners are called after the state has changed, so they may set new animations.
class AnimationState {
public:
    AnimationState() = default;
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    void setMix(const std::string& from, const std::string& to, float duration);
    float getMix(const std::string& from, const std::string& to) const;

    // Replaces what plays on the track (and drops what was queued there).
    TrackEntry* setAnimation(int track, const Animation& animation, bool loop);
    // Queues after the last entry of the track. delay <= 0: start when the entry before it ends,
    // less the mix time between the two, plus delay.
    TrackEntry* addAnimation(int track, const Animation& animation, bool loop, float delay);
    TrackEntry* getCurrent(int track) const;
    void clearTracks();
    void clearTrack(int track);

    void setEndListener(TrackListener listener) { _onEnd = std::move(listener); }
    void setCompleteListener(TrackCompleteListener listener) { _onComplete = std::move(listener); }

    // Advances every track. An entry that finishes here poses `skeleton` (when given) at its last
    // frame before it leaves, so the pose holds that frame afterwards.
    void update(float dt, Skeleton* skeleton = nullptr);
    // Poses the skeleton from the current entries; false when no track has one (the pose is left alone).
    bool apply(Skeleton& skeleton) const;

private:
    struct Report {
        bool end;
        TrackEntry* entry;
        int loopCount;
    };
    std::unique_ptr<TrackEntry>& slot(int track);
    void setCurrent(int track, std::unique_ptr<TrackEntry> entry);
    void retire(std::unique_ptr<TrackEntry> entry);
    void endAll(std::unique_ptr<TrackEntry> entry);
    void flushReports();
    static void applyEntry(const TrackEntry& entry, Skeleton& skeleton);

    std::vector<std::unique_ptr<TrackEntry>> _tracks;
    std::map<std::pair<std::string, std::string>, float> _mixes;
    TrackListener _onEnd;
    TrackCompleteListener _onComplete;
    std::vector<Report> _reports;
    std::vector<std::unique_ptr<TrackEntry>> _retired;  // kept alive until their end is reported
    bool _flushing = false;
};

}  // namespace eng
