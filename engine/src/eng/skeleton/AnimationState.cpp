/*
 * Plays animations on numbered tracks. A track holds its current entry, which owns a chain of
 * queued ones in _next and, during a cross-fade, the outgoing one in _previous. update advances
 * time and brings queued entries forward, while apply poses a skeleton from the current entries
 * without moving time. End and completion events gather in _reports and go out through
 * flushReports once the tracks are settled, so listeners may change animations. Entries that have
 * left play stay in _retired until then, because reports point to them.
 */
#include "eng/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

namespace eng {

AnimationState::~AnimationState() = default;

// The order of the pair matters: a mix from A to B says nothing about B to A. A pair without a mix
// gives 0, which setCurrent treats as a hard cut.
void AnimationState::setMix(const std::string& from, const std::string& to, float duration) {
    _mixes[{from, to}] = duration;
}

float AnimationState::getMix(const std::string& from, const std::string& to) const {
    auto it = _mixes.find({from, to});
    return it == _mixes.end() ? 0.0f : it->second;
}

// Grows the list as needed, so a reference returned earlier may no longer be valid. Callers must
// rule out negative tracks first.
std::unique_ptr<TrackEntry>& AnimationState::slot(int track) {
    if (_tracks.size() <= static_cast<std::size_t>(track)) _tracks.resize(track + 1);
    return _tracks[track];
}

TrackEntry* AnimationState::getCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[track].get();
}

void AnimationState::retire(std::unique_ptr<TrackEntry> entry) {
    _reports.push_back({true, entry.get(), 0});
    // An entry still fading out gets no end report here; setCurrent made one when it was replaced.
    if (entry->_previous) _retired.push_back(std::move(entry->_previous));
    if (entry->_next) endAll(std::move(entry->_next));
    _retired.push_back(std::move(entry));
}

void AnimationState::endAll(std::unique_ptr<TrackEntry> entry) {
    while (entry) {
        // Unlinked before retire, which would otherwise end the rest of the chain itself by
        // recursion.
        std::unique_ptr<TrackEntry> next = std::move(entry->_next);
        retire(std::move(entry));
        entry = std::move(next);
    }
}

void AnimationState::setCurrent(int track, std::unique_ptr<TrackEntry> entry) {
    std::unique_ptr<TrackEntry>& current = slot(track);
    if (current) {
        std::unique_ptr<TrackEntry> old = std::move(current);
        // The end is reported at the moment of replacement, even if the entry goes on fading out.
        _reports.push_back({true, old.get(), 0});
        // If the old entry was itself in mid-fade, its own predecessor is dropped, so at most two
        // animations blend on a track.
        if (old->_previous) _retired.push_back(std::move(old->_previous));
        float mix = getMix(old->getAnimationName(), entry->getAnimationName());
        if (mix > 0) {
            entry->_mixDuration = mix;
            entry->_mixTime = 0;
            entry->_previous = std::move(old);
        } else {
            _retired.push_back(std::move(old));
        }
    }
    current = std::move(entry);
}

TrackEntry* AnimationState::setAnimation(int track, const Animation& animation, bool loop) {
    if (track < 0) return nullptr;
    std::unique_ptr<TrackEntry>& current = slot(track);
    // Queued entries end with their own reports; setCurrent deals only with the playing one.
    if (current && current->_next) endAll(std::move(current->_next));
    auto entry = std::make_unique<TrackEntry>();
    // Kept by address, so the animation must outlive the entry.
    entry->_animation = &animation;
    entry->_track = track;
    entry->_loop = loop;
    TrackEntry* result = entry.get();
    setCurrent(track, std::move(entry));
    flushReports();
    return result;
}

TrackEntry* AnimationState::addAnimation(int track, const Animation& animation, bool loop, float delay) {
    if (track < 0) return nullptr;
    std::unique_ptr<TrackEntry>& current = slot(track);
    // On an empty track the animation starts at once and the delay is not used.
    if (!current) return setAnimation(track, animation, loop);
    TrackEntry* last = current.get();
    // The delay is measured in the time of the entry before it, which takes over from it.
    while (last->_next) last = last->_next.get();
    auto entry = std::make_unique<TrackEntry>();
    entry->_animation = &animation;
    entry->_track = track;
    entry->_loop = loop;
    // Zero or less counts back from the point where the fade would end together with the last
    // animation: duration 2 and mix 0.5 turn a delay of 0 into 1.5, and -0.2 into 1.3.
    if (delay <= 0) delay += std::max(0.0f, last->_animation->duration - getMix(last->getAnimationName(), animation.name));
    entry->_delay = delay;
    TrackEntry* result = entry.get();
    last->_next = std::move(entry);
    return result;
}

