/*
 * Resolves the writable folder from the host's option or from the installed service, with the same
 * platform default behind both.
 */
#include "engine/assets/WritableFolder.h"

#include "engine/assets/PersistentFolder.h"
#include "engine/core/Service.h"

namespace engine {

WritableFolder WritableFolder::FromOption(std::string_view dataOption) {
    return WritableFolder(dataOption.empty() ? PersistentFolder::Default() : std::filesystem::path(dataOption));
}

const std::filesystem::path& WritableFolder::Current() {
    if (const WritableFolder* installed = Service<WritableFolder>::TryGet()) return installed->Path();
    // Static because a reference is returned; computed once, by the first call that finds no
    // service installed.
    static const std::filesystem::path fallback = PersistentFolder::Default();
    return fallback;
}

} // namespace engine
