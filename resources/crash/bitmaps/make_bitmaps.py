#!/usr/bin/env python3
"""Draws the report dialogs' bitmaps as 24-bit BMP files next to this script.

FL_Error (32 x 32) heads the classic and detailed dialogs, FL_Send (32 x 32) the
progress dialog; FL_DLL, FL_BPL, FL_VCL, FL_PAS (16 x 16) mark call-stack and module
rows, FL_PLUS and FL_MINUS (13 x 13) fold the group rows. Magenta (255, 0, 255) is the
transparent colour of the list images. Standard library only; reruns give the same bytes.
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CLEAR = (255, 0, 255)
WHITE = (255, 255, 255)


def canvas(size, fill):
    return [[fill] * size for _ in range(size)]


def write_bmp(name, pixels):
    height = len(pixels)
    width = len(pixels[0])
    row_bytes = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(pixels):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (row_bytes - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, name + ".bmp"), "wb") as f:
        f.write(header + info + data)


def blend(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def disc(pixels, cx, cy, radius, inner, outer):
    for y, row in enumerate(pixels):
        for x in range(len(row)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= radius:
                row[x] = blend(inner, outer, d / radius)
            elif d <= radius + 1:
                row[x] = blend(outer, row[x], d - radius)


def rect(pixels, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            pixels[y][x] = colour


def frame(pixels, x0, y0, x1, y1, colour):
    for x in range(x0, x1):
        pixels[y0][x] = colour
        pixels[y1 - 1][x] = colour
    for y in range(y0, y1):
        pixels[y][x0] = colour
        pixels[y][x1 - 1] = colour


def error_sign():
    # A warm red disc with a white bar cross, on the white header band.
    p = canvas(32, WHITE)
    disc(p, 16, 16, 14, (236, 92, 72), (168, 28, 24))
    for i in range(9, 23):
        for w in (-1, 0, 1):
            for x, y in ((i + w, i), (31 - i - w, i)):
                p[y][x] = WHITE
    return p


def send_sign():
    # A blue envelope with an amber arrow leaving it.
    p = canvas(32, (240, 240, 240))
    rect(p, 3, 9, 25, 25, (236, 242, 250))
    frame(p, 3, 9, 25, 25, (52, 92, 150))
    for x in range(4, 24):
        y = 10 + min(x - 4, 23 - x) // 2
        p[y][x] = (52, 92, 150)
    for y in range(4, 14):
        for x in range(22, 30):
            if abs(x - 26) <= (y - 4) // 2 and y <= 9 or (y > 9 and 25 <= x <= 27):
                p[y][x] = (230, 140, 40)
    return p


def page(fill, fold, mark):
    # A 16 x 16 sheet with a folded corner and a small mark of its kind.
    p = canvas(16, CLEAR)
    rect(p, 2, 1, 13, 15, fill)
    frame(p, 2, 1, 13, 15, fold)
    for i in range(4):
        for j in range(i + 1):
            p[1 + i][12 - j] = CLEAR if j < i else fold
    mark(p)
    return p


def dll_image():
    def gear(p):
        disc(p, 7.5, 9.5, 3, (150, 150, 160), (90, 90, 100))
        p[9][7] = (250, 250, 250)
    return page((244, 244, 236), (120, 120, 112), gear)


def bpl_image():
    def box(p):
        rect(p, 4, 7, 11, 13, (200, 150, 80))
        frame(p, 4, 7, 11, 13, (120, 80, 30))
        rect(p, 7, 7, 8, 13, (250, 220, 120))
    return page((244, 244, 236), (120, 120, 112), box)


def vcl_image():
    # A small program window.
    p = canvas(16, CLEAR)
    rect(p, 1, 2, 15, 14, (250, 250, 250))
    frame(p, 1, 2, 15, 14, (40, 70, 130))
    rect(p, 1, 2, 15, 5, (70, 110, 180))
    rect(p, 3, 7, 9, 8, (160, 160, 160))
    rect(p, 3, 9, 12, 10, (160, 160, 160))
    return p


def pas_image():
    def lines(p):
        for y in (6, 8, 10, 12):
            rect(p, 4, y, 11 if y != 10 else 9, y + 1, (40, 110, 60))
    return page((252, 252, 244), (70, 110, 80), lines)


def fold_box(plus):
    p = canvas(13, WHITE)
    rect(p, 1, 1, 12, 12, (246, 248, 252))
    frame(p, 1, 1, 12, 12, (120, 140, 170))
    rect(p, 3, 6, 10, 7, (30, 40, 60))
    if plus:
        rect(p, 6, 3, 7, 10, (30, 40, 60))
    return p


if __name__ == "__main__":
    write_bmp("FL_Error", error_sign())
    write_bmp("FL_Send", send_sign())
    write_bmp("FL_DLL", dll_image())
    write_bmp("FL_BPL", bpl_image())
    write_bmp("FL_VCL", vcl_image())
    write_bmp("FL_PAS", pas_image())
    write_bmp("FL_PLUS", fold_box(True))
    write_bmp("FL_MINUS", fold_box(False))
