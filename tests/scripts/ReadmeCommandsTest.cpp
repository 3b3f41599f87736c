// Every file a command of the README names is there: the scripts it feeds the game, the
// programs it runs, the content and corpora it points at. Files a command block makes itself
// (a redirection, mkdir, a screenshot or recording it writes) and places outside the checkout
// (/tmp, $VARIABLES, addresses) are not asked for. Paths under build/ are looked for in this
// build's own folder; a benchmark of a build without benchmarks by its source instead.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = BEATROAD_SOURCE_DIR;
const fs::path kBinary = BEATROAD_BINARY_DIR;

// The words of a shell line as the shell splits them: quotes kept together (and dropped), a
// comment cut off, "\" at the end of a line joining the next.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool any = false;
    char quote = 0;
    for (char c : line) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            any = true;
        } else if (c == '#' && !any) {
            break;
        } else if (c == ' ' || c == '\t') {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

// The commands of the README's shell blocks, a continued line joined to the one before.
std::vector<std::vector<std::string>> ShellBlocks(const std::string& readme) {
    std::vector<std::vector<std::string>> blocks;
    std::istringstream in(readme);
    std::string line;
    bool inShell = false;
    std::string pending;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0) {
            inShell = !inShell && line == "```sh";
            if (inShell) blocks.emplace_back();
            continue;
        }
        if (!inShell) continue;
        if (!line.empty() && line.back() == '\\') {
            pending += line.substr(0, line.size() - 1) + " ";
            continue;
        }
        blocks.back().push_back(pending + line);
        pending.clear();
    }
    return blocks;
}

bool Outside(const std::string& path) {
    return path.empty() || path[0] == '/' || path[0] == '$' || path[0] == '~' || path[0] == '-' ||
           path.find("://") != std::string::npos || path.find('*') != std::string::npos ||
           path.rfind("build-", 0) == 0; // the trees of other presets (fuzz, web)
}

bool Exists(const std::string& path) {
    if (path.rfind("build/", 0) != 0) return fs::exists(kSource / path);
    const std::string inBuild = path.substr(6);
    if (fs::exists(kBinary / inBuild)) return true;
    // A build without benchmarks: the benchmark's source stands for it (bench_<name> from bench/<name>.cpp).
    const std::string bench = "bench/bench_";
    return inBuild.rfind(bench, 0) == 0 && !fs::exists(kBinary / "bench") &&
           fs::exists(kSource / "bench" / (inBuild.substr(bench.size()) + ".cpp"));
}

// The files the commands name that are not there, as "line: path".
std::vector<std::string> MissingFiles(const std::string& readme) {
    // Options whose value is made by the command, or is a folder it may make.
    const std::set<std::string> made = {"--screenshot", "--record", "--data", ">", ">>", "mkdir", "-p"};
    std::vector<std::string> missing;
    for (const std::vector<std::string>& block : ShellBlocks(readme)) {
        std::set<std::string> madeHere;
        for (const std::string& line : block) {
            const std::vector<std::string> words = Words(line);
            for (size_t i = 0; i < words.size(); ++i) {
                const std::string& word = words[i];
                const bool made_by_this =
                    i > 0 && (made.count(words[i - 1]) || madeHere.count(word) || (words[0] == "mkdir"));
                if (word == ">" || word == ">>") {
                    if (i + 1 < words.size()) madeHere.insert(words[i + 1]);
                    continue;
                }
                std::string path = word;
                if (const size_t equals = path.find('='); equals != std::string::npos) path = path.substr(equals + 1);
                const bool script = i > 0 && words[i - 1] == "--script";
                if (made_by_this || Outside(path) || (path.find('/') == std::string::npos && !script)) continue;
                if (madeHere.count(path)) continue;
                if (!Exists(path)) missing.push_back(line + ": " + path);
            }
        }
    }
    return missing;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ReadmeCommandsTest, EveryFileACommandNamesIsThere) {
    const std::string readme = Read(kSource / "README.md");
    ASSERT_FALSE(readme.empty());
    EXPECT_EQ(MissingFiles(readme), std::vector<std::string>{});
}

TEST(ReadmeCommandsTest, AScriptThatIsNotShippedIsNamedAndOneTheBlockWritesIsNot) {
    const std::string readme = "Text with a `--script prose.jsonl` aside.\n"
                               "```sh\n"
                               "echo '{\"at\": 12, \"tap\": \"Shop\"}' > shop.jsonl\n"
                               "build/app/beatroad --data /tmp/x --script shop.jsonl --screenshot docs/new.png\n"
                               "build/app/beatroad --script calibration.jsonl \\\n"
                               "    --frames 10 --script docs/scripts/nowhere.jsonl  # a comment naming docs/gone.png\n"
                               "scripts/no-such-script --data \"$HOME/x\"\n"
                               "```\n"
                               "```json\n"
                               "{\"script\": \"docs/not-a-command.jsonl\"}\n"
                               "```\n";
    const std::vector<std::string> missing = MissingFiles(readme);
    ASSERT_EQ(missing.size(), 3u) << ::testing::PrintToString(missing);
    EXPECT_NE(missing[0].find(": calibration.jsonl"), std::string::npos);
    EXPECT_NE(missing[1].find(": docs/scripts/nowhere.jsonl"), std::string::npos);
    EXPECT_NE(missing[2].find(": scripts/no-such-script"), std::string::npos);
}

} // namespace
