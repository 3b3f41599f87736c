/*
 * Feeds JSON text to the chart parser and checks the resulting sections and notes, or the exact
 * error when the text is refused. A result holds either a chart or a message that says what is
 * wrong and where, with sections, notes and elements counted from 0. The tests cover how a key is
 * chosen among case variants and repeats, how numbers become floats, and which values may be left
 * out or ignored. Two reading paths, a quick scanner and a full JSON reader, have to agree. Very
 * deep or very long input must end in a result or a short message.
 */
#include "game/gameplay/ChartParser.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace game {
namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. On failure the
// caller gets an empty chart, so callers check sizes with ASSERT or use at() before they rely on
// an element.
RootJsonItem ParseOk(const std::string& text) {
    ChartParseResult result = ChartParser::Parse(text);
    EXPECT_TRUE(result.Ok()) << result.error << "\nin: " << text;
    return result.chart.value_or(RootJsonItem{});
}

TEST(ChartParserTest, ReadsSectionsNotesOwnersAndStepLengths) {
    RootJsonItem chart = ParseOk(R"({"song": {"notes": [
        {"sectionNotes": [[1500, 2, 0], [1750, 0, 0]], "mustHitSection": true, "lengthInStep": 16},
        {"sectionNotes": [[2000, 3, 120.5]], "mustHitSection": false, "lengthInStep": -4}]}})");
    ASSERT_EQ(chart.song.notes.size(), 2u);
    const NoteSong& first = chart.song.notes[0];
    EXPECT_TRUE(first.mustHitSection);
    EXPECT_EQ(first.lengthInStep, 16);
    EXPECT_EQ(first.sectionNotes, (std::vector<std::vector<float>>{{1500, 2, 0}, {1750, 0, 0}}));
    const NoteSong& second = chart.song.notes[1];
    EXPECT_FALSE(second.mustHitSection);
    EXPECT_EQ(second.lengthInStep, -4);
    EXPECT_EQ(second.sectionNotes, (std::vector<std::vector<float>>{{2000, 3, 120.5f}}));
}

TEST(ChartParserTest, KeysMatchWithoutRegardToCaseWhenNoExactKeyExists) {
    RootJsonItem chart =
        ParseOk(R"({"SONG": {"Notes": [{"SECTIONNOTES": [[1, 2, 3]], "musthitsection": true, "LengthInStep": 4}]}})");
    ASSERT_EQ(chart.song.notes.size(), 1u);
    EXPECT_TRUE(chart.song.notes[0].mustHitSection);
    EXPECT_EQ(chart.song.notes[0].lengthInStep, 4);
    EXPECT_EQ(chart.song.notes[0].sectionNotes, (std::vector<std::vector<float>>{{1, 2, 3}}));
}

// Upper-case variants sort before the exact key in byte order, so these fail if the first
// case-insensitive match were taken.
TEST(ChartParserTest, ExactKeyWinsOverCaseVariants) {
    // Each wrong choice shows in the result: "SONG" or "NOTES" would give no sections, and the
    // other variants would give 9, 9, 9, false or 1.
    RootJsonItem chart = ParseOk(R"({
        "SONG": {"notes": []},
        "song": {"NOTES": [], "notes": [{
            "SectionNotes": [[9, 9, 9]], "sectionNotes": [[1, 2, 3]],
            "MUSTHITSECTION": false, "mustHitSection": true,
            "LENGTHINSTEP": 1, "lengthInStep": 8}]}})");
    ASSERT_EQ(chart.song.notes.size(), 1u);
    const NoteSong& section = chart.song.notes[0];
    EXPECT_EQ(section.sectionNotes, (std::vector<std::vector<float>>{{1, 2, 3}}));
    EXPECT_TRUE(section.mustHitSection);
    EXPECT_EQ(section.lengthInStep, 8);

    // The exact key is taken even when it is the broken one.
    EXPECT_EQ(ChartParser::Parse(R"({"song": 5, "Song": {"notes": []}})").error, "root: song is not an object");
}

