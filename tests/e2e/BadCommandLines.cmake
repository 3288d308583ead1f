# Every bad command line names what is wrong and exits non-zero.
include(${CMAKE_CURRENT_LIST_DIR}/ExpectRefused.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/bad.txt "wait 0.1\n# fine\nfrobnicate 3\n")
file(WRITE ${WORK}/args.txt "wait\n")
file(WRITE ${WORK}/nan.txt "wait nan\n")
set(cases
  "--bogus|unknown option '--bogus'"
  "--frames^ten|--frames needs a whole number"
  "--size^12x|--size needs WIDTHxHEIGHT"
  "--safe-area^40|--safe-area needs TOP,BOTTOM"
  "--platform^amiga|unknown platform 'amiga'"
  "--headless^--script^${WORK}/missing.txt|cannot open the script"
  "--headless^--script^${WORK}/bad.txt|bad.txt:3: unknown command 'frobnicate'"
  "--headless^--script^${WORK}/args.txt|args.txt:1: 'wait' takes"
  "--headless^--script^${WORK}/nan.txt|'nan' is not a number")
expect_refused(NONZERO ${cases})
