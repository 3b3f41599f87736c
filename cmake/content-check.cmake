# The content check: every song of the catalogue opens and the catch bot wins it on Easy
# (scripts/check-content). It runs after the catalogue is written, and again when the tool or
# the generated content changes.
set(CONTENT_CHECK_STAMP ${CMAKE_BINARY_DIR}/content-check.stamp)
add_custom_command(OUTPUT ${CONTENT_CHECK_STAMP}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-content $<TARGET_FILE:beatroad-tool> ${CONTENT_CHECK_STAMP}
  DEPENDS beatroad-tool ${CMAKE_SOURCE_DIR}/scripts/check-content ${CATALOGUE_STAMP}
  COMMENT "Checking that every song opens and is won on every difficulty"
  VERBATIM)
add_custom_target(content-check ALL DEPENDS ${CONTENT_CHECK_STAMP})
add_dependencies(content-check catalogue)
