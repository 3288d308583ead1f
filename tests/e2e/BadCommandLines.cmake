# Arguments are separated by ^ and the expected message follows |.
# Every bad command line names what is wrong and exits non-zero.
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
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  string(REPLACE "^" ";" parts "${parts}")
  list(GET parts -1 expected)
  list(REMOVE_AT parts -1)
  execute_process(COMMAND ${BIN} ${parts} --data-dir ${WORK}/data RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(rc EQUAL 0)
    message(FATAL_ERROR "'${parts}' exited 0")
  endif()
  string(FIND "${out}${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "'${parts}' did not say '${expected}':\n${out}${err}")
  endif()
endforeach()
