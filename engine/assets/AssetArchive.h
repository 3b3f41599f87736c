#pragma once
// A packed asset archive (a zip file) read from disk: a song's remote assets (music, opponent
// animation set, custom stage) are downloaded and cached as one archive each and loaded from
// it by entry name. Names are only looked up, exactly and case-sensitively; they are never
// used as file paths.
//
// Reading an entry always reads it to its end, so a damaged entry reports its CRC error
// instead of handing out wrong bytes. Open and Read are synchronous file reads meant for
// loading steps, not for steady frames. Move-only; one archive is used by one thread.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip; // libzip's archive, kept opaque here

namespace engine {

class AssetArchive {
public:
    AssetArchive(); // a closed archive
    ~AssetArchive();
    AssetArchive(AssetArchive&& other) noexcept;
    AssetArchive& operator=(AssetArchive&& other) noexcept;
    AssetArchive(const AssetArchive&) = delete;
    AssetArchive& operator=(const AssetArchive&) = delete;

    // On failure (missing file, truncated file, not a zip archive) the result is closed and
    // Error() says why; the failure is logged.
    static AssetArchive Open(const std::filesystem::path& path);

    bool IsOpen() const { return archive_ != nullptr; }
    const std::filesystem::path& Path() const { return path_; }
    // Why the last Open or Read failed; empty after a success.
    const std::string& Error() const { return error_; }

    // Entry names in archive order.
    std::vector<std::string> EntryNames() const;
    bool Contains(std::string_view name) const;
    // The uncompressed size the archive declares for an entry (nothing for no such entry, or
    // no size given). Only a claim: Read checks what the entry really holds.
    std::optional<uint64_t> DeclaredSize(std::string_view name) const;
    // Entries larger than this are refused unless the caller allows more (bytes).
    static constexpr size_t kDefaultMaxEntryBytes = size_t{64} << 20;

    // The whole entry, or nothing when the archive holds no such name, the entry is damaged
    // or it holds more than `maxBytes` (Error() says why; logged). The size the archive
    // declares is checked before anything is allocated, and reading stops past `maxBytes`
    // whatever the archive declares, so a bomb never costs more than `maxBytes` of memory.
    std::optional<std::vector<uint8_t>> Read(std::string_view name, size_t maxBytes = kDefaultMaxEntryBytes);

    void Close();

private:
    std::optional<std::vector<uint8_t>> Fail(std::string why);

    zip* archive_ = nullptr;
    std::filesystem::path path_;
    std::string error_;
};

} // namespace engine
