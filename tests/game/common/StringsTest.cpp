// The string tables as they ship agree with English key for key and placeholder for
// placeholder; the language follows the stored choice, else the system's preferred languages;
// a text a language lacks shows in English and is told once.
#include "game/common/Strings.h"

#include "engine/assets/ResourceRoots.h"
#include "engine/core/Log.h"
#include "engine/platform/HeadlessHost.h"
#include "engine/store/KeyValueStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace game {
namespace {

// The argument indices of a text's placeholders with their format options ("{0:+}", "{1}"), in
// index order: a translation may move them but must take the same values the same way.
std::multiset<std::string> Placeholders(const std::string& text) {
    // Group 1 is the index, group 2 the option with its colon: "{0:+}" gives "0:+" and "{1}" gives
    // "1".
    static const std::regex placeholder(R"(\{([0-9]+)(:[^}]*)?\})");
    // A multiset keeps repeats, so a text that uses {0} twice does not match one that uses it
    // once.
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.insert((*it)[1].str() + (*it)[2].str());
    return found;
}

// Compares in both directions: the first inner loop finds keys that are missing, empty or differ
// in placeholders, the second finds keys that English does not have.
TEST(StringsTest, EveryTableHasEveryEnglishKeyAndNoOther) {
    engine::HeadlessHost host;
    const auto english = Strings::LoadTable(Strings::English);
    // Stops the test here, since with an empty English table the first inner loop would have
    // nothing to check.
    ASSERT_GT(english.size(), 100u) << "the English table ships with the game";
    for (const Strings::Language& language : Strings::Languages) {
        const auto table = Strings::LoadTable(language.code);
        for (const auto& [key, text] : english) {
            const auto found = table.find(key);
            if (found == table.end()) {
                // Records the failure and goes on, so one run lists the gaps of all tables; the
                // continue keeps the end iterator from being read below.
                ADD_FAILURE() << language.code << " lacks \"" << key << "\"";
                continue;
            }
            EXPECT_FALSE(found->second.empty()) << language.code << " \"" << key << "\" is empty";
            EXPECT_EQ(Placeholders(found->second), Placeholders(text))
                << language.code << " \"" << key << "\": \"" << found->second << "\" against \"" << text << "\"";
        }
        for (const auto& [key, text] : table)
            EXPECT_TRUE(english.contains(key)) << language.code << " has \"" << key << "\", which English lacks";
    }
}

TEST(StringsTest, TheLanguageIsTheStoredChoiceElseTheFirstOfTheSystemsThatTheGameSpeaks) {
    struct Case {
        std::vector<std::string> system;
        std::string stored;
        std::string_view shown;
    };
    // The region and the letter case do not matter: "es-MX" gives es and "DE" gives de. The list
    // is taken in order, so after the unsupported "pt_BR" es wins over de. A stored language the
    // game does not speak, such as "klingon", is passed over in favour of the system's list, and
    // with no match at all English is shown.
    const Case cases[] = {
        {{"de-AT", "en-US"}, "", "de"},
        {{"pt_BR", "es-MX", "de"}, "", "es"},
        {{"pt"}, "", "en"},
        {{}, "", "en"},
        {{"DE"}, "", "de"},
        {{"de"}, "es", "es"},
        {{"de"}, "en", "en"},
        {{"de"}, "klingon", "de"},
    };
    for (const Case& c : cases) {
        // A new host for each case, so no stored choice or picked language carries over. The
        // locale and the store are filled before the first Strings::Instance(), which reads them.
        engine::HeadlessHost host;
        host.Locale().Set(c.system);
        if (!c.stored.empty()) engine::Store().SetString(Strings::LanguageKey, c.stored);
        EXPECT_EQ(Strings::Instance().Current(), c.shown) << "stored \"" << c.stored << "\"";
    }
}

TEST(StringsTest, AChoiceShowsAtOnceAndFollowingTheSystemAgainIsStoredAsEmpty) {
    engine::HeadlessHost host;
    host.Locale().Set({"es-ES"});
    Strings& strings = Strings::Instance();
    EXPECT_EQ(Strings::Get("menu.play"), "Jugar");
    // The revision must rise when the language changes, so that whoever shows a text can tell that
    // it is out of date.
    const uint32_t before = strings.Revision();
    strings.SetChoice("de");
    EXPECT_EQ(Strings::Get("menu.play"), "Spielen");
    EXPECT_GT(strings.Revision(), before);
    EXPECT_EQ(engine::Store().GetString(Strings::LanguageKey), "de");
    strings.SetChoice(Strings::FollowSystem);
    EXPECT_EQ(Strings::Get("menu.play"), "Jugar");
    // Following the system again keeps the key in the store instead of deleting it.
    EXPECT_TRUE(engine::Store().HasKey(Strings::LanguageKey));
    EXPECT_EQ(Strings::Choice(), "");
}

// A game whose tables are these files.
struct OwnTables {
    ::test::TempDir dir;
    // Member order matters: members are destroyed in reverse, so the scope ends before the roots
    // it refers to, and the directory goes last.
    engine::ResourceRoots roots{{dir.Path()}};
    engine::ServiceScope<engine::ResourceRoots> rootsScope{roots};

