/*
 * Saves a whole file in steps that each stop on failure: resolve the destination, make its
 * folders, write a temporary file beside it, rename that onto the destination. Errors come back as
 * text in the result, and a failed write or rename also tries to remove the temporary file.
 */
#include "game/catalogue/FileHelper.h"

#include "engine/assets/WritableFolder.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

namespace game {
namespace {

namespace fs = std::filesystem;

// Beside the destination, so the rename stays on one file system; random, so two writers of
// the same file (the game and the tool) never share a temporary file.
fs::path TemporaryBeside(const fs::path& path) {
    // Seeded once per run; each call draws the next number, written as 16 hex digits.
    static std::mt19937_64 names{std::random_device{}()};
    return fs::path(fmt::format("{}.save-{:016x}", path.string(), names()));
}

// Returns an empty string on success and the reason otherwise. The stream is closed before a
// successful return, so the rename that follows moves a complete file.
std::string WriteWhole(std::span<const uint8_t> data, const fs::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return fmt::format("cannot create {}: {}", path.string(), std::strerror(errno));
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    out.close(); // flushes: a full disk shows here
    if (!out) return fmt::format("cannot write {}: {}", path.string(), std::strerror(errno));
    return {};
}

} // namespace

std::string FileHelper::GetWritablePath(std::string_view path) {
    std::string folder = engine::WritableFolder::Current().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + std::string(path);
}

FileHelper::SaveResult FileHelper::SaveFile(std::span<const uint8_t> data, std::string_view path, bool isAbsolutePath) {
    if (path.empty()) return {};
    fs::path destination = isAbsolutePath ? fs::path(path) : fs::path(GetWritablePath(path));
    std::error_code error;
    // A bare file name has no parent, and there is no folder to make for it.
    if (destination.has_parent_path()) {
        fs::create_directories(destination.parent_path(), error);
        if (error)
            return {std::nullopt,
                    fmt::format("cannot create folder {}: {}", destination.parent_path().string(), error.message())};
    }
    fs::path temporary = TemporaryBeside(destination);
    if (std::string why = WriteWhole(data, temporary); !why.empty()) {
        fs::remove(temporary, error);
        return {std::nullopt, std::move(why)};
    }
    fs::rename(temporary, destination, error);
    if (error) {
        // The message is built before the clean-up, because remove reuses `error` and would
        // overwrite the reason for the failed rename.
        std::string why =
            fmt::format("cannot move {} onto {}: {}", temporary.string(), destination.string(), error.message());
        fs::remove(temporary, error);
        return {std::nullopt, std::move(why)};
    }
    return {destination.string(), {}};
}

} // namespace game
