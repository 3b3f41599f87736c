#pragma once
// Plays a 2D skeleton's animations on numbered tracks (0 to kTrackCount - 1) and computes its
// pose, which the renderer draws in the object's local x/y plane. Stepped once per frame in
// the animation phase by the AnimationWorld on game time (a time scale of 0 freezes it), while
// enabled on an active object.
//
// Tracks. Each track has a current entry (an animation, looping or not) and a queue:
//   SetAnimation(track, name, loop)         the animation plays at once from its start; the
//                                           queue is dropped;
//   AddAnimation(track, name, loop, delay)  queued after the last entry of the track: it starts
//                                           `delay` seconds after the entry before it ends. A
//                                           non-looping entry ends at its duration (or at once
//                                           if it already has); a looping one at the end of the
//                                           loop it is playing when the next entry comes up.
//                                           On an empty track it starts `delay` seconds after
//                                           the call.
// Time left over when an entry ends carries into the next. A non-looping entry with nothing
// queued holds its last pose. Tracks are applied in order and a higher track overrides the
// bones it keys. An unknown animation name (or no skeleton) is logged as an error and changes
// nothing. Main thread only.

#include "engine/anim/SkeletonData.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class AnimationWorld;

// A bone placed in skeleton space: the 2 × 2 matrix (a b; c d) maps the bone's local axes into
// skeleton space and (x, y) is its origin.
struct SkeletonBonePose {
    float a = 1, b = 0, c = 0, d = 1;
    float x = 0, y = 0;

    Vector2 Position() const { return {x, y}; }
    // Degrees counter-clockwise of the bone's x axis.
    float WorldRotation() const;
    // A point of the bone's local space (its tip is (length, 0)) in skeleton space.
    Vector2 LocalToSkeleton(Vector2 local) const {
        return {a * local.x + b * local.y + x, c * local.x + d * local.y + y};
    }
};

class SkeletalPlayer final : public Component {
public:
    static constexpr int kTrackCount = 4;

    SkeletalPlayer() = default;
    explicit SkeletalPlayer(SkeletonDataRef skeleton) { SetSkeleton(std::move(skeleton)); }
    ~SkeletalPlayer() override;

    // Clears every track and puts the skeleton in its setup pose.
    void SetSkeleton(SkeletonDataRef skeleton);
    const SkeletonDataRef& Skeleton() const { return skeleton_; }

    bool SetAnimation(int track, std::string_view name, bool loop);
    bool AddAnimation(int track, std::string_view name, bool loop, float delay);
    void ClearTrack(int track);

    // "" when the track has no current entry.
    std::string_view CurrentAnimationName(int track) const;
    bool IsCurrentLooping(int track) const;
    // Seconds since the current entry started (not wrapped by loops).
    float TrackTime(int track) const;
    int QueuedCount(int track) const;

    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale; }

    // Per bone of the skeleton, as of the last step (the setup pose before any).
    std::span<const SkeletonBonePose> Pose() const { return pose_; }
    const SkeletonBonePose* BonePose(std::string_view boneName) const;

    // One step of deltaSeconds of game time (the AnimationWorld calls it; tests may too).
    void Advance(float deltaSeconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationWorld;

    struct Entry {
        const SkeletonAnimation* animation = nullptr;
        bool loop = false;
        float delay = 0;
    };
    struct Track {
        bool hasCurrent = false;
        Entry current;
        float time = 0;      // seconds into the current entry
        float idle = 0;      // seconds an empty track has waited for its first queued entry
        float nextStart = 0; // the current entry's time at which the queue's front starts
        std::vector<Entry> queue;
    };
    struct LocalBone {
        float x, y, rotation, scaleX, scaleY;
    };

    Track* TrackAt(int track);
    const Track* TrackAt(int track) const;
    const SkeletonAnimation* Find(std::string_view name) const;
    // When an entry at this time ends: its duration, or the end of the loop in progress.
    static float EndOf(const Entry& entry, float time);
    void StartEntry(Track& track, Entry entry, float time);
    void AdvanceTrack(Track& track, float dt);
    void ComputePose();

    SkeletonDataRef skeleton_;
    std::array<Track, kTrackCount> tracks_;
    std::vector<LocalBone> local_;
    std::vector<SkeletonBonePose> pose_;
    float timeScale_ = 1;
    AnimationWorld* world_ = nullptr; // the world this player is listed in, while enabled
};

} // namespace engine