    // Writes the table where Strings looks for it, as Strings/<code>.json under the temporary
    // root. The tests call it before they make the host, so the files are there at the first
    // lookup.
    void Write(std::string_view code, std::string_view json) {
        std::filesystem::create_directories(dir / "Strings");
        std::ofstream(dir / "Strings" / (std::string(code) + ".json")) << json;
    }
};

TEST(StringsTest, AMissingTextShowsInEnglishAndIsToldOncePerKey) {
    OwnTables tables;
    tables.Write("en", R"({"a.greeting": "Hello", "a.count": "{0} notes"})");
    tables.Write("de", R"({"a.greeting": "Hallo"})");
    engine::HeadlessHost host;
    host.Locale().Set({"de"});
    engine::LogCapture log;
    EXPECT_EQ(Strings::Get("a.greeting"), "Hallo");
    // German lacks this key, so the English text is filled with the value. The second call falls
    // back in the same way but must not log again, which the count of 1 below checks.
    EXPECT_EQ(Strings::Format("a.count", 3), "3 notes");
    EXPECT_EQ(Strings::Format("a.count", 4), "4 notes");
    EXPECT_EQ(log.Count("strings: no \"de\" text for \"a.count\""), 1);
    EXPECT_EQ(Strings::Get("a.unknown"), "a.unknown") << "a key no table has shows as itself";
    EXPECT_EQ(Strings::Get("a.unknown"), "a.unknown");
    EXPECT_EQ(log.Count("strings: no text for \"a.unknown\" in any language"), 1);
}

TEST(StringsTest, BrokenTablesAndTextsAreLoggedAndShowWhatTheyCan) {
    OwnTables tables;
    // One entry that is not a text is logged and skipped, while "a.count" of the same table stays
    // usable.
    tables.Write("en", R"({"a.count": "{0} notes", "a.bad": 7})");
    // Asks for the value at index 1, but the calls pass a single value, which has index 0.
    tables.Write("es", R"({"a.count": "notas: {1}"})");
    tables.Write("de", R"(["not", "an", "object"])");
    engine::HeadlessHost host;
    engine::LogCapture log;
    host.Locale().Set({"es"});
    EXPECT_EQ(Strings::Format("a.count", 3), "notas: {1}") << "a text that does not take its values shows unfilled";
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "strings: the \"es\" text of \"a.count\" does not take its values"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "strings: \"a.bad\" in \"Strings/en\" is not a text"));
    // The unfilled text has 10 characters and fits the buffer; FormatInto must fall back to it
    // just as Format does.
    std::array<char, 16> out;
    EXPECT_EQ(Strings::FormatInto(out, "a.count", 3), "notas: {1}");
    // Choosing German reads its table, whose top level is an array. The error is logged and the
    // choice still goes through, with each text coming from English.
    Strings::Instance().SetChoice("de");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "strings: \"Strings/de\" is not an object of key and text"));
    EXPECT_EQ(Strings::Format("a.count", 5), "5 notes") << "an unreadable table leaves English";
}

} // namespace
} // namespace game
