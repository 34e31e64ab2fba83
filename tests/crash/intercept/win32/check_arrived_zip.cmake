# The archive that arrived by mail opens with unzip and its password, and holds the
# report, the screenshot and the XML copy.
set(out ${ZIP}.contents)
file(REMOVE_RECURSE ${out})
execute_process(COMMAND unzip -P zipword -o -d ${out} ${ZIP}
  OUTPUT_VARIABLE listing ERROR_VARIABLE problem RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "unzip cannot open ${ZIP}: ${listing} ${problem}")
endif()
# Names may carry the computer name and time before the extension.
file(GLOB reports ${out}/*.flog)
file(GLOB xml ${out}/*.xml)
file(GLOB screenshot ${out}/Screenshot*.png)
if(NOT screenshot OR NOT reports OR NOT xml)
  file(GLOB all RELATIVE ${out} ${out}/*)
  message(FATAL_ERROR "expected the report, Screenshot.png and the XML copy, got: ${all}")
endif()
list(GET reports 0 report)
file(READ ${report} text)
if(NOT text MATCHES "File access denied")
  message(FATAL_ERROR "the report in the archive does not hold the error: ${text}")
endif()
execute_process(COMMAND identify -format "%w %h" ${screenshot} OUTPUT_VARIABLE size
  RESULT_VARIABLE unreadable)
if(unreadable)
  message(FATAL_ERROR "the screenshot in the archive is no image")
endif()
message(STATUS "${ZIP}: report, screenshot and XML copy")
