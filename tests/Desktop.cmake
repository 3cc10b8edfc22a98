# The desktop programs as a player starts them: their version, and a profile folder that
# cannot be used refused in words before anything runs.
foreach(program floemark floemark-sim)
  add_test(NAME desktop.${program}_version COMMAND ${program} --version)
  set_tests_properties(desktop.${program}_version PROPERTIES LABELS engine
    PASS_REGULAR_EXPRESSION "^floemark ${PROJECT_VERSION}\n$")
  add_test(NAME desktop.${program}_refuses_a_file_as_its_data_folder
    COMMAND sh -c "\"$<TARGET_FILE:${program}>\" --data-dir \"$<TARGET_FILE:${program}>\" </dev/null 2>&1; test $? -ne 0")
  set_tests_properties(desktop.${program}_refuses_a_file_as_its_data_folder PROPERTIES LABELS engine
    PASS_REGULAR_EXPRESSION "cannot keep the .* is not a folder")
endforeach()
