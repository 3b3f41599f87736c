# The content check: every song of the catalogue opens, the catch bot wins it on every
# difficulty, the human bot on Easy and Normal, and Hard defeats the human bot on some songs
# (scripts/check-content). It runs after the catalogue is written, and again when the tool or
# the generated content changes. The chart and music rules are checked beside it by the
# generator's report (tools/CMakeLists.txt, target content-rules).
set(CONTENT_CHECK_STAMP ${CMAKE_BINARY_DIR}/content-check.stamp)
add_custom_command(OUTPUT ${CONTENT_CHECK_STAMP}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-content $<TARGET_FILE:beatroad-tool> ${CONTENT_CHECK_STAMP}
  DEPENDS beatroad-tool ${CMAKE_SOURCE_DIR}/scripts/check-content ${CATALOGUE_STAMP}
  COMMENT "Checking that every song opens and plays fair on every difficulty"
  VERBATIM)
add_custom_target(content-check ALL DEPENDS ${CONTENT_CHECK_STAMP})
add_dependencies(content-check catalogue)
