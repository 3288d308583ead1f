# expect_refused(STATUS CASE...): runs ${BIN} once per case on the data folder ${WORK}/data and fails
# unless it exits with STATUS (NONZERO: any failure) and its output holds the expected message. A
# case is the arguments separated by ^, then | and the message.
function(expect_refused status)
  foreach(case IN LISTS ARGN)
    string(REPLACE "|" ";" parts "${case}")
    string(REPLACE "^" ";" parts "${parts}")
    list(GET parts -1 expected)
    list(REMOVE_AT parts -1)
    execute_process(COMMAND ${BIN} ${parts} --data-dir ${WORK}/data RESULT_VARIABLE rc OUTPUT_VARIABLE out
                    ERROR_VARIABLE err TIMEOUT 60)
    if(status STREQUAL "NONZERO" AND rc EQUAL 0)
      message(FATAL_ERROR "'${parts}' exited 0")
    elseif(NOT status STREQUAL "NONZERO" AND NOT rc EQUAL status)
      message(FATAL_ERROR "'${parts}' exited with '${rc}', not ${status}:\n${out}${err}")
    endif()
    string(FIND "${out}${err}" "${expected}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "'${parts}' did not say '${expected}':\n${out}${err}")
    endif()
  endforeach()
endfunction()
