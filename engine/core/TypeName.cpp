/*
 * Demangles the compiler's type name and strips its qualifiers, falling back to the mangled name
 * if demangling fails.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Drop namespaces, but not the "::" inside template arguments.
    size_t angle = name.find('<');
    // Searching backwards from the first '<' turns "game::Pool<game::Coin>" into
    // "Pool<game::Coin>".
    size_t colons = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

} // namespace engine
