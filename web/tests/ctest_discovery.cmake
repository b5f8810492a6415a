# Run by ctest as it starts: one CTest test per browser test, so that each is counted in
# the summary, `ctest -R` picks it, and a failure shows its name and cause (the TAP
# reporter prints each failure's message and stack) while every other test still runs. The names come from Node's test runner
# itself, run with a pattern no test matches (each is then listed as skipped); without
# the page or the npm packages there are no browser tests (make test says how to get them).
# Set before: TALPORE_NODE, TALPORE_WEB_DIR, TALPORE_PAGE, TALPORE_BINARY, TALPORE_TMPDIR.
if(NOT EXISTS "${TALPORE_PAGE}/index.html" OR NOT EXISTS "${TALPORE_WEB_DIR}/node_modules")
  return()
endif()
execute_process(
  COMMAND "${TALPORE_NODE}" --test --test-reporter=tap "--test-name-pattern=^ no test $" tests/
  WORKING_DIRECTORY "${TALPORE_WEB_DIR}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors TIMEOUT 60)
# A ";" in a name would split it as a CMake list: it stands as a marker until the name is
# used, shown as "," and matched by any character.
string(REPLACE ";" "SEMICOLON_MARK" listing "${listing}")
string(REGEX MATCHALL "ok [0-9]+ - [^\n]* # SKIP test name does not match pattern" found
       "${listing}")
set(environment
  "TALPORE_PAGE=${TALPORE_PAGE}" "TALPORE_BINARY=${TALPORE_BINARY}" "TMPDIR=${TALPORE_TMPDIR}"
  "NODE_PATH=/usr/share/nodejs")
foreach(line IN LISTS found)
  string(REGEX REPLACE "^ok [0-9]+ - (.*) # SKIP.*$" "\\1" name "${line}")
  # The name as a pattern that matches it alone.
  string(REGEX REPLACE "([][.*+?^$(){}|\\\\])" "\\\\\\1" pattern "${name}")
  string(REPLACE "SEMICOLON_MARK" "." pattern "${pattern}")
  string(REPLACE "SEMICOLON_MARK" "," name "${name}")
  add_test("Browser.${name}" "${TALPORE_NODE}" --test --test-reporter=tap
           "--test-name-pattern=^${pattern}$" tests/)
  set_tests_properties("Browser.${name}" PROPERTIES
    WORKING_DIRECTORY "${TALPORE_WEB_DIR}" ENVIRONMENT "${environment}"
    FIXTURES_REQUIRED talpore_tmpdir TIMEOUT 300
    # A pattern that ran no test is a failure, not a pass.
    FAIL_REGULAR_EXPRESSION "pass 0[^0-9]")
endforeach()
if(NOT found)
  # The test files did not load: say why, as a failing test of its own.
  add_test(Browser.TestFilesLoad "${CMAKE_COMMAND}" -E echo
           "the browser tests did not load: ${errors}${listing}")
  set_tests_properties(Browser.TestFilesLoad PROPERTIES WILL_FAIL ON)
endif()
