# The writer of the server's copy of the game's figures (src/tools/write_game_tables.cpp):
# it writes the file only when the tables say something else, and its check refuses a file
# that is out of date or missing, as scripts/test's first step relies on. Each case works
# on a copy in a folder of its own. Included from tests/CMakeLists.txt.
foreach(case current_file_left_alone stale_file_refused_then_rewritten missing_file_refused)
  add_test(NAME tools.game_tables.${case}
    COMMAND ${CMAKE_COMMAND}
      -DWRITER=$<TARGET_FILE:write_game_tables>
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/game_tables/${case}
      -DCASE=${case}
      -P ${CMAKE_CURRENT_LIST_DIR}/check_game_tables.cmake)
  set_tests_properties(tools.game_tables.${case} PROPERTIES LABELS game)
endforeach()
