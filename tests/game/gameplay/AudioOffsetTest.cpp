// The player's audio offset holds the level's clock back: arrows meet the hero's line that
// much later on the device's clock, and the song still ends when the heard music does.
#include "StageFixture.h"

#include "game/common/TimingSettings.h"

#include "engine/particles/ParticleWorld.h"
#include "engine/store/KeyValueStore.h"

#include <gtest/gtest.h>

#include <optional>

namespace game::test {
namespace {

// The device time at which the one arrow of a note at 1 s crosses the hero's line (z = 0),
// found between the two frames around it.
std::optional<double> DeviceCrossing(int32_t audioOffsetMs, double framesPerSecond) {
    // The fixture comes first: the offset is set through it and before Start, so the whole flight
    // runs with the offset in force.
    StageFixture f({.framesPerSecond = framesPerSecond});
    TimingSettings::SetAudioOffsetMs(audioOffsetMs);
    f.Start({{1000, 2, true}}, 2.0f);
    // Stays empty until an arrow has been seen once, since a crossing can only be told from two
    // samples of z.
    std::optional<float> lastZ;
    double lastDevice = 0;
    // Gives up after ten times the frame rate in steps, for example 300 at 30 frames a second, so
    // an arrow that never crosses cannot hang the test.
    for (int frame = 0; frame < 10 * static_cast<int>(framesPerSecond); ++frame) {
        f.host.Step();
        const double device = SoundManager::Instance().music->RawTime();
        std::vector<ArrowModel*> arrows = f.ArrowsInFlight();
        if (arrows.empty()) continue;
        const float z = arrows[0]->GetTransform().Position().z;
        // Linear interpolation between the frames on either side of the line. With z = 0.3 at 0.98
        // s and z = -0.1 at 1.00 s the result is 0.98 + 0.02 × 0.3 / 0.4 = 0.995 s. One sample is
        // above zero and the other is not, so the divisor is positive.
        if (lastZ && *lastZ > 0 && z <= 0) return lastDevice + (device - lastDevice) * *lastZ / (*lastZ - z);
        lastZ = z;
        lastDevice = device;
    }
    return std::nullopt;
}

TEST(AudioOffsetTest, AnArrowMeetsTheLineAsMuchLaterAsTheOffsetOnTheDeviceClock) {
    // A frame at 30 frames a second lasts about 33 ms, far more than the 1 ms tolerance, so the
    // checks depend on the interpolated crossing and not on the frame it fell in.
    for (double fps : {30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        const std::optional<double> plain = DeviceCrossing(0, fps);
        const std::optional<double> late = DeviceCrossing(50, fps);
        const std::optional<double> early = DeviceCrossing(-120, fps);
        ASSERT_TRUE(plain && late && early);
        EXPECT_NEAR(*plain, 1.0, 1e-3) << "no offset: on the note (the test device has no latency)";
        EXPECT_NEAR(*late - *plain, 0.050, 1e-3);
        EXPECT_NEAR(*early - *plain, -0.120, 1e-3);
    }
}

TEST(AudioOffsetTest, OffsetsOutsideTheirRangeReadAsTheLimit) {
    engine::HeadlessHost host;
    TimingSettings::SetAudioOffsetMs(900);
    EXPECT_EQ(TimingSettings::AudioOffsetMs(), 300);
    // Writing the key straight to the store goes round the setter, so the limit has to hold on
    // reading too.
    engine::Store().SetInt(TimingSettings::VisualOffsetKey, -400);
    EXPECT_EQ(TimingSettings::VisualOffsetMs(), -100);
    engine::Store().SetInt(TimingSettings::FrameCapKey, 75);
    EXPECT_EQ(TimingSettings::FrameCap(), 60) << "an unknown cap reads as the default";
}

} // namespace
} // namespace game::test

namespace game::test {
namespace {

TEST(VisualOffsetTest, ArrowsAreDrawnAheadWhileWhatStrikesThemFliesOnTheClock) {
    for (int32_t visualMs : {0, 60, -40}) {
        SCOPED_TRACE(visualMs);
        StageFixture f;
        TimingSettings::SetVisualOffsetMs(visualMs);
        f.Start({{1000, 2, true}}, 2.0f);
        f.host.Step(10);
        ASSERT_EQ(f.ArrowsInFlight().size(), 1u);
        ArrowModel& arrow = *f.ArrowsInFlight()[0];
        // An arrow covers kSpawnZ in its 2 s flight. For the note at 1 s, z is kSpawnZ / 2 at
        // music time 0 and reaches 0 at music time 1.
        const float speed = StageFixture::kSpawnZ / 2.0f; // world units a second
        const float root = arrow.GetTransform().Position().z;
        EXPECT_NEAR(root, StageFixture::kSpawnZ * (1.0f - SoundManager::Instance().MusicTime()) / 2.0f, 1e-3f)
            << "the arrow itself (its collider) flies on the music clock";
        // With 60 ms the look is 0.06 × speed nearer the hero than the root; with -40 ms it trails
        // by 0.04 × speed.
        EXPECT_NEAR(arrow.look->GetTransform().Position().z, root - speed * visualMs / 1000.0f, 1e-3f)
            << "the drawn parts lead it";
    }
}

TEST(LowPowerTest, ArrowsLoseTheirGlowAndParticlesHalve) {
    StageFixture f;
    TimingSettings::SetLowPower(true);
    TimingSettings::Apply();
    EXPECT_EQ(f.host.GetEngine().Time().TargetFrameRate(), TimingSettings::LowPowerFrameCap);
    EXPECT_FLOAT_EQ(engine::Particles().EmissionShare(), TimingSettings::LowPowerParticleShare);
    f.Start({{1000, 2, true}}, 2.0f);
    f.host.Step();
    ASSERT_EQ(f.ArrowsInFlight().size(), 1u);
    // Index 2 is the same 2 that the note above was started with.
    EXPECT_EQ(f.ArrowsInFlight()[0]->look->GetSprite(), f.manager->dataArrow[2].look.plain)
        << "the look without its glow";
}

} // namespace
} // namespace game::test
