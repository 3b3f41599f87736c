#pragma once
// A fresh, empty folder under the system's temporary folder (TMPDIR) for one test; it is
// removed with everything in it when the TempDir is destroyed. Real files for tests of the
// store, archives and the tool's data folder.

#include "engine/core/Assert.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace test {

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "beatroad-test-XXXXXX").string();
        BR_ASSERT(mkdtemp(pattern.data()) != nullptr, "cannot create a temporary folder");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace test
