// scripts/check-format on files of a scratch folder that carries this checkout's .clang-format:
// a file in the code's layout passes, one out of it is named, and --fix puts it right.

#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Writes small headers into a scratch folder and runs scripts/check-format on them through the
// shell, checking its exit code and messages. The two sample texts hold the same class, one in the
// expected layout and one out of it, so the first doubles as the expected result of --fix. SetUp
// has to place the layout rules in the folder before a check runs.
const fs::path kSource = BEATROAD_SOURCE_DIR;

const char* const kFormatted = R"(#pragma once

namespace game {

class Lane {
public:
    int Index() const { return index_; } // 0 is the leftmost lane

private:
    int index_ = 0;
};

} // namespace game
)";

// Differs from kFormatted in indentation, spacing and the missing comment on the closing brace of
// the namespace. Fixing must restore all three to match.
const char* const kUnformatted = R"(#pragma once

namespace game {

class Lane {
  public:
  int Index() const {return index_;}   // 0 is the leftmost lane

  private:
    int index_=0;
};

}
)";

class CheckFormatTest : public ::testing::Test {
protected:
    void SetUp() override { fs::copy_file(kSource / ".clang-format", folder / ".clang-format"); }

    fs::path Write(const char* name, const char* text) {
        // The temporary stream is closed when the statement ends, so the text is on disk before
        // the path is returned.
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    test::ShellRun Check(const std::string& arguments) {
        return test::RunShell((kSource / "scripts/check-format").string() + " " + arguments);
    }
    static std::string Read(const fs::path& file) {
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }

    test::TempDir folder;
};

TEST_F(CheckFormatTest, AFileInTheCodesLayoutPasses) {
    const test::ShellRun run = Check(Write("Lane.h", kFormatted).string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("format: ok (1 files)"), std::string::npos) << run.out;
}

TEST_F(CheckFormatTest, AFileOutOfItIsNamedAndFixPutsItRight) {
    const fs::path good = Write("Good.h", kFormatted);
    const fs::path bad = Write("Bad.h", kUnformatted);
    test::ShellRun run = Check(good.string() + " " + bad.string());
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("not formatted: " + bad.string()), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(good.string()), std::string::npos) << "only the file out of the layout is named";

    run = Check("--fix " + bad.string());
    EXPECT_NE(run.out.find("formatted: " + bad.string()), std::string::npos) << run.out;
    EXPECT_EQ(Read(bad), Read(good)) << "the fixed file takes the code's layout";
    EXPECT_EQ(Check(bad.string()).exitCode, 0);
}

} // namespace
