#include "engine/assets/PersistentFolder.h"

#include <cstdlib>

namespace engine {

std::filesystem::path PersistentFolder::Default() {
    // The XDG base directory rules ignore a relative XDG_DATA_HOME.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && std::filesystem::path(dataHome).is_absolute()) return std::filesystem::path(dataHome) / "beatroad";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "beatroad";
    return "beatroad-data";
}

} // namespace engine