// The chart is read while the text is scanned, so a key met later must still be able to
// replace an earlier one, clearing any error the earlier value had.
TEST(ChartParserTest, KeyChoiceDoesNotDependOnTheOrderOfKeysInTheText) {
    struct Case {
        const char* text;
        size_t sections; // sections of the chosen song
    };
    // The expected count tells which candidate won. In the third case "Song" has one section and
    // the exact "song" has none, so 0 is right, and the too short entry [[1]] in the losing "Song"
    // must not surface as an error.
    const Case cases[] = {
        {R"({"song": {"notes": [{"sectionNotes": [[1, 0, 0]]}]}, "SONG": 5})", 1},
        {R"({"SONG": 5, "song": {"notes": [{"sectionNotes": [[1, 0, 0]]}]}})", 1},
        {R"({"Song": {"notes": [{"sectionNotes": [[1]]}]}, "song": {"notes": []}})", 0},
        // A repeated key: the last value counts, as in a JSON object.
        {R"({"song": {"notes": [{"sectionNotes": [[1, 0, 0]]}]}, "song": {"notes": []}})", 0},
        {R"({"song": 5, "song": {"notes": []}})", 0},
        {R"({"song": {"notes": 1, "notes": [{"sectionNotes": [[1, 2]], "sectionNotes": [[1, 2, 3]]}]}})", 1},
        // Among case variants the first in byte order wins: "SONG" < "Song" < "sOng".
        {R"({"sOng": 1, "Song": {"notes": [{"sectionNotes": []}]}, "SONG": {"notes": []}})", 0},
        {R"({"sOng": 1, "Song": {"notes": [{"sectionNotes": []}]}})", 1},
        // Keys the chart reads, nested inside values it ignores, change nothing.
        {R"({"bpm": {"song": 1, "notes": [{"sectionNotes": 1}]}, "song": {"x": [[{"notes": 2}]], "notes": []}})", 0},
    };
    for (const Case& c : cases) {
        ChartParseResult result = ChartParser::Parse(c.text);
        ASSERT_TRUE(result.Ok()) << result.error << "\nin: " << c.text;
        EXPECT_EQ(result.chart->song.notes.size(), c.sections) << c.text;
    }
}

TEST(ChartParserTest, ReportsTheFirstBrokenValueInTextOrder) {
    // Three faults are present: "x" and [1] in section 1, and section 2 without sectionNotes. Only
    // the one met first in the text is reported.
    EXPECT_EQ(ChartParser::Parse(R"({"song": {"notes": [
        {"sectionNotes": [[1, 2, 3]]},
        {"sectionNotes": [[1, 2, 3], "x", [1]]},
        {}]}})")
                  .error,
              "section 1, note 1: not an array");
    // An entry too short is reported before its non-numbers.
    EXPECT_EQ(ChartParser::Parse(R"({"song": {"notes": [{"sectionNotes": [[1, "x"]]}]}})").error,
              "section 0, note 0: fewer than 3 numbers");
    // Four elements pass the length check, so the string at index 1 is what gets reported.
    EXPECT_EQ(ChartParser::Parse(R"({"song": {"notes": [{"sectionNotes": [[1, "x", 2, null]]}]}})").error,
              "section 0, note 0: element 1 is not a number");
}

TEST(ChartParserTest, IgnoresUnknownKeysAtEveryLevelWhateverTheirType) {
    // The inner "song" is a plain string under a key that matters only at the root, so it must be
    // ignored like the others.
    RootJsonItem chart = ParseOk(R"({"bpm": 150, "extra": null,
        "song": {"song": "Name", "bpm": "fast", "needsVoices": true, "speed": [1, "x"],
            "notes": [{"sectionNotes": [[100, 1, 0]], "bpm": {}, "changeBPM": false, "typeOfSection": "a"}]}})");
    ASSERT_EQ(chart.song.notes.size(), 1u);
    EXPECT_EQ(chart.song.notes[0].sectionNotes, (std::vector<std::vector<float>>{{100, 1, 0}}));
}

