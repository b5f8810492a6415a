# Run by ctest as it starts: one CTest test per browser test, so that each is counted in
# the summary, `ctest -R` picks it, and a failure shows its name and cause (the TAP
# reporter prints each failure's message and stack) while every other test still runs.
# The names come from Node's test runner itself, run on each file with a pattern no test
# matches (each is then listed as skipped); without
# the page or the npm packages there are no browser tests (make test says how to get them).
# Set before: TALPORE_NODE, TALPORE_CMAKE, TALPORE_WEB_DIR, TALPORE_PAGE, TALPORE_BINARY,
# TALPORE_TMPDIR.
if(NOT EXISTS "${TALPORE_PAGE}/index.html" OR NOT EXISTS "${TALPORE_WEB_DIR}/node_modules")
  return()
endif()
set(environment
  "TALPORE_PAGE=${TALPORE_PAGE}" "TALPORE_BINARY=${TALPORE_BINARY}" "TMPDIR=${TALPORE_TMPDIR}"
  "NODE_PATH=/usr/share/nodejs")
# Each test runs its own file alone: the other files would start a browser each for
# nothing.
file(GLOB test_files RELATIVE "${TALPORE_WEB_DIR}" "${TALPORE_WEB_DIR}/tests/*.test.mjs")
list(SORT test_files)
set(errors "")
foreach(test_file IN LISTS test_files)
  execute_process(
    COMMAND "${TALPORE_CMAKE}" -E env TALPORE_LISTING_TESTS=1
            "${TALPORE_NODE}" --test --test-reporter=tap "--test-name-pattern=^ no test $"
            "${test_file}"
    WORKING_DIRECTORY "${TALPORE_WEB_DIR}"
    OUTPUT_VARIABLE listing ERROR_VARIABLE file_errors TIMEOUT 60)
  # A ";" in a name would split it as a CMake list: it stands as a marker until the name
  # is used, shown as "," and matched by any character.
  string(REPLACE ";" "SEMICOLON_MARK" listing "${listing}")
  string(REGEX MATCHALL "ok [0-9]+ - [^\n]* # SKIP test name does not match pattern" found
         "${listing}")
  if(NOT found)
    string(REPLACE "SEMICOLON_MARK" "," listing "${listing}")
    string(APPEND errors "${test_file}: ${file_errors}${listing}\n")
  endif()
  foreach(line IN LISTS found)
    string(REGEX REPLACE "^ok [0-9]+ - (.*) # SKIP.*$" "\\1" name "${line}")
    # The name as a pattern that matches it alone.
    string(REGEX REPLACE "([][.*+?^$(){}|\\\\])" "\\\\\\1" pattern "${name}")
    string(REPLACE "SEMICOLON_MARK" "." pattern "${pattern}")
    string(REPLACE "SEMICOLON_MARK" "," name "${name}")
    add_test("Browser.${name}" "${TALPORE_NODE}" --test --test-reporter=tap
             "--test-name-pattern=^${pattern}$" "${test_file}")
    set_tests_properties("Browser.${name}" PROPERTIES
      WORKING_DIRECTORY "${TALPORE_WEB_DIR}" ENVIRONMENT "${environment}"
      FIXTURES_REQUIRED talpore_tmpdir TIMEOUT 300
      # A pattern that ran no test is a failure, not a pass.
      FAIL_REGULAR_EXPRESSION "pass 0[^0-9]")
  endforeach()
endforeach()
if(errors)
  # A test file did not load: say why, as a failing test of its own.
  add_test(Browser.TestFilesLoad "${TALPORE_CMAKE}" -E echo
           "the browser tests did not load: ${errors}")
  set_tests_properties(Browser.TestFilesLoad PROPERTIES WILL_FAIL ON)
endif()
