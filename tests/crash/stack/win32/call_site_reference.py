#!/usr/bin/env python3
"""Writes what addr2line says about every instruction of the named routines of an
unstripped exe, as lines of
    rva <tab> outermost function <tab> source file <tab> line
(the outermost frame of inlined code is the routine on the stack).

    call_site_reference.py <exe with DWARF> <output> <routine>...
"""
import re
import subprocess
import sys

OBJDUMP = "x86_64-w64-mingw32-objdump"
ADDR2LINE = "x86_64-w64-mingw32-addr2line"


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
    headers = subprocess.run([OBJDUMP, "-p", exe], check=True, capture_output=True,
                             text=True).stdout
    base = int(re.search(r"^ImageBase\s+([0-9a-fA-F]+)", headers, re.M).group(1), 16)
    addresses = instruction_addresses(exe, set(routines))
    missing = set(routines)
    answer = subprocess.run([ADDR2LINE, "-a", "-f", "-i", "-e", exe], check=True,
                            capture_output=True, text=True,
                            input="".join(f"{a:x}\n" for a in addresses)).stdout
    frames = {}
    address = None
    lines = answer.splitlines()
    i = 0
    while i < len(lines):
        if re.fullmatch(r"0x[0-9a-f]+", lines[i]):
            address = int(lines[i], 16)
            i += 1
            continue
        function, place = lines[i], lines[i + 1]
        place = re.sub(r" \(discriminator \d+\)$", "", place)
        file, _, line = place.rpartition(":")
        frames[address] = (function, file, int(line) if line.isdigit() else 0)  # last: outermost
        missing.discard(function)
        i += 2
    if missing:
        sys.exit(f"no instructions found for {sorted(missing)}")
    with open(output, "w") as out:
        for address, (function, file, line) in sorted(frames.items()):
            out.write(f"{address - base:x}\t{function}\t{file}\t{line}\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
