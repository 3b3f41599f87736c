/*
 * Steps a skeleton's animation tracks through time and turns the result into one matrix and origin
 * per bone. Advance scales the time step, lets AdvanceTrack move each track on and start queued
 * entries that are due, then has ComputePose rebuild the pose from the setup pose, the tracks and
 * the parent chain. Track entries hold plain pointers into the skeleton data, which skeleton_
 * keeps alive, so changing the skeleton must also clear the tracks. SetAnimation, AddAnimation and
 * ClearTrack change only the tracks; the pose follows at the next Advance.
 */
#include "engine/anim/SkeletalPlayer.h"

#include "engine/anim/AnimationWorld.h"
#include "engine/core/Assert.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Multiplying by this turns radians into degrees, and dividing by it turns degrees into radians.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The shorter way from a to b, in degrees (-180..180).
float AngleBetween(float a, float b) {
    // fmod keeps the sign of its input, so d lies between -360 and 360 and one correction is
    // enough. From 350 to 10 it is -340, which becomes 20; from 10 to 350 it is 340, which becomes
    // -20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

template <typename Key, typename Value, typename Lerp>
Value SampleKeys(const std::vector<Key>& keys, float t, Value Key::*field, Lerp lerp) {
    if (t <= keys.front().time) return keys.front().*field;
    if (t >= keys.back().time) return keys.back().*field;
    // Finds the first key later than t. The two checks above rule out both ends of the list, so
    // the key before it exists as well. Where several keys share a time, the last of them is the
    // one blended from.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& a = *(next - 1);
    const Key& b = *next;
    float span = b.time - a.time;
    return span > 0 ? lerp(a.*field, b.*field, (t - a.time) / span) : b.*field;
}

// Blends along the shorter arc, so halfway from 350 to 10 is 360 rather than 180. The result is
// not wrapped, which does not matter to the sine and cosine it ends up in.
float SampleRotate(const std::vector<SkeletonRotateKey>& keys, float t) {
    return SampleKeys(keys, t, &SkeletonRotateKey::angle,
                      [](float a, float b, float f) { return a + AngleBetween(a, b) * f; });
}

Vector2 SampleTranslate(const std::vector<SkeletonTranslateKey>& keys, float t) {
    return SampleKeys(keys, t, &SkeletonTranslateKey::offset,
                      [](Vector2 a, Vector2 b, float f) { return Vector2::Lerp(a, b, f); });
}

} // namespace

// (a, c) is where the bone's x axis points in skeleton space, so its angle is the rotation, from
// -180 to 180 degrees.
float SkeletonBonePose::WorldRotation() const { return std::atan2(c, a) * kDegrees; }

// Takes a player that is still listed out of the world, which would otherwise keep a pointer to a
// destroyed object.
SkeletalPlayer::~SkeletalPlayer() {
    if (world_) world_->Remove(*this);
}

void SkeletalPlayer::OnEnable() {
    // Without an AnimationWorld service the player is not listed, and it moves only when something
    // calls Advance directly.
    if (AnimationWorld* world = Service<AnimationWorld>::TryGet()) world->Add(*this);
}

void SkeletalPlayer::OnDisable() {
    if (world_) world_->Remove(*this);
}

void SkeletalPlayer::SetSkeleton(SkeletonDataRef skeleton) {
    skeleton_ = std::move(skeleton);
    // The entries still point into the previous skeleton, which may already be gone; ClearTrack
    // drops those pointers without following them.
    for (int t = 0; t < kTrackCount; ++t) ClearTrack(t);
    const size_t bones = skeleton_ ? skeleton_->Bones().size() : 0;
    local_.resize(bones);
    pose_.resize(bones);
    // Makes the setup pose available before the first step. With a null skeleton both arrays are
    // now empty and this does nothing.
    ComputePose();
}

SkeletalPlayer::Track* SkeletalPlayer::TrackAt(int track) {
    BR_ASSERT(track >= 0 && track < kTrackCount, "skeletal track index out of range");
    return &tracks_[static_cast<size_t>(track)];
}

