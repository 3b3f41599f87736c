# The browser build (emcmake cmake, from scripts/web): the libraries come from
# BEATROAD_WEB_PREFIX (scripts/web-third-party builds them from Debian's source packages) under
# the same target names the native build gets from pkg-config, so engine/ and game/ link the
# same way on both. The built-in content is packed into the page's file system at fixed paths.

set(BEATROAD_WEB_PREFIX "" CACHE PATH "The web libraries (build-web/third_party/prefix)")
set(BEATROAD_WEB_GENERATED_DIR "" CACHE PATH "The native build's generated content to pack (build/generated)")
if(NOT EXISTS "${BEATROAD_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "beatroad: no web libraries in BEATROAD_WEB_PREFIX='${BEATROAD_WEB_PREFIX}': run scripts/web.")
endif()
if(NOT EXISTS "${BEATROAD_WEB_GENERATED_DIR}/Resources")
  message(FATAL_ERROR "beatroad: no generated content in BEATROAD_WEB_GENERATED_DIR='${BEATROAD_WEB_GENERATED_DIR}': run scripts/web.")
endif()

# Paths inside the page's file system.
set(BEATROAD_CONTENT_RUNTIME_DIR "/content")
set(BEATROAD_GENERATED_RUNTIME_DIR "/generated")
set(BEATROAD_NET_LIBS "")

# clang's warnings (-Wshadow=local is g++'s). The libc++ of emscripten 3.1.6 keeps the
# coroutine types in <experimental/coroutine>: cmake/web-include/coroutine brings them to std.
set(BEATROAD_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-deprecated-experimental-coroutine)
if(BEATROAD_WERROR)
  list(APPEND BEATROAD_WARNINGS -Werror)
endif()
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-include)

# C++ code catches exceptions (JSON parse errors); emscripten ignores them unless asked.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-fexceptions>")
add_link_options(-fexceptions)

function(beatroad_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs "${BEATROAD_WEB_PREFIX}/lib/${lib}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}")
  target_include_directories(${target} SYSTEM INTERFACE "${BEATROAD_WEB_PREFIX}/include" "${BEATROAD_WEB_PREFIX}/include/SDL2")
endfunction()

beatroad_web_library(PkgConfig::SDL2 libSDL2_mixer.a libSDL2_image.a libSDL2_ttf.a libfreetype.a libSDL2.a libz.a)
beatroad_web_library(PkgConfig::LIBZIP libzip.a libz.a)
beatroad_web_library(PkgConfig::SQLITE libsqlite3.a)
# Header-only on the web (Debian's headers, copied into the prefix by scripts/web-third-party).
beatroad_web_library(nlohmann_json::nlohmann_json)
beatroad_web_library(fmt::fmt)
beatroad_web_library(CLI11::CLI11)
set_property(TARGET fmt::fmt APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
# No threads in the page: the browser runs the transfers (engine/net/web).
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
