# cmake -DOBJDUMP=... -DINPUT=... -DOUTPUT=... -P run_objdump.cmake: the listing of the
# .text section, zero runs included, every instruction on one line.
execute_process(COMMAND ${OBJDUMP} -d -z --insn-width=16 -j .text ${INPUT}
                OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "objdump failed on ${INPUT}")
endif()
