#!/usr/bin/env python3
"""Writes what addr2line says about every instruction of the named routines of an
unstripped exe, as lines of
    rva <tab> outermost function <tab> source file <tab> line
(the outermost frame of inlined code is the routine on the stack).

    call_site_reference.py <exe with DWARF> <output> <routine>...
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "../../../support"))
from addr2line_frames import OBJDUMP, image_base, outermost_frames, write_frames  # noqa: E402


def instruction_addresses(exe, routines):
    listing = subprocess.run([OBJDUMP, "-d", "--no-show-raw-insn", exe], check=True,
                             capture_output=True, text=True).stdout
    addresses = []
    current = None
    for line in listing.splitlines():
        heading = re.match(r"^([0-9a-f]+) <(.+)>:$", line)
        if heading:
            current = heading.group(2)
            continue
        instruction = re.match(r"^\s+([0-9a-f]+):\s+\S", line)
        if instruction and current in routines:
            addresses.append(int(instruction.group(1), 16))
    return addresses


def main(exe, output, routines):
    base, _ = image_base(exe)
    frames = outermost_frames(exe, instruction_addresses(exe, set(routines)), demangle=False)
    missing = set(routines) - {function for function, _, _ in frames.values()}
    if missing:
        sys.exit(f"no instructions found for {sorted(missing)}")
    write_frames(output, frames, base)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
