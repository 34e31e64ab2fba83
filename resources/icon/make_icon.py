#!/usr/bin/env python3
"""Draws Tessalo.ico: the program's icon at 16, 32, 48 and 256 pixels.

The mark matches the pictures of the main window: a blue platter with a spindle hub,
a read arm with a warm tip and a ring of progress tiles. Small sizes drop the detail
that would turn to noise. Standard library only; the output is the same on every run.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

PLATTER_LIGHT = (64, 140, 166)
PLATTER_DARK = (28, 74, 116)
RIM = (20, 54, 86)
TRACK = (255, 255, 255)
HUB_FACE = (228, 233, 238)
HUB_CORE = (52, 68, 84)
DONE = (44, 150, 158)
PENDING = (188, 201, 213)
ACCENT = (234, 146, 54)
ARM = (62, 76, 92)

SUPERSAMPLE = 4


def shade(x, y):
    """Colour and coverage (0 or 1) of point (x, y) in unit space, centre (0.5, 0.5)."""
    dx, dy = x - 0.5, y - 0.5
    r = math.hypot(dx, dy)
    angle = (math.degrees(math.atan2(dy, dx)) + 450.0) % 360.0  # 0 at the top, clockwise
    # Read arm: a thick segment from the lower right towards the hub, tip in the accent.
    ax0, ay0, ax1, ay1 = 0.86, 0.86, 0.60, 0.56
    vx, vy = ax1 - ax0, ay1 - ay0
    t = max(0.0, min(1.0, ((x - ax0) * vx + (y - ay0) * vy) / (vx * vx + vy * vy)))
    px, py = ax0 + t * vx, ay0 + t * vy
    if math.hypot(x - px, y - py) < 0.045:
        return (ACCENT if t > 0.8 else ARM), 1
    if r > 0.5:
        return None, 0
    if r > 0.44:
        # Ring of tiles: gaps every 30 degrees; done, current and pending.
        if angle % 30.0 < 4.0:
            return None, 0
        if angle < 210.0:
            return DONE, 1
        if angle < 240.0:
            return ACCENT, 1
        return PENDING, 1
    if r > 0.40:
        return None, 0
    if r > 0.38:
        return RIM, 1
    if r < 0.07:
        return HUB_CORE, 1
    if r < 0.13:
        return HUB_FACE, 1
    if abs(r - 0.26) < 0.012:
        return TRACK, 1
    k = (x + y) / 2.0
    colour = tuple(int(PLATTER_LIGHT[i] * (1 - k) + PLATTER_DARK[i] * k) for i in range(3))
    return colour, 1


def render(size):
    """Rows from the top of (r, g, b, a) pixels."""
    rows = []
    n = SUPERSAMPLE
    for j in range(size):
        row = []
        for i in range(size):
            acc = [0.0, 0.0, 0.0]
            cover = 0
            for sj in range(n):
                for si in range(n):
                    colour, c = shade((i + (si + 0.5) / n) / size, (j + (sj + 0.5) / n) / size)
                    if c:
                        cover += 1
                        for k in range(3):
                            acc[k] += colour[k]
            if cover:
                row.append((round(acc[0] / cover), round(acc[1] / cover), round(acc[2] / cover),
                            round(255 * cover / (n * n))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bmp_entry(rows):
    """A 32-bit icon image: header with doubled height, bottom-up BGRA, 1-bit AND mask."""
    size = len(rows)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = b''
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for i, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[i // 8] |= 0x80 >> (i % 8)
        mask += bytes(bits)
    return header + pixels + mask


def png_entry(rows):
    size = len(rows)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))

    raw = b''.join(b'\0' + bytes(v for px in row for v in px) for row in rows)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    images = []
    for size in (16, 32, 48, 256):
        rows = render(size)
        images.append((size, png_entry(rows) if size == 256 else bmp_entry(rows)))
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        dim = 0 if size == 256 else size
        out += struct.pack('<BBBBHHII', dim, dim, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(data for _, data in images)
    with open(os.path.join(HERE, 'Tessalo.ico'), 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
