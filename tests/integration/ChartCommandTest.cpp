// Runs beatroad-tool chart on the fixture charts and checks what it prints and returns.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the chart command of the tool as a child process and compares its output streams and exit
// code with what the fixture charts should give. Each test builds an argument string from
// shell-quoted paths and passes it to RunChart, which starts the command through the shell,
// collects standard output from a pipe and standard error from a temporary file, and returns all
// three results in this struct. The exit code stays -1 if the command could not be started or did
// not end normally.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and reopens it: `it's` becomes `'it'\''s'`.
std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ReadAll(const std::string& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// `arguments` goes to the shell as it is, so callers must quote the paths in it.
ToolRun RunChart(const std::string& arguments) {
    // One file per process: CTest runs the tests of this binary in parallel processes.
    const std::string errPath = testing::TempDir() + "chart_command_stderr_" + std::to_string(getpid()) + ".txt";
    // popen hands back standard output only, so errors are sent to a file, which each run
    // overwrites.
    const std::string command = Quote(BEATROAD_TOOL_PATH) + " chart " + arguments + " 2>" + Quote(errPath);
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, count);
    // The pipe has been read to its end by now, so the child cannot be stuck on a full one.
    // Waiting here also ensures that the error file is complete before it is read.
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadAll(errPath);
    return run;
}

std::string Fixture(const std::string& name) { return Quote(std::string(BEATROAD_FIXTURES_DIR) + "/charts/" + name); }

TEST(ChartCommandTest, PrintsTheTimelineOneNotePerLineInTimeOrder) {
    ToolRun run = RunChart(Fixture("timeline.json"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Notes at the same time are not ordered by type: at 2 seconds, 4 comes before -2.
    EXPECT_EQ(run.out, "time(s) type pressTime mustHit\n"
                       "0.5 0 0.1 true\n"
                       "1 0 0 false\n"
                       "1 2 300 true\n"
                       "1.2345 3 0 false\n"
                       "2 4 0 false\n"
                       "2 -2 0 true\n"
                       "3 1 0 false\n");
}

TEST(ChartCommandTest, JsonOutputHoldsTheSameNotes) {
    ToolRun run = RunChart(Fixture("timeline.json") + " --json");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // With exceptions off, bad JSON gives a discarded value, which the next assertion reports
    // along with the output.
    const nlohmann::json notes = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(notes.is_array()) << run.out;
    ASSERT_EQ(notes.size(), 7u);
    EXPECT_EQ(notes[0], nlohmann::json::parse(R"({"time": 0.5, "type": 0, "pressTime": 0.1, "mustHit": true})"));
    EXPECT_EQ(notes[2], nlohmann::json::parse(R"({"time": 1, "type": 2, "pressTime": 300, "mustHit": true})"));
    // Compared as floats, since 1.2345 has no exact binary form.
    EXPECT_EQ(notes[3]["time"].get<float>(), 1234.5f / 1000.0f);
    EXPECT_EQ(notes[5], nlohmann::json::parse(R"({"time": 2, "type": -2, "pressTime": 0, "mustHit": true})"));
}

TEST(ChartCommandTest, EmptyChartPrintsOnlyItsHeadingsAndSucceeds) {
    ToolRun lines = RunChart(Fixture("empty.json"));
    EXPECT_EQ(lines.exitCode, 0);
    EXPECT_EQ(lines.out, "time(s) type pressTime mustHit\n");
    ToolRun json = RunChart(Fixture("empty.json") + " --json");
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(json.out, nullptr, false), nlohmann::json::array());
}

TEST(ChartCommandTest, InvalidOrMissingChartsFailWithTheReason) {
    // A sparse file one byte over the limit costs no disk.
    const std::string oversized = testing::TempDir() + "chart_oversized_" + std::to_string(getpid()) + ".json";
    std::ofstream(oversized).close();
    // 64 << 20 is 67,108,864 bytes, so the file is 67,108,865 long. Growing it with `truncate`
    // leaves a hole instead of written data.
    ASSERT_EQ(truncate(oversized.c_str(), (off_t{64} << 20) + 1), 0);
    struct Case {
        std::string arguments;
        std::string reason;
    };
    // `/dev/zero` never ends, so that case passes only if the tool stops reading at its limit. The
    // last case names a directory instead of a file.
    const Case cases[] = {
        {Fixture("short-entry.json"), "section 1, note 2: fewer than 3 numbers"},
        {Fixture("truncated.json"), "not JSON: parse error at line 1"},
        {Fixture("no-such-chart.json"), "cannot read"},
        {Fixture("no-such-chart.json") + " --json", "No such file or directory"},
        {"/dev/zero", "cannot read /dev/zero: larger than 64 MiB"},
        {Quote(oversized), "larger than 64 MiB"},
        {Quote(BEATROAD_FIXTURES_DIR), "cannot read"},
    };
    for (const Case& c : cases) {
        ToolRun run = RunChart(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        // `rfind` with position 0 can match only at the start, so this checks that the message
        // begins with "error: ".
        EXPECT_EQ(run.err.rfind("error: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
    }
    std::remove(oversized.c_str());
}

} // namespace
