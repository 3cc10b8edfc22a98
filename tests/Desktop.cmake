# The desktop programs as a player starts them: their version, and a profile folder that
# cannot be used refused in words before anything runs.
foreach(program floemark floemark-sim)
  add_test(NAME desktop.${program}_version COMMAND ${program} --version)
  set_tests_properties(desktop.${program}_version PROPERTIES LABELS e2e
    PASS_REGULAR_EXPRESSION "^floemark ${PROJECT_VERSION}\n$")
  add_test(NAME desktop.${program}_refuses_a_file_as_its_data_folder
    COMMAND sh -c "\"$<TARGET_FILE:${program}>\" --data-dir \"$<TARGET_FILE:${program}>\" </dev/null 2>&1; test $? -ne 0")
  set_tests_properties(desktop.${program}_refuses_a_file_as_its_data_folder PROPERTIES LABELS e2e
    PASS_REGULAR_EXPRESSION "cannot keep the .* is not a folder")
endforeach()

# `cmake --install` into a temporary prefix gives a desktop everything it looks for.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
add_test(NAME desktop.install_puts_programs_entry_and_icon
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-check
          -DVERSION=${PROJECT_VERSION} "-DSIZES=${FLOEMARK_ICON_SIZES}" -DVALIDATE=${DESKTOP_FILE_VALIDATE}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/check_install.cmake)
set_tests_properties(desktop.install_puts_programs_entry_and_icon PROPERTIES LABELS e2e)

# floemark-sim's `tree` prints the scene as it is built, texts with their keys.
add_test(NAME desktop.sim_tree_shows_a_window_with_its_parts
  COMMAND sh -c "${FLOEMARK_TEST_TEMP} printf 'tree WindowExit\\n' | \"$<TARGET_FILE:floemark-sim>\" --data-dir \"$d\" 2>/dev/null")
set_tests_properties(desktop.sim_tree_shows_a_window_with_its_parts PROPERTIES LABELS e2e
  PASS_REGULAR_EXPRESSION "^WindowExit  \\[Image Canvas WindowsSystem\\]\n  Veil \\(off\\)  \\[Image Canvas\\]\n  Title  \\[Image\\]\n    Text  \\[Text LanguageText ShowWhenFits\\] key=menu_exitgame \"Exit game\\?\"\n  Content\n    ButtonExitYes ")
add_test(NAME desktop.sim_tree_names_a_missing_object
  COMMAND sh -c "${FLOEMARK_TEST_TEMP} printf 'tree Nowhere\\n' | \"$<TARGET_FILE:floemark-sim>\" --data-dir \"$d\" 2>&1; test $? -eq 1")
set_tests_properties(desktop.sim_tree_names_a_missing_object PROPERTIES LABELS e2e
  PASS_REGULAR_EXPRESSION "line 1: no object named 'Nowhere'")
