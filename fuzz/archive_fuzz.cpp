// Asset archive reading on arbitrary bytes, as downloaded song archives are read. Beyond "no
// crash, no undefined behaviour": an entry read under a limit is never longer than the limit,
// a failed read always says why, and reading an entry again gives the same bytes. The limit
// is small, so a crafted entry that declares less than it holds (a zip bomb) is caught
// without the fuzzer running out of memory.
#include "engine/assets/AssetArchive.h"
#include "engine/core/Log.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr size_t kLimit = 1 << 20; // bytes per entry

std::filesystem::path ScratchFile() {
    std::filesystem::path folder =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    return folder / ("beatroad-archive-fuzz-" + std::to_string(getpid()) + ".zip");
}

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "archive_fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = ScratchFile();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::AssetArchive archive = engine::AssetArchive::Open(file);
    Check(archive.IsOpen() == archive.Error().empty(),
          "an archive that fails to open says why, one that opens does not");
    if (!archive.IsOpen()) return 0;
    for (const std::string& name : archive.EntryNames()) {
        Check(archive.Contains(name), "a listed entry is found by its name");
        std::optional<std::vector<uint8_t>> first = archive.Read(name, kLimit);
        if (!first) {
            Check(!archive.Error().empty(), "a failed read says why");
            continue;
        }
        Check(first->size() <= kLimit, "an entry read is within the limit");
        Check(archive.Read(name, kLimit) == first, "reading an entry again gives the same bytes");
        if (!first->empty()) Check(!archive.Read(name, first->size() - 1), "an entry one byte over a limit is refused");
    }
    return 0;
}
