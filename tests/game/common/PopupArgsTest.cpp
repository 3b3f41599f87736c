/*
 * Tests a list of popup arguments of mixed kinds that are read back by position. A typed read
 * gives the value, or logs an error and gives that type's default when the kind is wrong or the
 * position is past the end. Reading as text works for each kind tried here.
 */
#include "game/common/PopupArgs.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The numbers matter, because an argument of this type is also read back as an int.
enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };

TEST(PopupArgs, ReadsEachKindByPosition) {
    engine::SpriteRef icon = engine::MakeSprite("Icons/hero.svg", {128, 128});
    PopupArgs args{"Moon Song", Difficulty::Hard, icon, 0.25, 30, true, std::string("x")};
    engine::LogCapture log;
    EXPECT_EQ(args.Size(), 7u);
    EXPECT_EQ(args.Get<std::string>(0), "Moon Song");
    EXPECT_EQ(args.Get<Difficulty>(1), Difficulty::Hard);
    EXPECT_EQ(args.Get<int>(1), 2) << "an enumeration travels as its value";
    EXPECT_EQ(args.Get<engine::SpriteRef>(2), icon);
    EXPECT_FLOAT_EQ(args.Get<float>(3), 0.25f) << "a double literal arrives as float";
    EXPECT_EQ(args.Get<int>(4), 30);
    EXPECT_TRUE(args.Get<bool>(5));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(PopupArgs, WrongOrMissingArgumentsAreLoggedAndGiveDefaults) {
    PopupArgs args{30, "text"};
    engine::LogCapture log;
    // Numbers are not converted when read: the int 30 asked for as a float is a wrong kind and
    // gives 0, not 30.
    EXPECT_EQ(args.Get<float>(0), 0.0f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "popup: argument 0 is int, wanted float"));
    EXPECT_EQ(args.Get<int>(1), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "popup: argument 1 is text, wanted int"));
    EXPECT_EQ(args.Get<Difficulty>(1), Difficulty::Easy);
    EXPECT_EQ(args.Get<engine::SpriteRef>(5), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "popup: argument 5 is missing (2 given), wanted sprite"));
    EXPECT_EQ(PopupArgs{}.Get<std::string>(0), "");
    // One line for each of the five failed reads above, so none of them fails silently or reports
    // twice.
    EXPECT_EQ(log.Lines().size(), 5u);
}

TEST(PopupArgs, AnyValueReadsAsText) {
    PopupArgs args{"Level 3", 12, 0.5f, false, engine::MakeSprite("Icons/enemy.svg", {64, 64})};
    EXPECT_EQ(args.ToText(0), "Level 3");
    EXPECT_EQ(args.ToText(1), "12");
    EXPECT_EQ(args.ToText(2), "0.5");
    EXPECT_EQ(args.ToText(3), "False");
    EXPECT_EQ(args.ToText(4), "Icons/enemy.svg");
    engine::LogCapture log;
    EXPECT_EQ(args.ToText(9), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "popup: argument 9 is missing"));
}

} // namespace
} // namespace game
