#pragma once
// A headless run with a temporary writable folder (the device cache) and a temporary
// file-server tree whose Android folder the remote base address points at (file:// until a
// test serves it over HTTP). Callbacks of downloads are recorded in order. Frames are stepped
// with a watchdog; between frames the test waits on the network for at most a few
// milliseconds (never sleeps).

#include "game/catalogue/AssetPath.h"

#include "engine/assets/AssetArchiveWriter.h"
#include "engine/assets/Settings.h"
#include "engine/assets/WritableFolder.h"
#include "engine/core/Service.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/HeadlessHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace game::test {

namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Files in a folder whose names mark them as unfinished writes.
inline std::vector<std::string> LeftOverFiles(const fs::path& folder) {
    std::vector<std::string> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.find(".part-") != std::string::npos || name.find(".save-") != std::string::npos) found.push_back(name);
    }
    return found;
}

// What a download reported, in order: "progress <value>" and "complete true|false".
struct Reports {
    std::vector<std::string> events;
    std::vector<float> progress;
    int completions = 0;
    bool inCache = false;

    AssetPath::Complete Complete() {
        return [this](bool result) {
            ++completions;
            inCache = result;
            events.push_back(result ? "complete true" : "complete false");
        };
    }
    AssetPath::Progress Progress() {
        return [this](float value) {
            progress.push_back(value);
            events.push_back(value == 1.0f ? "progress 1" : "progress");
        };
    }
    // The last two reports: progress 1, then the completion.
    std::vector<std::string> Ending() const {
        return events.size() < 2 ? events : std::vector<std::string>(events.end() - 2, events.end());
    }
};

class DownloadFixture : public ::testing::Test {
protected:
    DownloadFixture() { SetRemoteBase("file://" + (server_.Path() / "Android").string() + "/"); }

    void SetRemoteBase(const std::string& url) { AssetPath::SetRemoteBase(settings_, url); }

    static AssetPath Remote(std::string rootFolder, std::string remotePath) {
        return AssetPath{false, std::move(rootFolder), "", std::move(remotePath)};
    }

    // Packs an archive into the server tree at the record's place and returns its bytes.
    std::string Publish(const AssetPath& record, const std::vector<std::pair<std::string, std::string>>& entries) {
        engine::AssetArchiveWriter writer;
        for (const auto& [name, text] : entries) writer.Add(name, Bytes(text));
        fs::path file = ServerFile(record);
        EXPECT_TRUE(writer.Write(file));
        return ReadText(file);
    }
    fs::path ServerFile(const AssetPath& record) const {
        return server_.Path() / "Android" / record.rootFolder / record.remotePath;
    }
    fs::path CacheFolder() const { return data_.Path() / "AssetBundles"; }

    // Steps frames until the predicate holds; false after maxFrames (the watchdog).
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600) {
        return host_.StepUntil(
            [&] {
                if (done()) return true;
                if (engine::Http().ActiveCount() > 0) engine::Http().WaitForActivity(std::chrono::milliseconds(5));
                return false;
            },
            maxFrames);
    }

    engine::HeadlessHost host_;
    ::test::TempDir data_;
    ::test::TempDir server_;
    engine::WritableFolder folder_{data_.Path()};
    engine::ServiceScope<engine::WritableFolder> folderScope_{folder_};
    engine::Settings settings_;
    engine::ServiceScope<engine::Settings> settingsScope_{settings_};
};

} // namespace game::test
