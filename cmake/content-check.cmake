# The content check (scripts/check-content): the built charts and music keep the content rules
# (the generator's report, kept in generated/content-report.txt), every song of the catalogue
# opens, the catch bot wins it on every difficulty, the human bot on Easy and Normal, and Hard
# defeats the human bot on some songs. It runs after the catalogue is written, and again when a
# tool or the generated content changes.
set(CONTENT_CHECK_STAMP ${CMAKE_BINARY_DIR}/content-check.stamp)
add_custom_command(OUTPUT ${CONTENT_CHECK_STAMP}
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-content
          --rules $<TARGET_FILE:beatroad-content> ${CMAKE_SOURCE_DIR}/content/songs ${BEATROAD_GENERATED_DIR}
          $<TARGET_FILE:beatroad-tool> ${CONTENT_CHECK_STAMP}
  BYPRODUCTS ${BEATROAD_GENERATED_DIR}/content-report.txt
  DEPENDS beatroad-tool beatroad-content ${CMAKE_SOURCE_DIR}/scripts/check-content ${CATALOGUE_STAMP}
  COMMENT "Checking the content rules and that every song opens and plays fair on every difficulty"
  VERBATIM)
add_custom_target(content-check ALL DEPENDS ${CONTENT_CHECK_STAMP})
add_dependencies(content-check catalogue content)