TEST(ChartParserTest, MissingOwnerReadsAsOpponentAndMissingStepLengthAsZero) {
    // Only sectionNotes is required in a section; the other two fields fall back to false and 0
    // when absent.
    RootJsonItem chart = ParseOk(R"({"song": {"notes": [{"sectionNotes": []}]}})");
    ASSERT_EQ(chart.song.notes.size(), 1u);
    EXPECT_FALSE(chart.song.notes[0].mustHitSection);
    EXPECT_EQ(chart.song.notes[0].lengthInStep, 0);
    EXPECT_TRUE(chart.song.notes[0].sectionNotes.empty());
}

TEST(ChartParserTest, EmptyNotesIsAValidEmptyChart) {
    EXPECT_TRUE(ParseOk(R"({"song": {"notes": []}})").song.notes.empty());
}

TEST(ChartParserTest, NumbersAreReadInSinglePrecisionAndExtraElementsKept) {
    // 1e39 and -1e300 are beyond the float range and become infinities instead of errors, unlike
    // 1e400 further down, which does not fit a double either.
    RootJsonItem chart = ParseOk(R"({"song": {"notes": [{"sectionNotes": [
        [0.1, 2, 1e39, 7, 8], [-1e300, 18446744073709551615, -0.0]]}]}})");
    const auto& entries = chart.song.notes.at(0).sectionNotes;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (std::vector<float>{0.1f, 2, std::numeric_limits<float>::infinity(), 7, 8}));
    EXPECT_EQ(entries[1][0], -std::numeric_limits<float>::infinity());
    // 2^64 - 1 has no exact float, so both sides round to 2^64.
    EXPECT_EQ(entries[1][1], 18446744073709551615.0f);
    // Checked by sign bit, because -0.0 compares equal to 0.0.
    EXPECT_TRUE(std::signbit(entries[1][2]));
}

TEST(ChartParserTest, NonNumbersFromIndexThreeOnAreSkippedAndEarlierOnesRefused) {
    // The skipped values leave no gap: 7 stands at index 8 in the text and ends up at index 3.
    // Past the first three elements, an index in the chart therefore need not match the one in the
    // text.
    RootJsonItem chart =
        ParseOk(R"({"song": {"notes": [{"sectionNotes": [[1500, 2, 0, null, "x", true, {"a": [1]}, [4, [5]], 7]]}]}})");
    EXPECT_EQ(chart.song.notes.at(0).sectionNotes, (std::vector<std::vector<float>>{{1500, 2, 0, 7}}));
    // The 4 that follows does not make up for the object at index 2; the first three elements have
    // to be numbers themselves.
    EXPECT_EQ(ChartParser::Parse(R"({"song": {"notes": [{"sectionNotes": [[1500, 2, {}, 4]]}]}})").error,
              "section 0, note 0: element 2 is not a number");
}

// Charts with escapes or text beyond ASCII are read by the full JSON reader rather than the
// quick scanner; both must give the same chart, to the bit. An ignored key with an escape
// sends the same chart down the full path.
TEST(ChartParserTest, QuickAndFullReadingGiveTheSameChart) {
    // Values at which two number readers are likely to differ: negative zero, 2^53 + 1, both sides
    // of the unsigned 64-bit limit, one below the signed limit, results that underflow, and a
    // value at the edge where a float rounds up to infinity.
    const char* numbers[] = {"0.1",
                             "100.125",
                             "-0",
                             "-0.0",
                             "1e-7",
                             "2.5E+3",
                             "9007199254740993",
                             "18446744073709551615",
                             "18446744073709551616",
                             "-9223372036854775809",
                             "5e-324",
                             "1e-400",
                             "3.4028235677973366e38",
                             "0.30000000000000004"};
    for (const char* number : numbers) {
        // Doubled braces stand for single ones in a fmt pattern, and {0} puts the same number in
        // the first and the third place of the entry.
        const std::string body =
            fmt::format(R"("song": {{"notes": [{{"sectionNotes": [[{0}, 1, {0}]], "lengthInStep": 4}}]}})", number);
        RootJsonItem quick = ParseOk("{" + body + "}");
        RootJsonItem full = ParseOk(R"({"x": "café é", )" + body + "}");
        const std::vector<float>& a = quick.song.notes.at(0).sectionNotes.at(0);
        const std::vector<float>& b = full.song.notes.at(0).sectionNotes.at(0);
        ASSERT_EQ(a.size(), 3u);
        // Compares bytes, since == would let 0 and -0 pass as the same.
        EXPECT_EQ(std::memcmp(a.data(), b.data(), 3 * sizeof(float)), 0) << number;
    }
    // Keys written with escapes are matched after unescaping, by either path.
    EXPECT_EQ(ParseOk(R"({"song": {"notes": [{"sectionNotes": [[1, 2, 3]], "name": "Café ☕"}]}})").song.notes.size(),
              1u);
}

