/*
 * Checks that timed input steps parse from JSON lines or from one JSON array, that faulty steps
 * are refused with a message, and that a recorder's file reads back as the events and frames it
 * was given. Pointer positions in a script are canvas units, while the recorder and the game work
 * in window pixels. The recorder therefore converts positions as it writes, and the later tests
 * check that conversion on its own along with the names of keys and buttons.
 */
#include "engine/input/InputScript.h"

#include "engine/input/InputRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

using Kind = ScriptStep::Kind;

// Reports a parse failure with the parser's message but still returns an empty script, so the
// caller goes on. Tests that index into the steps must assert their count first.
InputScript MustParse(const std::string& text) {
    std::string error;
    std::optional<InputScript> script = InputScript::Parse(text, error);
    EXPECT_TRUE(script.has_value()) << error;
    return script.value_or(InputScript{});
}

TEST(InputScriptTest, JsonLinesAndAnArrayHoldTheSameStepsInTimeOrder) {
    // The steps are deliberately out of time order, with a blank line after the first and two
    // steps at 1.5, so sorting, tie order and line counting are all tested by one text.
    const std::string lines = R"({"at": 3, "tap": "#Pause", "optional": true}

{"at": 1.5, "down": [540, 1400]}
{"at": 2, "key": "escape"}
{"at": 1.5, "move": [100, 200.5]}
{"at": 12.5, "tap": "Resume"}
{"at": 1.75, "up": [100, 200]}
)";
    const std::string array = R"([{"at": 3, "tap": "#Pause", "optional": true}, {"at": 1.5, "down": [540, 1400]},
        {"at": 2, "key": "escape"}, {"at": 1.5, "move": [100, 200.5]}, {"at": 12.5, "tap": "Resume"},
        {"at": 1.75, "up": [100, 200]}])";
    for (const std::string& text : {lines, array}) {
        InputScript script = MustParse(text);
        // This has to be a fatal assertion, since the checks below index up to the sixth step.
        ASSERT_EQ(script.Steps().size(), 6u);
        EXPECT_FALSE(script.IsRecording());
        const auto& s = script.Steps();
        // Equal times keep their written order.
        EXPECT_EQ(s[0].kind, Kind::Down);
        EXPECT_EQ(s[0].point, (Vector2{540, 1400}));
        EXPECT_EQ(s[1].kind, Kind::Move);
        EXPECT_EQ(s[1].point, (Vector2{100, 200.5f}));
        EXPECT_EQ(s[2].kind, Kind::Up);
        EXPECT_EQ(s[3].kind, Kind::Key);
        EXPECT_EQ(s[3].key, Key::Escape);
        EXPECT_EQ(s[4].kind, Kind::Tap);
        EXPECT_EQ(s[4].target, "#Pause");
        EXPECT_TRUE(s[4].optional);
        EXPECT_EQ(s[5].target, "Resume");
        EXPECT_DOUBLE_EQ(s[5].at, 12.5);
        EXPECT_FALSE(s[5].optional);
    }
    // Sorted by time, the last step is "Resume" at 12.5. It stands on the sixth line of the text
    // only if the blank second line is counted.
    EXPECT_EQ(MustParse(lines).Steps()[5].line, 6) << "lines count blank ones too";
}

