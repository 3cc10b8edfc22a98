# The language tables: a host program checks them against English and writes them into
# the build tree as static data, which the game library links in. Included from
# src/CMakeLists.txt after floemark_game, so the generated source belongs to that target.
# The check itself is a library of its own, for the program and for trying tables on it.
# A cross build (the browser's) runs the program a desktop build made.
if(CMAKE_CROSSCOMPILING)
  add_executable(embed_language_tables IMPORTED)
  set_target_properties(embed_language_tables PROPERTIES IMPORTED_LOCATION ${FLOEMARK_HOST_TOOLS}/embed_language_tables)
else()
  add_library(language_table_check STATIC ${CMAKE_CURRENT_LIST_DIR}/LanguageTableCheck.cpp)
  target_include_directories(language_table_check PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(language_table_check PUBLIC nlohmann_json::nlohmann_json)
  add_executable(embed_language_tables ${CMAKE_CURRENT_LIST_DIR}/embed_language_tables.cpp)
  target_link_libraries(embed_language_tables PRIVATE language_table_check)
endif()

# The game's languages, in the order of the language window, English first: the one list
# of them (code and name), which the program reads; each one's table is tables/<code>.json
# beside it.
set(FLOEMARK_LANGUAGE_LIST ${CMAKE_CURRENT_SOURCE_DIR}/game/localisation/languages.json
    CACHE INTERNAL "The game's list of languages")
file(GLOB _language_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/game/localisation/tables/*.json)

set(_language_source ${CMAKE_CURRENT_BINARY_DIR}/generated/LanguageTablesData.cpp)
add_custom_command(
  OUTPUT ${_language_source}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND embed_language_tables ${_language_source} ${FLOEMARK_LANGUAGE_LIST}
  DEPENDS embed_language_tables ${FLOEMARK_LANGUAGE_LIST} ${_language_files}
  COMMENT "Checking and embedding the language tables"
  VERBATIM)
target_sources(floemark_game PRIVATE ${_language_source})