const SkeletalPlayer::Track* SkeletalPlayer::TrackAt(int track) const {
    BR_ASSERT(track >= 0 && track < kTrackCount, "skeletal track index out of range");
    return &tracks_[static_cast<size_t>(track)];
}

const SkeletonAnimation* SkeletalPlayer::Find(std::string_view name) const {
    if (!skeleton_) {
        Log::Error("skeletal: \"{}\" has no skeleton to play \"{}\"", GetGameObject().Name(), name);
        return nullptr;
    }
    const SkeletonAnimation* animation = skeleton_->FindAnimation(name);
    if (!animation) Log::Error("skeletal: skeleton \"{}\" has no animation \"{}\"", skeleton_->Name(), name);
    return animation;
}

// For a loop this is the next multiple of the duration after time: with duration 2 and time 5 it
// is 6, and at exactly 4 it is also 6. A zero duration returns early, which avoids dividing by it.
float SkeletalPlayer::EndOf(const Entry& entry, float time) {
    const float duration = entry.animation->duration;
    if (!entry.loop || duration <= 0) return duration;
    return (std::floor(time / duration) + 1) * duration;
}

void SkeletalPlayer::StartEntry(Track& track, Entry entry, float time) {
    track.hasCurrent = true;
    track.current = entry;
    track.time = time;
    track.idle = 0;
    // nextStart belongs to the entry at the front of the queue, so the caller must have removed
    // the starting entry first. With an empty queue the old value stays, but it is not read until
    // AddAnimation sets it.
    if (!track.queue.empty()) track.nextStart = EndOf(entry, time) + track.queue.front().delay;
}

bool SkeletalPlayer::SetAnimation(int trackIndex, std::string_view name, bool loop) {
    Track& track = *TrackAt(trackIndex);
    const SkeletonAnimation* animation = Find(name);
    // The lookup comes before any change, so an unknown name leaves the track playing as it was.
    // Naming the current animation again restarts it from 0.
    if (!animation) return false;
    track.queue.clear();
    StartEntry(track, {animation, loop, 0}, 0);
    return true;
}

bool SkeletalPlayer::AddAnimation(int trackIndex, std::string_view name, bool loop, float delay) {
    Track& track = *TrackAt(trackIndex);
    const SkeletonAnimation* animation = Find(name);
    if (!animation) return false;
    // A negative delay counts as 0, so an entry cannot cut into the one before it.
    Entry entry{animation, loop, std::max(delay, 0.0f)};
    // The entry right after the current one learns when it starts now, while the loop the
    // current entry is playing is known.
    // A non-looping entry that already ended lets the next one start at once.
    if (track.queue.empty() && track.hasCurrent)
        track.nextStart = std::max(EndOf(track.current, track.time), track.time) + entry.delay;
    if (track.queue.empty() && !track.hasCurrent) track.idle = 0;
    // An entry queued behind another gets no start time yet; StartEntry works it out when the one
    // before it begins.
    track.queue.push_back(entry);
    return true;
}

void SkeletalPlayer::ClearTrack(int trackIndex) {
    Track& track = *TrackAt(trackIndex);
    track.hasCurrent = false;
    track.current = {};
    track.time = 0;
    track.idle = 0;
    track.queue.clear();
}

// The view points at the name inside the skeleton data, so it must not outlive that data.
std::string_view SkeletalPlayer::CurrentAnimationName(int track) const {
    const Track& t = *TrackAt(track);
    return t.hasCurrent ? std::string_view(t.current.animation->name) : std::string_view{};
}

bool SkeletalPlayer::IsCurrentLooping(int track) const {
    const Track& t = *TrackAt(track);
    return t.hasCurrent && t.current.loop;
}

float SkeletalPlayer::TrackTime(int track) const { return TrackAt(track)->time; }

int SkeletalPlayer::QueuedCount(int track) const { return static_cast<int>(TrackAt(track)->queue.size()); }

// Null without a skeleton or for an unknown bone. The pointer leads into pose_, which SetSkeleton
// resizes, so fetch it again after a skeleton change.
const SkeletonBonePose* SkeletalPlayer::BonePose(std::string_view boneName) const {
    int index = skeleton_ ? skeleton_->FindBone(boneName) : -1;
    return index >= 0 ? &pose_[static_cast<size_t>(index)] : nullptr;
}

