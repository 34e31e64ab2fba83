# An independent reader opens the screenshot the Windows test wrote: ImageMagick's
# identify must see a 600 x 400 image of at most 256 colours (and more than the few of
# its plain parts: the gradient is reduced, not lost).
execute_process(COMMAND identify -format "%w %h %k" ${PNG}
  OUTPUT_VARIABLE facts ERROR_VARIABLE problem RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "identify cannot read ${PNG}: ${problem}")
endif()
separate_arguments(facts)
list(GET facts 0 width)
list(GET facts 1 height)
list(GET facts 2 colours)
if(NOT width EQUAL 600 OR NOT height EQUAL 400 OR colours GREATER 256 OR colours LESS 16)
  message(FATAL_ERROR "expected 600 x 400 with 16 to 256 colours, got ${width} x ${height} with ${colours}")
endif()
message(STATUS "${PNG}: ${width} x ${height}, ${colours} colours")
