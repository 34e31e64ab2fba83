cmake_minimum_required(VERSION 3.25)
# Writes the main window's definition with its pictures filled in as binary
# property values: the graphic class name (length-prefixed), then the PNG bytes.
# Arguments: TEMPLATE, OUTPUT and, for each placeholder, a variable of the same name.

function(picture_property png result)
  file(READ "${png}" hex HEX)
  string(TOUPPER "${hex}" hex)
  # "TPngImage" as a length-prefixed class name, then the bytes.
  set(hex "0954506E67496D616765${hex}")
  string(REPEAT "[0-9A-F]" 64 line)
  string(REGEX REPLACE "(${line})" "\\1\n          " hex "${hex}")
  set(${result} "{\n          ${hex}}" PARENT_SCOPE)
endfunction()

file(READ "${TEMPLATE}" text)
picture_property("${LOGO_PICTURE}" logo)
picture_property("${LOGO_LARGE_PICTURE}" logo_large)
string(REPLACE "@LOGO_PICTURE@" "${logo}" text "${text}")
string(REPLACE "@LOGO_LARGE_PICTURE@" "${logo_large}" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
