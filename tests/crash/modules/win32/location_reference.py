#!/usr/bin/env python3
"""Writes what addr2line says about every routine of an unstripped exe: for each entry of
the function table (.pdata), four addresses inside it, as lines of
    rva <tab> outermost function <tab> source file <tab> line
(the outermost frame of inlined code is the routine on the stack).

    location_reference.py <exe with DWARF> <output>
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../../../support"))
from addr2line_frames import image_base, outermost_frames, write_frames  # noqa: E402


def function_table(headers):
    """(begin, end) of every entry of the function table objdump prints."""
    entries = []
    in_table = False
    for line in headers.splitlines():
        if "The Function Table" in line:
            in_table = True
            continue
        if not in_table:
            continue
        fields = line.split()
        if len(fields) >= 3 and re.fullmatch(r"[0-9a-fA-F]+:", fields[0]):
            entries.append((int(fields[1], 16), int(fields[2], 16)))
        elif not line.strip() and entries:
            break
    return entries


def main(exe, output):
    base, headers = image_base(exe)
    addresses = []
    for begin, end in function_table(headers):
        if end > begin:
            size = end - begin
            addresses += [begin, begin + size // 3, begin + 2 * size // 3, end - 1]
    write_frames(output, outermost_frames(exe, addresses, demangle=True), base)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