TEST(InputScriptTest, FaultsNameTheirLine) {
    // The error is a fragment to look for inside the real message, so some cases leave out the
    // line prefix.
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"{\"at\": 1, \"tap\": \"A\"}\nnot json", "script: line 2: not JSON"},
        {"{\"tap\": \"A\"}", "script: line 1: a step wants \"at\""},
        {"{\"at\": -1, \"tap\": \"A\"}", "script: line 1: a step wants \"at\""},
        {"{\"at\": \"soon\", \"tap\": \"A\"}", "script: line 1: a step wants \"at\""},
        {"{\"at\": 1}", "script: line 1: a step wants one of"},
        {"{\"at\": 1, \"tap\": \"\"}", "\"tap\" wants a button's label"},
        {"{\"at\": 1, \"tap\": 7}", "\"tap\" wants a button's label"},
        {"{\"at\": 1, \"key\": \"F13\"}", "script: line 1: unknown key \"F13\""},
        {"{\"at\": 1, \"pad\": \"z\"}", "script: line 1: unknown gamepad button \"z\""},
        {"{\"at\": 1, \"stick\": [1]}", "\"stick\" wants a pair [x, y]"},
        {"{\"at\": 1, \"down\": [1]}", "\"down\" wants a pair [x, y]"},
        {"{\"at\": 1, \"move\": \"here\"}", "\"move\" wants a pair [x, y]"},
        {"{\"at\": 1, \"tap\": \"A\", \"optional\": 1}", "\"optional\" is true or false"},
        {"{\"at\": 1, \"frame\": 0, \"dt\": 0, \"music\": 0}", "a frame wants \"dt\""},
        {"[{\"at\": 1, \"tap\": \"A\"}, 5]", "script: line 2: a step is a JSON object"},
        {"[{\"at\": 1, \"tap\": \"A\"}", "script: not one JSON array of steps"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, error).has_value()) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(InputScriptTest, ARecordingReadsBackAsTheEventsAndFramesItWrote) {
    test::TempDir folder;
    const Vector2 window{540, 960}; // half the reference size: canvas units are twice the pixels
    {
        // The recorder lives only in this block, so it is destroyed before the file is loaded
        // below.
        InputRecorder recorder(folder / "play.jsonl");
        ASSERT_TRUE(recorder.IsOpen());
        // The third argument reads back as dt and the fourth as music. The second frame's dt of
        // 0.017 is the step from 0.016 to 0.033.
        recorder.RecordFrame(0, 0.016, 0.016, 0);
        recorder.RecordEvents({{InputEvent::Kind::PointerDown, {270, 700}, Key::Count},
                               {InputEvent::Kind::PointerMove, {100, 700}, Key::Count},
                               {InputEvent::Kind::KeyDown, {}, Key::Space},
                               {InputEvent::Kind::Wheel, {0, -2}, Key::Count}},
                              0.033, window);
        recorder.RecordFrame(1, 0.033, 0.017, 1.2345678901234567);
        recorder.RecordEvents({{InputEvent::Kind::PointerUp, {100, 710}, Key::Count},
                               {InputEvent::Kind::PadDown, {}, Key::Count, PadButton::Start},
                               {InputEvent::Kind::Stick, {-0.5f, 1}, Key::Count}},
                              0.05, window);
    }
    std::string error;
    std::optional<InputScript> script = InputScript::Load(folder / "play.jsonl", error);
    ASSERT_TRUE(script) << error;
    // A recorder's file counts as a recording, unlike the hand-written steps of the first test.
    EXPECT_TRUE(script->IsRecording());
    const auto& s = script->Steps();
    // Nine steps are two frames plus four and three events, in the order they were recorded.
    ASSERT_EQ(s.size(), 9u);
    const Kind kinds[] = {Kind::Frame, Kind::Down, Kind::Move, Kind::Key,  Kind::Wheel,
                          Kind::Frame, Kind::Up,   Kind::Pad,  Kind::Stick};
    for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i].kind, kinds[i]) << i;
    // The window is 540 wide against a reference of 1080, a scale of 0.5, so pixel (270, 700)
    // becomes 270 / 0.5 = 540 and 700 / 0.5 = 1400.
    EXPECT_EQ(s[1].point, (Vector2{540, 1400}));
    EXPECT_EQ(s[2].point, (Vector2{200, 1400}));
    EXPECT_EQ(s[3].key, Key::Space);
    EXPECT_EQ(s[4].point, (Vector2{0, -2})) << "wheel notches are no canvas point";
    EXPECT_EQ(s[6].point, (Vector2{200, 1420}));
    EXPECT_EQ(s[7].button, PadButton::Start);
    EXPECT_EQ(s[8].point, (Vector2{-0.5f, 1})) << "the stick is no canvas point either";
    // The events of one batch share the time passed with that batch.
    EXPECT_DOUBLE_EQ(s[1].at, 0.033);
    EXPECT_DOUBLE_EQ(s[5].dt, 0.017);
    EXPECT_DOUBLE_EQ(s[5].music, 1.2345678901234567) << "music times are kept to the last digit";
}

TEST(InputScriptTest, CanvasUnitsFollowTheCanvasScaleOfAnyWindow) {
    // A wide window matches the height: 960 / 1920 = 0.5 pixels per unit.
    EXPECT_EQ(InputScript::ToScreen({1080, 1920}, {1200, 960}), (Vector2{540, 960}));
    // The width ratio here is 1200 / 1080, about 1.11, and the height ratio is 0.5. The smaller
    // one wins, so 600 / 0.5 = 1200 and 480 / 0.5 = 960. In the narrow window below the width
    // gives 0.5 and the height 0.625, so the width decides.
    EXPECT_EQ(InputScript::ToCanvasUnits({600, 480}, {1200, 960}), (Vector2{1200, 960}));
    // A narrow one matches the width.
    EXPECT_EQ(InputScript::ToScreen({540, 1400}, {540, 1200}), (Vector2{270, 700}));
}

TEST(InputScriptTest, KeyAndPadButtonNamesReadBack) {
    // Count marks the end of the enum and is no key itself. A key added before it is tested here
    // without a change to the loop.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k)) << KeyName(static_cast<Key>(k));
    EXPECT_FALSE(KeyFromName("Space").has_value()) << "names are lower case";
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
        const auto button = static_cast<PadButton>(b);
        EXPECT_EQ(PadButtonFromName(PadButtonName(button)), button) << PadButtonName(button);
    }
}

} // namespace
} // namespace engine
