# The song catalogue built from the content generator's manifest: the data assets
# (Resources/Song, Resources/Song Table.json, Resources/AssetPath), the built-in songs' music
# (Resources/Music) and the remote file-server tree (server/Android, server/Ios), all below
# ${BEATROAD_GENERATED_DIR}. `beatroad-tool catalogue` writes them (game/catalogue/CatalogueBuilder.h);
# authored override sets and custom stages come from content/remote.

set(CATALOGUE_STAMP ${BEATROAD_GENERATED_DIR}/catalogue.stamp)
file(GLOB_RECURSE CATALOGUE_REMOTE_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/remote/*.json)
# The music files the manifest points at: one per song source.
file(GLOB CATALOGUE_SONG_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/songs/*.json)
set(CATALOGUE_MUSIC)
foreach(source ${CATALOGUE_SONG_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  if(NOT name STREQUAL "styles" AND NOT name STREQUAL "mods")
    list(APPEND CATALOGUE_MUSIC ${BEATROAD_GENERATED_DIR}/songs/${name}.mp3)
  endif()
endforeach()

add_custom_command(
  OUTPUT ${CATALOGUE_STAMP}
  COMMAND $<TARGET_FILE:beatroad-tool> catalogue --manifest ${BEATROAD_GENERATED_DIR}/songs/manifest.json
          --remote-content ${CMAKE_SOURCE_DIR}/content/remote --out ${BEATROAD_GENERATED_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${CATALOGUE_STAMP}
  DEPENDS ${BEATROAD_GENERATED_DIR}/songs/manifest.json ${CATALOGUE_MUSIC} ${CATALOGUE_REMOTE_CONTENT} beatroad-tool
  COMMENT "Writing the song catalogue and the file-server tree"
  VERBATIM)
add_custom_target(catalogue ALL DEPENDS ${CATALOGUE_STAMP})
add_dependencies(catalogue content)

# The catalogue tests download from loopback HTTP servers and build a catalogue from the
# generator's real manifest and music (which need only the generator, not the whole game).
if(TARGET game_catalogue_tests)
  target_link_libraries(game_catalogue_tests PRIVATE PkgConfig::HTTPLIB)
  add_dependencies(game_catalogue_tests content)
  target_compile_definitions(game_catalogue_tests PRIVATE BEATROAD_REMOTE_CONTENT_DIR="${CMAKE_SOURCE_DIR}/content/remote")
endif()
if(TARGET bench_asset_download_bench)
  target_link_libraries(bench_asset_download_bench PRIVATE PkgConfig::HTTPLIB)
endif()
