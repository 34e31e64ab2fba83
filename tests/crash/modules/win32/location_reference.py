#!/usr/bin/env python3
"""Writes what addr2line says about every routine of an unstripped exe: for each entry of
the function table (.pdata), four addresses inside it, as lines of
    rva <tab> outermost function <tab> source file <tab> line
(the outermost frame of inlined code is the routine on the stack).

    location_reference.py <exe with DWARF> <output>
"""
import re
import subprocess
import sys

OBJDUMP = "x86_64-w64-mingw32-objdump"
ADDR2LINE = "x86_64-w64-mingw32-addr2line"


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
    headers = subprocess.run([OBJDUMP, "-p", exe], check=True, capture_output=True,
                             text=True).stdout
    base = int(re.search(r"^ImageBase\s+([0-9a-fA-F]+)", headers, re.M).group(1), 16)
    addresses = []
    for begin, end in function_table(headers):
        if end > begin:
            size = end - begin
            addresses += [begin, begin + size // 3, begin + 2 * size // 3, end - 1]
    answer = subprocess.run([ADDR2LINE, "-a", "-f", "-i", "-C", "-e", exe], check=True,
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
        frames[address] = (function, file, int(line) if line.isdigit() else 0)
        i += 2
    with open(output, "w") as out:
        for address, (function, file, line) in sorted(frames.items()):
            out.write(f"{address - base:x}\t{function}\t{file}\t{line}\n")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
