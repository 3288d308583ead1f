# scrapbeat --headless --frames 60 --dump writes a dump that has run 60 frames.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${BIN} --headless --frames 60 --dump ${WORK}/out.json --data-dir ${WORK}/data
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit code ${rc}")
endif()
file(READ ${WORK}/out.json dump)
string(JSON frame GET "${dump}" frame)
string(JSON scale GET "${dump}" timeScale)
if(NOT frame EQUAL 60 OR NOT scale EQUAL 1)
  message(FATAL_ERROR "unexpected dump: ${dump}")
endif()