TEST(ChartParserTest, WholeNumberWrittenAsFloatIsAValidStepLength) {
    // What counts is the value and not the spelling: 16.0 is accepted here, while 16.5 is refused
    // in the test below.
    EXPECT_EQ(
        ParseOk(R"({"song": {"notes": [{"sectionNotes": [], "lengthInStep": 16.0}]}})").song.notes.at(0).lengthInStep,
        16);
}

TEST(ChartParserTest, RefusesInvalidChartsSayingWhatAndWhere) {
    struct Case {
        const char* text;
        const char* error;
    };
    // A null is not the same as a missing key: "song": null is reported as not an object, and a
    // null mustHitSection is an error although leaving it out is allowed. The step lengths
    // 2147483648 and -2147483649 lie one past either end of the 32-bit range.
    const Case cases[] = {
        {R"([])", "root: not an object"},
        {R"("song")", "root: not an object"},
        {R"({})", "root: no song"},
        {R"({"songs": {"notes": []}})", "root: no song"},
        {R"({"song": null})", "root: song is not an object"},
        {R"({"song": {}})", "song: no notes"},
        {R"({"song": {"notes": {}}})", "song: notes is not an array"},
        {R"({"song": {"notes": "[]"}})", "song: notes is not an array"},
        {R"({"song": {"notes": [1]}})", "section 0: not an object"},
        {R"({"song": {"notes": [{"sectionNotes": []}, {}]}})", "section 1: no sectionNotes"},
        {R"({"song": {"notes": [{"sectionNotes": {}}]}})", "section 0: sectionNotes is not an array"},
        {R"({"song": {"notes": [{"sectionNotes": [], "mustHitSection": 1}]}})",
         "section 0: mustHitSection is not a boolean"},
        {R"({"song": {"notes": [{"sectionNotes": [], "mustHitSection": "true"}]}})",
         "section 0: mustHitSection is not a boolean"},
        {R"({"song": {"notes": [{"sectionNotes": [], "mustHitSection": null}]}})",
         "section 0: mustHitSection is not a boolean"},
        {R"({"song": {"notes": [{"sectionNotes": [], "lengthInStep": "16"}]}})",
         "section 0: lengthInStep is not a 32-bit integer"},
        {R"({"song": {"notes": [{"sectionNotes": [], "lengthInStep": 16.5}]}})",
         "section 0: lengthInStep is not a 32-bit integer"},
        {R"({"song": {"notes": [{"sectionNotes": [], "lengthInStep": 2147483648}]}})",
         "section 0: lengthInStep is not a 32-bit integer"},
        {R"({"song": {"notes": [{"sectionNotes": [], "lengthInStep": -2147483649}]}})",
         "section 0: lengthInStep is not a 32-bit integer"},
        {R"({"song": {"notes": [{"sectionNotes": [[1, 2, 3]]}, {"sectionNotes": [[1, 2, 3], [4, 5, 6], [7, 8]]}]}})",
         "section 1, note 2: fewer than 3 numbers"},
        {R"({"song": {"notes": [{"sectionNotes": [[]]}]}})", "section 0, note 0: fewer than 3 numbers"},
        {R"({"song": {"notes": [{"sectionNotes": [1500]}]}})", "section 0, note 0: not an array"},
        {R"({"song": {"notes": [{"sectionNotes": [[1500, "2", 0]]}]}})",
         "section 0, note 0: element 1 is not a number"},
        {R"({"song": {"notes": [{"sectionNotes": [[1500, 2, [0]]]}]}})",
         "section 0, note 0: element 2 is not a number"},
    };
    for (const Case& c : cases) {
        ChartParseResult result = ChartParser::Parse(c.text);
        EXPECT_FALSE(result.Ok()) << c.text;
        EXPECT_EQ(result.error, c.error) << c.text;
    }
}

