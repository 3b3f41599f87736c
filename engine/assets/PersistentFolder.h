#pragma once
// The folder where the game keeps what outlives a run on the desktop: the key-value store
// ("store.db"), downloaded asset archives, analytics lines. The host decides it once at
// start-up (a `--data DIR` option, else this default) and hands it to the services.

#include <filesystem>

namespace engine {

class PersistentFolder {
public:
    // "$XDG_DATA_HOME/beatroad" when XDG_DATA_HOME is an absolute path, else
    // "$HOME/.local/share/beatroad"; with neither set, "beatroad-data" in the working folder.
    static std::filesystem::path Default();
};

} // namespace engine
