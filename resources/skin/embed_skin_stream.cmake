cmake_minimum_required(VERSION 3.25)
# Fills @SKIN_STREAM@ of the main window's definition with the packed skin: the binary
# value of SkinData.SkinStream (the store's byte count, then the store), in hex.
# Arguments: INPUT (the definition with the placeholder), STREAM (the packer's --framed
# output), OUTPUT.

file(READ "${STREAM}" hex HEX)
string(TOUPPER "${hex}" hex)
string(REPEAT "[0-9A-F]" 64 line)
string(REGEX REPLACE "(${line})" "\\1\n      " hex "${hex}")
file(READ "${INPUT}" text)
string(REPLACE "@SKIN_STREAM@" "{\n      ${hex}}" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
