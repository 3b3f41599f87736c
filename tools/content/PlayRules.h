#pragma once
// The playability rules of generated charts, all in one place. Times are seconds of music time
// (the note's time is when its arrow reaches the hero's line); distances are world units across
// the road, where the four lane points stand at x = -3, -1, 1 and 3.
//
// ChartGenerator builds notes that obey these rules and PlayabilityCheck verifies every chart
// against them, so a rule changed here changes both. The hero model below is deliberately
// cautious: a real finger is faster and the real contact volumes are smaller, so a chart that
// passes here leaves slack in the game.

#include <array>

namespace content::PlayRules {

// Lanes: note type 0..3 is the lane index, Left, Down, Up, Right from left to right.
inline constexpr int kLaneCount = 4;
inline constexpr std::array<double, kLaneCount> kLaneX = {-3.0, -1.0, 1.0, 3.0};
inline constexpr double kLaneSpacing = 2.0;

// Hero model. Steering follows the finger with a lag, so the speed is what a player can drag
// accurately: one lane in 0.2 s, the whole road (three lanes) in 0.6 s. The hero is clamped
// to the outer lane points.
inline constexpr double kHeroSpeed = 10.0; // world units per second
inline constexpr double kLaneChangeSeconds = kLaneSpacing / kHeroSpeed;
inline constexpr double kHeroMinX = -3.0;
inline constexpr double kHeroMaxX = 3.0;

// Contact model. An arrow crosses the hero's line within this time either side of its note
// time (the slow 3 s arrows of Easy take longest). An opponent arrow kills within kDodgeRadius
// of its lane point, so a hero half-way between two lanes is hit by both; a player arrow is
// only counted as struck within kStrikeRadius, so the hero has to be close to its lane.
inline constexpr double kContactHalfWindowSeconds = 0.15;
inline constexpr double kDodgeRadius = 1.2;
inline constexpr double kStrikeRadius = 0.8;

// Time a player needs to notice that the free lane moved before starting to steer.
inline constexpr double kReactionSeconds = 0.25;

// What a player sees coming: an arrow flies for the difficulty's flight time (the game's
// Normal and Hard, seconds) and can be acted on kReactionSeconds after it came into sight.
// Every chart must be fair to a player who sees kNormalForesightSeconds ahead; a Hard figure
// asks for more than Hard's foresight, so that Hard is won by knowing the song.
inline constexpr double kNormalFlightSeconds = 2.0;
inline constexpr double kHardFlightSeconds = 1.0;
inline constexpr double kNormalForesightSeconds = kNormalFlightSeconds - kReactionSeconds;
inline constexpr double kHardForesightSeconds = kHardFlightSeconds - kReactionSeconds;

// Whole chart. The slowest arrow (Easy) flies 3 s and an arrow is spawned no earlier than
// the music starts, so an earlier note would arrive late and out of time with the music.
inline constexpr double kFirstNoteSeconds = 3.5;
// The level is won when the music ends; the last note leaves the music this much room.
inline constexpr double kEndMarginSeconds = 2.0;
// Opponent notes are never closer than an eighth at 150 bpm (the opponent may play two lanes at
// the same time); player notes may be a sixteenth at 150 bpm apart, a run a finger holds on
// one lane (see MaxPlayerJump).
inline constexpr double kMinOpponentSpacingSeconds = 0.2;
inline constexpr double kMinPlayerSpacingSeconds = 0.1;
// Numbers compared as times are equal within this (chart times are whole milliseconds).
inline constexpr double kTimeEpsilon = 0.002;

// Opponent notes. Within any kOpponentLaneWindowSeconds at most two distinct lanes are used,
// so two lanes are always free; within kAllLanesWindowSeconds never all four, so the hero is
// never boxed in by a sweep. The free lane the hero rests on during an opponent bar moves by
// one lane within the bar; the lane it moved from stays free for kFreeLaneMoveSeconds after
// the hero may leave it (the last arrow on the new lane has passed): time to see the move,
// react and steer across before the next arrow on the old lane reaches the hero's line.
inline constexpr double kOpponentLaneWindowSeconds = 0.5;
inline constexpr int kMaxOpponentLanesPerWindow = 2;
inline constexpr double kAllLanesWindowSeconds = 0.6;
inline constexpr double kFreeLaneMoveSeconds = kReactionSeconds + kLaneChangeSeconds + kContactHalfWindowSeconds;
// An opponent arrow leaves a way off its lane when a neighbouring lane has no opponent arrow
// for kEscapeSeconds up to its arrival, so a hero who stood on that lane (it may have been
// free until the arrow came into sight) can step aside: the neighbour's last arrow passes,
// the hero crosses, and is clear before this one comes, with a little slack for the steering.
// The generator gives every arrow a way off except the ones of a Hard figure.
inline constexpr double kEscapeSeconds = 2.0 * kContactHalfWindowSeconds + kLaneChangeSeconds + 0.05;

// Outside an intro and a breakdown the player never waits longer than this for a note.
inline constexpr double kMaxPlayerRestSeconds = 6.0;

// Player notes follow lines a finger can trace: notes closer than kFastNoteSeconds move at
// most to a neighbouring lane; a jump over j lanes needs j lane changes of time.
inline constexpr double kFastNoteSeconds = 2.0 * kLaneChangeSeconds;
inline constexpr int MaxPlayerJump(double gapSeconds) {
    int jump = 0;
    while (jump < kLaneCount - 1 && (jump + 1) * kLaneChangeSeconds <= gapSeconds + kTimeEpsilon) ++jump;
    return gapSeconds + kTimeEpsilon < kFastNoteSeconds && jump > 1 ? 1 : jump;
}

// Density: notes per second of a style at 120 bpm, growing by kTempoDensityGain per 60 bpm
// faster, never beyond kMaxNotesPerSecond on average over a bar.
inline constexpr double kTempoDensityGain = 0.2;
inline constexpr double kMinNotesPerSecond = 0.8;
inline constexpr double kMaxNotesPerSecond = 3.5;

} // namespace content::PlayRules
