# The game's figures for the server: a host program built from the game's table headers
# alone writes them as server/game-tables.json, which the server's checks read. The server
# runs from server/ without a build, so the file is committed; every build rewrites it
# when the tables say something else, and scripts/test's first step fails when the file
# is out of date with them (write_game_tables --check).
add_executable(write_game_tables ${CMAKE_CURRENT_LIST_DIR}/write_game_tables.cpp)
target_include_directories(write_game_tables PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(write_game_tables PRIVATE nlohmann_json::nlohmann_json)

set(_game_tables_stamp ${CMAKE_CURRENT_BINARY_DIR}/game-tables.stamp)
add_custom_command(
  OUTPUT ${_game_tables_stamp}
  COMMAND write_game_tables ${PROJECT_SOURCE_DIR}/server/game-tables.json
  COMMAND ${CMAKE_COMMAND} -E touch ${_game_tables_stamp}
  DEPENDS write_game_tables
  COMMENT "Writing the game's figures for the server"
  VERBATIM)
add_custom_target(floemark_game_tables ALL DEPENDS ${_game_tables_stamp})
