// The desktop's preferred languages come from the system's locale settings as SDL reads them
// (on Linux LC_ALL, LC_MESSAGES or LANG, then the list in LANGUAGE), as "language-COUNTRY"
// tags in order.
#include "engine/platform/SystemLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Sets an environment variable for the scope and puts the old value back.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SystemLocaleTest, TheDesktopListsTheSystemsLanguagesInOrder) {
    const EnvScope all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
    {
        const EnvScope lang("LANG", nullptr), language("LANGUAGE", "de_AT:es");
        EXPECT_EQ(PlatformSystemLocale().PreferredLanguages(), (std::vector<std::string>{"de-AT", "es"}));
    }
    {
        const EnvScope lang("LANG", "es_MX.UTF-8"), language("LANGUAGE", "de");
        EXPECT_EQ(PlatformSystemLocale().PreferredLanguages(), (std::vector<std::string>{"es-MX", "de"}));
    }
    const EnvScope lang("LANG", nullptr), language("LANGUAGE", nullptr);
    EXPECT_EQ(PlatformSystemLocale().PreferredLanguages(), std::vector<std::string>{}) << "the system says nothing";
}

TEST(SystemLocaleTest, AFixedLocaleIsWhatTheTestSays) {
    FixedSystemLocale locale;
    EXPECT_EQ(locale.PreferredLanguages(), (std::vector<std::string>{"en"}));
    locale.Set({"es-MX", "de"});
    EXPECT_EQ(locale.PreferredLanguages(), (std::vector<std::string>{"es-MX", "de"}));
}

} // namespace
} // namespace engine
