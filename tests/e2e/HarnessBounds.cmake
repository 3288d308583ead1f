# Out-of-range numbers, unknown states and unbounded script files are refused before anything runs,
# with status 2 and a message naming the problem.
include(${CMAKE_CURRENT_LIST_DIR}/ExpectRefused.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(line "wait 1e9" "wait 1e400" "place 1e300" "tap 5 -2e6" "ad fail 1e10" "until NOSUCH 5")
  string(MAKE_C_IDENTIFIER "${line}" name)
  file(WRITE ${WORK}/${name}.txt "wait 0.1\n${line}\n")
endforeach()
string(REPEAT "wait 0\n" 160000 long)
file(WRITE ${WORK}/long.txt "${long}")
set(cases
  "--headless^--seconds^1e308|--seconds needs a number of seconds up to"
  "--headless^--dt^1e-300|--dt needs a frame delta between 0.001 and 1"
  "--headless^--frames^99999999999|--frames needs a whole number up to 1000000000"
  "--headless^--script^${WORK}/wait_1e9.txt|wait_1e9.txt:2: 'wait': 1e9 is out of range"
  "--headless^--script^${WORK}/wait_1e400.txt|'wait': 1e400 is out of range"
  "--headless^--script^${WORK}/place_1e300.txt|'place': 1e300 is out of range"
  "--headless^--script^${WORK}/tap_5__2e6.txt|'tap': -2e6 is out of range"
  "--headless^--script^${WORK}/ad_fail_1e10.txt|'ad': 1e10 is out of range"
  "--headless^--script^${WORK}/until_NOSUCH_5.txt|'until': unknown state 'NOSUCH'"
  "--headless^--script^/dev/zero|the script is not a regular file"
  "--headless^--script^${WORK}/long.txt|the script is longer than 1048576 bytes")
expect_refused(2 ${cases})