void SkeletalPlayer::AdvanceTrack(Track& track, float dt) {
    if (track.hasCurrent)
        track.time += dt;
    else if (!track.queue.empty())
        track.idle += dt;
    // Loops because one long step can pass several short entries; each pass removes one, so it
    // ends.
    while (!track.queue.empty()) {
        float startsAt = track.hasCurrent ? track.nextStart : track.queue.front().delay;
        float now = track.hasCurrent ? track.time : track.idle;
        if (now < startsAt) break;
        Entry next = track.queue.front();
        track.queue.erase(track.queue.begin());
        // The time past the start carries over. If the current entry is at 1.4 and the next was
        // due at 1.2, the next begins at 0.2, and StartEntry uses that time to place the entry
        // after it.
        StartEntry(track, next, now - startsAt);
    }
}

void SkeletalPlayer::Advance(float deltaSeconds) {
    if (!skeleton_) return;
    const float dt = deltaSeconds * timeScale_;
    for (Track& track : tracks_) AdvanceTrack(track, dt);
    // Runs even when dt is 0, so a track changed while time is frozen still shows its new pose.
    ComputePose();
}

void SkeletalPlayer::ComputePose() {
    if (!skeleton_) return;
    const auto& bones = skeleton_->Bones();
    // Starting from the setup pose each time lets a bone that no track keys any more return to it.
    for (size_t i = 0; i < bones.size(); ++i)
        local_[i] = {bones[i].x, bones[i].y, bones[i].rotation, bones[i].scaleX, bones[i].scaleY};
    for (const Track& track : tracks_) {
        if (!track.hasCurrent) continue;
        const SkeletonAnimation& animation = *track.current.animation;
        // At time 5 with duration 2, a loop samples at 1 and a non-looping entry holds at 2. A
        // zero duration samples at 0 and keeps fmod away from a zero divisor.
        float t = animation.duration <= 0 ? 0
                  : track.current.loop    ? std::fmod(track.time, animation.duration)
                                          : std::min(track.time, animation.duration);
        for (const SkeletonTimeline& timeline : animation.timelines) {
            const SkeletonBone& setup = bones[static_cast<size_t>(timeline.bone)];
            LocalBone& local = local_[static_cast<size_t>(timeline.bone)];
            // Keys are offsets from the setup pose, not from a lower track's result, so a higher
            // track replaces rather than adds. Rotation and translation are separate: a track
            // keying only rotation leaves a lower track's translation in place.
            if (!timeline.rotate.empty()) local.rotation = setup.rotation + SampleRotate(timeline.rotate, t);
            if (!timeline.translate.empty()) {
                Vector2 offset = SampleTranslate(timeline.translate, t);
                local.x = setup.x + offset.x;
                local.y = setup.y + offset.y;
            }
        }
    }
    // Parents come before their children, so each parent's pose is ready when needed.
    for (size_t i = 0; i < bones.size(); ++i) {
        const LocalBone& l = local_[i];
        float r = l.rotation / kDegrees;
        // The local matrix scales along the bone's own axes first and then rotates.
        float la = std::cos(r) * l.scaleX, lb = -std::sin(r) * l.scaleY;
        float lc = std::sin(r) * l.scaleX, ld = std::cos(r) * l.scaleY;
        SkeletonBonePose& p = pose_[i];
        if (bones[i].parent < 0) {
            p = {la, lb, lc, ld, l.x, l.y};
            continue;
        }
        const SkeletonBonePose& q = pose_[static_cast<size_t>(bones[i].parent)];
        // Parent matrix times local matrix, with the local origin carried through the parent. For
        // a parent at (10, 0) turned 90 degrees with scale 1, a child at local (5, 0) lands at
        // (10, 5).
        p = {q.a * la + q.b * lc, q.a * lb + q.b * ld,         q.c * la + q.d * lc,
             q.c * lb + q.d * ld, q.a * l.x + q.b * l.y + q.x, q.c * l.x + q.d * l.y + q.y};
    }
}

} // namespace engine
