/*
 * Wraps one read-only libzip handle so entries can be looked up and pulled into memory by name.
 * Open hands back an object even when it fails, so callers check IsOpen first; the query methods
 * and Read assert on it. Read reports trouble through Fail, which stores the text that Error
 * returns and logs it with the archive's path. The handle has a single owner: moves transfer it,
 * and Close gives it up.
 */
#include "engine/assets/AssetArchive.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// A failed zip_open leaves no archive to ask for its error, only a code, so a temporary
// zip_error_t turns the code into text. That text belongs to the error object and is copied before
// zip_error_fini frees it.
std::string OpenErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

AssetArchive::AssetArchive() = default;
AssetArchive::~AssetArchive() { Close(); }

// The source's handle is set to null, so its destructor does not discard the archive a second
// time.
AssetArchive::AssetArchive(AssetArchive&& other) noexcept
    : archive_(std::exchange(other.archive_, nullptr)), path_(std::move(other.path_)), error_(std::move(other.error_)) {
}

AssetArchive& AssetArchive::operator=(AssetArchive&& other) noexcept {
    // Without this check, self-assignment would close the archive and lose its handle.
    if (this != &other) {
        Close();
        archive_ = std::exchange(other.archive_, nullptr);
        path_ = std::move(other.path_);
        error_ = std::move(other.error_);
    }
    return *this;
}

AssetArchive AssetArchive::Open(const std::filesystem::path& path) {
    AssetArchive result;
    result.path_ = path;
    int code = ZIP_ER_OK;
    result.archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (result.archive_ == nullptr) {
        result.error_ = OpenErrorText(code);
        Log::Error("assets: cannot open archive {}: {}", path.string(), result.error_);
    }
    return result;
}

std::vector<std::string> AssetArchive::EntryNames() const {
    BR_ASSERT(IsOpen(), "AssetArchive::EntryNames on a closed archive");
    std::vector<std::string> names;
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    // A negative count would become a huge size_t here, so it is clamped to 0; the loop below then
    // runs zero times.
    names.reserve(static_cast<size_t>(std::max<zip_int64_t>(count, 0)));
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0)) names.emplace_back(name);
    return names;
}

bool AssetArchive::Contains(std::string_view name) const {
    BR_ASSERT(IsOpen(), "AssetArchive::Contains on a closed archive");
    // libzip wants a null-terminated name, which a string_view does not promise, hence the copy.
    return zip_name_locate(archive_, std::string(name).c_str(), 0) >= 0;
}

std::optional<uint64_t> AssetArchive::DeclaredSize(std::string_view name) const {
    BR_ASSERT(IsOpen(), "AssetArchive::DeclaredSize on a closed archive");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive_, std::string(name).c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    return stat.size;
}

std::optional<std::vector<uint8_t>> AssetArchive::Read(std::string_view name, size_t maxBytes) {
    BR_ASSERT(IsOpen(), "AssetArchive::Read on a closed archive");
    std::string key(name);
    zip_int64_t index = zip_name_locate(archive_, key.c_str(), 0);
    if (index < 0) return Fail("no entry \"" + key + "\"");

    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat);
    const bool sized = (stat.valid & ZIP_STAT_SIZE) != 0;
    if (sized && stat.size > maxBytes)
        return Fail(fmt::format("entry \"{}\" is {} bytes, over the limit of {} bytes", key, stat.size, maxBytes));
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) return Fail("cannot read \"" + key + "\": " + zip_strerror(archive_));

    // One byte more than the stated size, so the read that finds the end (and checks the
    // CRC) needs no second buffer; the buffer never grows past one byte over the limit.
    std::vector<uint8_t> bytes((sized ? static_cast<size_t>(stat.size) : 0) + 1);
    size_t filled = 0;
    std::string damage;
    for (;;) {
        // Without a declared size and with a limit of 10, the buffer goes 1, 2, 4, 8, 11. An
        // eleventh byte proves the entry too large and ends the loop.
        if (filled == bytes.size()) {
            if (filled > maxBytes) break;
            bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
        }
        zip_int64_t n = zip_fread(file, bytes.data() + filled, bytes.size() - filled);
        // The message is copied now because zip_fclose frees the file it belongs to.
        if (n < 0) damage = zip_file_strerror(file);
        if (n <= 0) break; // libzip checks the CRC on the read that finds the end
        filled += static_cast<size_t>(n);
    }
    zip_fclose(file);
    if (filled > maxBytes)
        return Fail(fmt::format("entry \"{}\" holds more than the limit of {} bytes (it declares {})", key, maxBytes,
                                sized ? std::to_string(stat.size) : std::string("no size")));
    bytes.resize(filled);
    if (!damage.empty()) return Fail("entry \"" + key + "\" is damaged: " + damage);
    error_.clear();
    return bytes;
}

void AssetArchive::Close() {
    // Read-only: discarding never writes to the file.
    if (archive_ != nullptr) zip_discard(archive_);
    archive_ = nullptr;
}

// Returns an empty optional, so Read can fail in one statement. The archive stays open and other
// entries can still be read.
std::optional<std::vector<uint8_t>> AssetArchive::Fail(std::string why) {
    error_ = std::move(why);
    Log::Error("assets: {}: {}", path_.string(), error_);
    return std::nullopt;
}

} // namespace engine
