"""What the mingw-w64 binutils say about addresses of an unstripped exe."""
import re
import subprocess

OBJDUMP = "x86_64-w64-mingw32-objdump"
ADDR2LINE = "x86_64-w64-mingw32-addr2line"


def image_base(exe):
    headers = subprocess.run([OBJDUMP, "-p", exe], check=True, capture_output=True,
                             text=True).stdout
    return int(re.search(r"^ImageBase\s+([0-9a-fA-F]+)", headers, re.M).group(1), 16), headers


def outermost_frames(exe, addresses, demangle):
    """{address: (function, file, line)} of the outermost frame addr2line gives for each
    address: with inlined code that is the routine on the stack."""
    options = ["-a", "-f", "-i"] + (["-C"] if demangle else [])
    answer = subprocess.run([ADDR2LINE, *options, "-e", exe], check=True,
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
        i += 2
    return frames


def write_frames(output, frames, base):
    with open(output, "w") as out:
        for address, (function, file, line) in sorted(frames.items()):
            out.write(f"{address - base:x}\t{function}\t{file}\t{line}\n")
