// scripts/check-layers on a copy of this checkout's engine/ and game/ folders: the copy passes
// as it is, and one planted include or link that breaks the layer table fails the check with
// the offending file, line and include named.

#include "support/Shell.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Copies the engine and game folders, appends one forbidden dependency to the copy and expects
// scripts/check-layers to fail and name it. Each entry of kPlants becomes a test of its own with a
// new copy, so plants cannot mask one another. SetUp first requires the untouched copy to pass,
// which ties a later failure to the planted line.
const fs::path kSource = BEATROAD_SOURCE_DIR;

struct Plant {
    const char* name;
    const char* file;     // relative to the copy; created when missing
    const char* line;     // appended to it
    const char* expected; // in the check's output
};

void PrintTo(const Plant& plant, std::ostream* out) { *out << plant.name; }

const Plant kPlants[] = {
    {"GameFolderIncludesOneAbove", "game/common/Singleton.h", "#include \"game/menu/MenuController.h\"",
     "game/common/Singleton.h:"},
    {"GameFolderIncludesTheNextOneUp", "game/ads/AdsManager.cpp", "#include \"game/progress/DiamondLabel.h\"",
     "(game/ads may not include game/progress)"},
    {"EngineFolderIncludesOneBeside", "engine/render/Camera.cpp", "  #include \"engine/ui/Canvas.h\"",
     "(engine/render may not include engine/ui)"},
    {"EngineFolderIncludesOneAbove", "engine/core/Log.cpp", "#include \"engine/platform/Engine.h\"",
     "(engine/core may not include engine/platform)"},
    {"ModuleLinksUpward", "game/CMakeLists.txt", "target_link_libraries(game_common PUBLIC game_scenes)",
     "game/common links game/scenes"},
    {"NewFolderWithoutARow", "game/extras/Extra.h", "#pragma once", "game/extras"},
    {"EngineIncludesGame", "engine/ui/Canvas.cpp", "#include \"game/common/Singleton.h\"",
     "engine includes game or app code"},
};

class CheckLayersTest : public ::testing::TestWithParam<Plant> {
protected:
    // A failed assertion here keeps the test body from running, so nothing is planted in a tree
    // that was already failing.
    void SetUp() override {
        for (const char* folder : {"engine", "game"})
            fs::copy(kSource / folder, tree / folder, fs::copy_options::recursive);
        const test::ShellRun clean = Check();
        ASSERT_EQ(clean.exitCode, 0) << clean.out;
    }

    test::ShellRun Check() const {
        return test::RunShell((kSource / "scripts/check-layers").string() + " " + tree.Path().string());
    }

    test::TempDir tree;
};

TEST_P(CheckLayersTest, FailsNamingThePlantedDependency) {
    const Plant& plant = GetParam();
    const fs::path file = tree / plant.file;
    // Needed for the plant in game/extras, a folder that may not exist in the copy.
    fs::create_directories(file.parent_path());
    // Append mode keeps the existing contents and creates a missing file. The leading newline
    // keeps the plant on its own line even if the file does not end with one.
    std::ofstream(file, std::ios::app) << '\n' << plant.line << '\n';

    const test::ShellRun run = Check();
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find(plant.expected), std::string::npos) << run.out;
    // Only include plants must be quoted in the output; the link and the new folder are covered by
    // the expected text alone.
    if (std::string(plant.line).find("#include \"") != std::string::npos) {
        EXPECT_NE(run.out.find(plant.line), std::string::npos) << "the include is named:\n" << run.out;
    }
    EXPECT_EQ(run.out.find("layers: ok"), std::string::npos) << run.out;
}

// The plant's name becomes part of the test's name, so it must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Plants, CheckLayersTest, ::testing::ValuesIn(kPlants),
                         [](const ::testing::TestParamInfo<Plant>& param) { return param.param.name; });

} // namespace
