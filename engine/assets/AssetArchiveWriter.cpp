/*
 * Collects named blobs in memory and turns them into a zip file on Write. Write checks the names
 * first, makes the parent folder, builds the whole archive under a temporary name and finally
 * renames it. Each step that fails goes through Fail, which keeps the text for Error, logs it and
 * returns false, so the false travels straight up to the caller. The entries are kept after a
 * Write, so further ones can be added and the archive written again.
 */
#include "engine/assets/AssetArchiveWriter.h"

#include "engine/assets/ResourceRoots.h"
#include "engine/core/Log.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <system_error>

namespace engine {
namespace {

// libzip writes no file for an archive without entries, so the empty archive (only the
// end-of-central-directory record: signature and 18 zero bytes) is written by hand.
bool WriteEmptyZip(const std::filesystem::path& path) {
    // The initializer names four signature bytes; the language fills the other 18 with zero.
    static constexpr char kEndOfCentralDirectory[22] = {'P', 'K', 5, 6};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(kEndOfCentralDirectory, sizeof kEndOfCentralDirectory);
    // Flushing here makes a failed disk write show in the result; the destructor's own flush would
    // hide it.
    return static_cast<bool>(out.flush());
}

// Appends to the full file name, so the temporary lies in the same folder and the rename needs no
// copy between file systems. A random value of 255 turns "song.zip" into
// "song.zip.part-00000000000000ff".
std::filesystem::path TemporaryBeside(const std::filesystem::path& destination) {
    std::filesystem::path temporary = destination;
    temporary += fmt::format(".part-{:016x}", std::mt19937_64(std::random_device{}())());
    return temporary;
}

} // namespace

void AssetArchiveWriter::Add(std::string name, std::vector<uint8_t> bytes, Compression compression) {
    entries_.push_back({std::move(name), std::move(bytes), compression});
}

bool AssetArchiveWriter::AddFile(std::string name, const std::filesystem::path& file, Compression compression) {
    std::error_code error;
    // On some platforms a folder opens as a stream without an error, so it is ruled out first. If
    // this query itself fails it gives false, and opening the file decides.
    if (std::filesystem::is_directory(file, error)) return Fail(file.string() + " is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("cannot read " + file.string() + ": " + std::strerror(errno));
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return Fail("cannot read " + file.string());
    Add(std::move(name), std::move(bytes), compression);
    return true;
}

bool AssetArchiveWriter::Write(const std::filesystem::path& destination) {
    if (!CheckNames()) return false;
    std::error_code error;
    // A bare file name has no parent, and creating an empty path would be an error. A folder that
    // exists already leaves `error` clear, which is why the code is tested and not the return
    // value.
    if (destination.has_parent_path()) std::filesystem::create_directories(destination.parent_path(), error);
    if (error) return Fail("cannot create folder " + destination.parent_path().string() + ": " + error.message());

    std::filesystem::path temporary = TemporaryBeside(destination);
    if (!WriteTemporary(temporary) || !MoveIntoPlace(temporary, destination)) {
        // The result of this removal is ignored, so Error() still tells why the write or rename
        // failed.
        std::filesystem::remove(temporary, error);
        return false;
    }
    error_.clear();
    return true;
}

bool AssetArchiveWriter::WriteTemporary(const std::filesystem::path& path) {
    if (!entries_.empty()) return WriteZip(path);
    return WriteEmptyZip(path) || Fail("cannot write " + path.string());
}

bool AssetArchiveWriter::MoveIntoPlace(const std::filesystem::path& temporary,
                                       const std::filesystem::path& destination) {
    std::error_code error;
    std::filesystem::rename(temporary, destination, error);
    if (error)
        return Fail("cannot rename " + temporary.string() + " to " + destination.string() + ": " + error.message());
    return true;
}

bool AssetArchiveWriter::CheckNames() {
    // The views point into the names in entries_, which does not change while the set lives.
    std::set<std::string_view> seen;
    for (const Entry& entry : entries_) {
        if (entry.name.empty()) return Fail("an entry has an empty name");
        // Archives are unpacked by other tools too: a name must never reach outside the folder.
        if (!ResourceRoots::IsSafePath(entry.name) || entry.name.find('\\') != std::string::npos)
            return Fail("entry name \"" + entry.name +
                        "\" is refused: names are relative paths with \"/\" between parts and no \"..\" part");
        if (!seen.insert(entry.name).second) return Fail("two entries are named \"" + entry.name + "\"");
    }
    return true;
}

bool AssetArchiveWriter::WriteZip(const std::filesystem::path& path) {
    int code = ZIP_ER_OK;
    // ZIP_EXCL makes the open fail if the file exists already, so nothing is overwritten under the
    // temporary name.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &code);
    if (archive == nullptr) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        std::string why = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return Fail("cannot create " + path.string() + ": " + why);
    }
    for (const Entry& entry : entries_) {
        // The bytes stay owned by the writer until zip_close has written them.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        // A successful zip_file_add hands the source over to the archive. Only when it fails must
        // the source be freed here, and the error text has to be copied before zip_discard
        // destroys the archive.
        zip_int64_t index = source ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            std::string why = zip_strerror(archive);
            if (source != nullptr) zip_source_free(source);
            zip_discard(archive);
            return Fail("cannot add \"" + entry.name + "\": " + why);
        }
        zip_int32_t method = entry.compression == Compression::Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, 0);
    }
    // libzip compresses and writes the data here, so disk errors appear at this point. A failed
    // zip_close leaves the archive allocated, and it still has to be discarded.
    if (zip_close(archive) != 0) {
        std::string why = zip_strerror(archive);
        zip_discard(archive);
        return Fail("cannot write " + path.string() + ": " + why);
    }
    return true;
}

bool AssetArchiveWriter::Fail(std::string why) {
    error_ = std::move(why);
    Log::Error("assets: {}", error_);
    return false;
}

} // namespace engine
