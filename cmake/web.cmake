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

# C++ code catches exceptions (JSON parse errors); emscripten ignores them unless asked. The
# browser's own exception handling (-fwasm-exceptions; Debian's emscripten cache has its
# libc++ under the "-except" names): emscripten's JavaScript-based kind sends every call that
# may throw through a JavaScript wrapper (invoke_*), which made the stage's frames about half
# as fast again. Handing the frames to the browser (emscripten_set_main_loop) leaves main by a
# JavaScript throw, and this kind runs the destructors of main's locals on the way out: what
# the frames use must be static (app/web/main.cpp, bench/web).
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-fwasm-exceptions>")
add_link_options(-fwasm-exceptions)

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

# A browser page of `target`: the page's host scripts (the browser host's and the page's
# own: URL parameters, the test hook), the built-in content and the label font packed into
# its .data at the paths the engine reads them from. Further link options (ARGN) may leave
# files out (--exclude-file).
function(beatroad_web_page target)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set(host_js ${CMAKE_SOURCE_DIR}/engine/platform/web/WebHost.js)
  set(page_js ${CMAKE_SOURCE_DIR}/app/web/shell/page.js)
  # SDL's audio calls these JavaScript helpers of emscripten's; a file keeps the '$' of their
  # names away from the shell.
  set(library_funcs ${CMAKE_BINARY_DIR}/library_funcs.json)
  file(WRITE ${library_funcs} "[\"\$autoResumeAudioContext\", \"\$dynCall\"]")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','stringToUTF8','lengthBytesUTF8','FS']"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
    # SHELL: keeps the repeated option words (CMake drops repeated link options).
    "SHELL:--pre-js ${host_js}"
    "SHELL:--pre-js ${page_js}"
    ${ARGN}
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/Resources@/content/Resources"
    "SHELL:--preload-file ${BEATROAD_WEB_GENERATED_DIR}/Resources@/generated/Resources"
    "SHELL:--preload-file ${font}@${font}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${host_js} ${page_js})
endfunction()
