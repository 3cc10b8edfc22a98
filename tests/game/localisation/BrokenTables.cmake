# The language tables' build check must refuse a broken table or list of languages. Each
# case copies a real table, breaks it (or the list) one way, runs the generator on a list
# of English and the copy, and passes only when the generator fails with a message naming
# the file, the key or the language, and the fault (and removes any earlier output).
# "intact" is the control: the untouched copy must pass.
# Included from tests/CMakeLists.txt.
set(_tables ${PROJECT_SOURCE_DIR}/src/game/localisation/tables)
foreach(case intact missing_key extra_key swapped_order duplicate_key not_text nested_object
        not_json bad_utf8 empty_text unlisted_table listed_without_table code_not_lower_case code_twice
        name_missing)
  add_test(NAME localisation.table_check.${case}
    COMMAND ${CMAKE_COMMAND}
      -DGENERATOR=$<TARGET_FILE:embed_language_tables>
      -DENGLISH=${_tables}/en.json
      -DTABLE=${_tables}/de.json
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/table_check/${case}
      -DCASE=${case}
      -P ${CMAKE_CURRENT_LIST_DIR}/check_broken_table.cmake)
  set_tests_properties(localisation.table_check.${case} PROPERTIES LABELS game)
endforeach()
