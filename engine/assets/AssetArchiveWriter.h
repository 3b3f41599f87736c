#pragma once
// Builds a packed asset archive (zip) from named byte blobs and writes it in one go: to a
// temporary file beside the destination, renamed onto it only once complete, so a reader
// never sees half an archive and a failed write leaves the old file alone. Entry names are
// lookup keys (AssetArchive::Read) and must be unique, non-empty and safe as relative paths
// (no leading "/", no ".." part, no backslash), since other tools unpack archives to disk. For the content tools
// and tests; it is not used on frame paths.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class AssetArchiveWriter {
public:
    enum class Compression {
        Deflate, // text and data assets
        Store,   // already-compressed data (mp3, png): deflating it again only costs time
    };

    void Add(std::string name, std::vector<uint8_t> bytes, Compression compression = Compression::Deflate);
    // Reads the file now. False (Error() says why, logged) when it cannot be read or is a folder.
    bool AddFile(std::string name, const std::filesystem::path& file, Compression compression = Compression::Deflate);

    // Writes every entry added so far, in the order added; missing parent folders are made.
    // False (Error() says why, logged) when an entry name is empty or repeated or the file
    // cannot be written; the destination is then unchanged.
    bool Write(const std::filesystem::path& destination);

    size_t EntryCount() const { return entries_.size(); }
    const std::string& Error() const { return error_; }

private:
    struct Entry {
        std::string name;
        std::vector<uint8_t> bytes;
        Compression compression;
    };

    bool CheckNames();
    bool WriteTemporary(const std::filesystem::path& path);
    bool WriteZip(const std::filesystem::path& path);
    bool MoveIntoPlace(const std::filesystem::path& temporary, const std::filesystem::path& destination);
    bool Fail(std::string why);

    std::vector<Entry> entries_;
    std::string error_;
};

} // namespace engine
