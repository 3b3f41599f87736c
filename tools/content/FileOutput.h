#pragma once
// Writing generated files so that a build interrupted half-way never leaves a truncated file
// behind that looks finished: everything is written to "<path>.tmp" first and renamed into
// place. Parent folders are created. Failures are logged ("content: ...") and returned.

#include <filesystem>
#include <string>

namespace content {

class FileOutput {
public:
    static bool WriteText(const std::filesystem::path& path, const std::string& text);
    // The temporary name a writer uses before Commit moves it onto `path`.
    static std::filesystem::path Temporary(const std::filesystem::path& path);
    static bool Commit(const std::filesystem::path& path);
    static bool MakeParent(const std::filesystem::path& path);
};

} // namespace content