TEST(ChartParserTest, TextThatIsNotJsonIsRefusedWithTheParserPosition) {
    // 100000 brackets that are never closed: the parser has to answer with an error and not run
    // out of stack.
    const std::string deep(100000, '[');
    // Not all of these are grammar faults. 1e400 is well formed but overflows a double, \xff is
    // not valid UTF-8, and \xef\xbb is a byte order mark cut short; all are reported under the
    // same "not JSON: " prefix.
    const std::string texts[] = {"", "not a chart", R"({"song": {"notes": [)", "{\"song\": 1e400}", "{\"a\":\"\xff\"}",
                                 // Faults a scanner that is too lenient would let through.
                                 "[[] 1]", "[1,]", "[,1]", "{,}", R"({"a":1,})", R"({"a" 1})", R"({"a":1 "b":2})", "01",
                                 "1.", "-", "1e", "1e+", ".5", "+1", "tru", "nul", "[1]x", "{} {}", "\"a", "\"\t\"",
                                 "[\"a\nb\"]", "\xef\xbb", "{\"song\": {\"notes\": []}}}", deep};
    for (const std::string& text : texts) {
        ChartParseResult result = ChartParser::Parse(text);
        EXPECT_FALSE(result.Ok()) << text.substr(0, 40);
        // rfind with position 0 can only match at the start, so this tests for a prefix.
        EXPECT_EQ(result.error.rfind("not JSON: ", 0), 0u) << result.error;
        // The JSON library begins its messages with a tag of its own, which must not reach the
        // reader of the error.
        EXPECT_EQ(result.error.find("[json.exception"), std::string::npos) << result.error;
    }
    // The stray x comes after the line break, so the position has to count lines and not just
    // bytes.
    EXPECT_NE(ChartParser::Parse("{\n  \"song\": x}").error.find("line 2"), std::string::npos);
}

TEST(ChartParserTest, DeepNestingInAnIgnoredValueIsRead) {
    // Properly closed this time, and under a key the chart does not use. Skipping it must cope
    // with the depth, which a reader that recursed once for each bracket might not.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_TRUE(ParseOk(R"({"x": )" + deep + R"(, "song": {"notes": []}})").song.notes.empty());
}

TEST(ChartParserTest, NumberOverflowSaysWhereAndLongQuotesAreCut) {
    // In the second line the number fills columns 13 to 17, so the position given is that of its
    // last character.
    EXPECT_EQ(ChartParser::Parse("{\"song\": {\n  \"notes\": [1e400]}}").error,
              "not JSON: parse error at line 2, column 17: number overflow parsing '1e400'");
    // Two texts whose faulty token is about a million characters long: a number that overflows and
    // a string that is never closed. An error that quoted either in full would be just as long.
    const std::string hugeNumber = "[1" + std::string(1000000, '0') + "]";
    const std::string unclosed = "[\"" + std::string(1000000, 'a');
    for (const std::string& text : {hugeNumber, unclosed}) {
        const std::string error = ChartParser::Parse(text).error;
        EXPECT_EQ(error.rfind("not JSON: parse error at line 1, column ", 0), 0u) << error.substr(0, 200);
        EXPECT_LT(error.size(), 250u) << error.substr(0, 200);
        // The dots before the closing quote mark show that the quoted text was cut.
        EXPECT_NE(error.find("...'"), std::string::npos) << error.substr(0, 200);
    }
}

} // namespace
} // namespace game