void AnimationState::clearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= _tracks.size() || !_tracks[track]) return;
    retire(std::move(_tracks[track]));
    flushReports();
}

void AnimationState::clearTracks() {
    for (auto& track : _tracks)
        if (track) retire(std::move(track));
    // Flushed after the loop, so an animation started by a listener is not cleared by this same
    // call.
    flushReports();
}

void AnimationState::applyEntry(const TrackEntry& entry, Skeleton& skeleton) {
    if (entry._previous && entry._mixDuration > 0) {
        const TrackEntry& prev = *entry._previous;
        applyAnimation(*prev._animation, skeleton, prev._time, prev._loop, 1.0f);
        // The outgoing pose is applied in full and the new one over it with growing weight: 0.1 s
        // into a 0.4 s mix gives 0.25.
        float alpha = std::min(1.0f, entry._mixTime / entry._mixDuration);
        applyAnimation(*entry._animation, skeleton, entry._time, entry._loop, alpha);
    } else {
        applyAnimation(*entry._animation, skeleton, entry._time, entry._loop, 1.0f);
    }
}

bool AnimationState::apply(Skeleton& skeleton) const {
    bool any = std::any_of(_tracks.begin(), _tracks.end(), [](const auto& t) { return t != nullptr; });
    if (!any) return false;
    skeleton.setToSetupPose();
    // Tracks apply in rising order, so higher ones act on the result of lower ones.
    for (const auto& track : _tracks)
        if (track) applyEntry(*track, skeleton);
    return true;
}

void AnimationState::update(float dt, Skeleton* skeleton) {
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        if (!_tracks[i]) continue;
        TrackEntry* e = _tracks[i].get();
        if (e->_previous) {
            // The outgoing animation keeps moving while it fades.
            e->_previous->_time += dt;
            e->_mixTime += dt;
            if (e->_mixTime >= e->_mixDuration) _retired.push_back(std::move(e->_previous));
        }
        float last = e->_time;
        e->_time += dt;
        float duration = e->_animation->duration;
        if (e->_loop) {
            if (duration > 0) {
                // With duration 2, a step from 3.9 to 4.1 raises the count from 1 to 2 and reports
                // loop 2. A step across several ends makes one report with the final count.
                int loops = static_cast<int>(std::floor(e->_time / duration));
                if (loops > static_cast<int>(std::floor(last / duration))) _reports.push_back({false, e, loops});
            }
        } else if (!e->_completed && e->_time >= duration) {
            e->_completed = true;
            _reports.push_back({false, e, 1});
        }
        if (e->_next && e->_time >= e->_next->_delay) {
            std::unique_ptr<TrackEntry> next = std::move(e->_next);
            // The overshoot carries over: at time 1.52 with a delay of 1.5, the next entry starts
            // at 0.02.
            next->_time = e->_time - next->_delay;
            setCurrent(static_cast<int>(i), std::move(next));
        } else if (!e->_loop && !e->_next && e->_time >= duration) {
            // The track is emptied below and apply will then pass it by, so the end pose is
            // written to the skeleton now.
            if (skeleton) {
                skeleton->setToSetupPose();
                applyEntry(*e, *skeleton);
            }
            retire(std::move(_tracks[i]));
        }
    }
    flushReports();
}

void AnimationState::flushReports() {
    // A listener that changes animations gets back here; it returns at once and the outer loop
    // delivers its reports.
    if (_flushing) return;
    _flushing = true;
    // Listeners may queue more reports (by setting animations); they are handled in the same pass.
    for (std::size_t i = 0; i < _reports.size(); ++i) {
        // Copied, because a listener may add reports and make the vector move its storage.
        Report r = _reports[i];
        int track = r.entry->_track;
        if (r.end) {
            if (r.entry->_onEnd) r.entry->_onEnd(track);
            if (_onEnd) _onEnd(track);
        } else {
            if (_onComplete) _onComplete(track, r.loopCount);
        }
    }
    _reports.clear();
    // Ended entries are destroyed only after the listeners have run, so pointers to them must not
    // be kept beyond this.
    _retired.clear();
    _flushing = false;
}

}  // namespace eng
