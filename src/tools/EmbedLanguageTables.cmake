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

# English first: it is the table the others are checked against.
set(FLOEMARK_LANGUAGES en pl de po fr it ru es)
set(FLOEMARK_LANGUAGE_TABLES_DIR ${CMAKE_CURRENT_SOURCE_DIR}/game/localisation/tables)
set(_language_args)
set(_language_files)
foreach(code IN LISTS FLOEMARK_LANGUAGES)
  list(APPEND _language_args ${code}=${FLOEMARK_LANGUAGE_TABLES_DIR}/${code}.json)
  list(APPEND _language_files ${FLOEMARK_LANGUAGE_TABLES_DIR}/${code}.json)
endforeach()

set(_language_source ${CMAKE_CURRENT_BINARY_DIR}/generated/LanguageTablesData.cpp)
add_custom_command(
  OUTPUT ${_language_source}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND embed_language_tables ${_language_source} ${_language_args}
  DEPENDS embed_language_tables ${_language_files}
  COMMENT "Checking and embedding the language tables"
  VERBATIM)
target_sources(floemark_game PRIVATE ${_language_source})
