#pragma once
// The run's persistent writable folder: where downloaded asset archives ("AssetBundles/"),
// the settings file and other data that outlives a run are kept. The host decides it once at
// start-up (`--data DIR`, else PersistentFolder::Default()) and installs it as a service
// (engine::ServiceScope<WritableFolder>); tests install a temporary folder. Code that needs
// the folder asks WritableFolder::Current(). Main thread only.

#include <filesystem>
#include <string_view>

namespace engine {

class WritableFolder {
public:
    explicit WritableFolder(std::filesystem::path path) : path_(std::move(path)) {}

    // The folder a run uses: `dataOption` (the value of `--data`) when given, else the default.
    static WritableFolder FromOption(std::string_view dataOption);

    const std::filesystem::path& Path() const { return path_; }

    // The installed folder, else PersistentFolder::Default().
    static const std::filesystem::path& Current();

private:
    std::filesystem::path path_;
};

} // namespace engine
