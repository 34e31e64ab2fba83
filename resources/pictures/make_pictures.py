#!/usr/bin/env python3
"""Draws the Tessalo pictures: logo.png (main window) and logo_large.png (Settings tab).

Standard library only, so the artwork can be regenerated on any build machine.
No randomness, timestamps or text chunks, so reruns give the same bytes.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# Palette: calm blues and teals with one warm accent.
BUTTON_FACE = (240, 240, 240)
PLATTER_LIGHT = (64, 140, 166)
PLATTER_DARK = (28, 74, 116)
PLATTER_RIM = (20, 54, 86)
TRACK = (255, 255, 255)
HUB_FACE = (228, 233, 238)
HUB_RING = (142, 158, 174)
HUB_CORE = (52, 68, 84)
DONE = (44, 150, 158)
PENDING = (188, 201, 213)
ACCENT = (234, 146, 54)
ARM = (62, 76, 92)
ARM_LIGHT = (104, 120, 136)
INK = (48, 64, 82)
SHADOW = (20, 36, 52)

# Mark geometry in units of the mark radius, centre at origin, y pointing down.
PLATTER_R = 0.74
HUB_R = 0.17
PIVOT = (0.80, 0.80)
PIVOT_R = 0.13
HEAD = (0.28, 0.0)
MARK_EXTENT_SQ = 1.75  # squared radius that holds everything, pivot included


class Style:
    """What differs between the small logo and the large one."""

    def __init__(self, detailed):
        self.detailed = detailed
        self.ring_inner = 0.83 if detailed else 0.82
        self.ring_outer = 0.97
        self.segments = 24 if detailed else 12
        self.segments_done = 15 if detailed else 7
        self.segment_gap = 0.040 if detailed else 0.05  # radians at mid-ring, each side
        self.tracks = (0.30, 0.38, 0.46, 0.54, 0.62) if detailed else (0.40, 0.58)
        self.track_half = 0.010 if detailed else 0.03
        self.arm_half = (0.050, 0.026) if detailed else (0.065, 0.045)  # at pivot, at head
        self.head_r = 0.062 if detailed else 0.08


# ---------------------------------------------------------------- PNG output


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, rows, channels):
    """rows: list of bytes objects, each width*channels long (RGB or RGBA)."""
    colour_type = {3: 2, 4: 6}[channels]
    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    raw = b"".join(b"\x00" + row for row in rows)  # filter type 0 on every row
    data = b"\x89PNG\r\n\x1a\n"
    data += _chunk(b"IHDR", ihdr)
    data += _chunk(b"IDAT", zlib.compress(raw, 9))
    data += _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


# ------------------------------------------------------------ small helpers


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def smoothstep(e0, e1, v):
    t = clamp01((v - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = clamp01(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy))
    ex, ey = px - ax - dx * t, py - ay - dy * t
    return math.sqrt(ex * ex + ey * ey), t


def angle_from_top(x, y):
    """Clockwise angle from 12 o'clock, 0..2pi (y points down)."""
    a = math.atan2(x, -y)
    return a + 2.0 * math.pi if a < 0.0 else a


# ------------------------------------------------------------------- the mark


def mark_sample(x, y, style):
    """Layers (rgb, alpha) of the mark at (x, y) in mark units, back to front."""
    layers = []
    r = math.hypot(x, y)
    detailed = style.detailed

    if detailed:
        # Soft shadow under the platter only, so the ring gaps stay clear.
        sr = math.hypot(x, y - 0.035)
        layers.append((SHADOW, 0.30 * (1.0 - smoothstep(PLATTER_R - 0.05, PLATTER_R + 0.05, sr))))

    # Tessellated progress ring: finished segments teal, the current one warm.
    if style.ring_inner <= r <= style.ring_outer:
        step = 2.0 * math.pi / style.segments
        a = angle_from_top(x, y)
        index = int(a / step)
        local = a - index * step
        # Keep the gap a constant width along the radius.
        gap = style.segment_gap * (style.ring_inner + style.ring_outer) / (2.0 * r)
        if gap <= local <= step - gap:
            if index < style.segments_done:
                colour = DONE
                if detailed:
                    depth = (style.ring_outer - r) / (style.ring_outer - style.ring_inner)
                    colour = mix(DONE, (255, 255, 255), 0.16 * depth)
            elif index == style.segments_done:
                colour = ACCENT
            else:
                colour = PENDING
            layers.append((colour, 1.0))

    # Platter: diagonal gradient, dark rim, two-lobed sheen, faint tracks.
    if r <= PLATTER_R:
        t = clamp01((x + y) / (2.0 * PLATTER_R) * 0.5 + 0.5)
        layers.append((mix(PLATTER_LIGHT, PLATTER_DARK, t), 1.0))
        if r >= PLATTER_R - (0.03 if detailed else 0.045):
            layers.append((PLATTER_RIM, 0.85))
        sheen = math.cos(2.0 * (math.atan2(y, x) + math.pi / 4.0))
        layers.append(((255, 255, 255), 0.14 * smoothstep(0.55, 1.0, sheen) * smoothstep(HUB_R, 0.4, r)))
        for tr in style.tracks:
            if abs(r - tr) < style.track_half:
                layers.append((TRACK, 0.12))
                break

    # Spindle hub.
    if r <= HUB_R:
        layers.append((HUB_FACE, 1.0))
        if r >= HUB_R - 0.035:
            layers.append((HUB_RING, 1.0))
        if detailed:
            for k in range(6):
                ang = k * math.pi / 3.0
                if math.hypot(x - 0.105 * math.cos(ang), y - 0.105 * math.sin(ang)) < 0.018:
                    layers.append((HUB_RING, 1.0))
        if r <= 0.055:
            layers.append((HUB_CORE, 1.0))

    # Read arm: tapered bar from the pivot to the head, with a warm tip.
    d, t = seg_dist(x, y, PIVOT[0], PIVOT[1], HEAD[0], HEAD[1])
    half = style.arm_half[0] + (style.arm_half[1] - style.arm_half[0]) * t
    if d <= half:
        colour = ARM
        if detailed and d <= half * 0.35 and 0.15 < t < 0.9:
            colour = ARM_LIGHT
        layers.append((colour, 1.0))
    elif detailed and d <= half + 0.03 and y > PIVOT[1] + (x - PIVOT[0]) * (HEAD[1] - PIVOT[1]) / (HEAD[0] - PIVOT[0]):
        # Thin shadow on the lower side of the arm.
        layers.append((SHADOW, 0.22))
    if math.hypot(x - HEAD[0], y - HEAD[1]) <= style.head_r:
        layers.append((ACCENT, 1.0))
    pr = math.hypot(x - PIVOT[0], y - PIVOT[1])
    if pr <= PIVOT_R:
        layers.append((ARM, 1.0))
        # The small logo keeps the pivot solid; a ring would blur at that size.
        if detailed and pr <= PIVOT_R - 0.035:
            layers.append((HUB_FACE, 1.0))
        if detailed and pr <= 0.03:
            layers.append((ARM, 1.0))
    return layers


# ------------------------------------------------------------------ wordmark


def _ellipse_arc(cx, cy, rx, ry, a0, a1, steps=16):
    """Points along an arc; angles in degrees, counter-clockwise on screen."""
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
    return pts


def _glyphs():
    """Stroke outlines of the capitals we need, in a box of height 1, y down."""
    w = 0.62
    s_upper = _ellipse_arc(w / 2, 0.255, w / 2, 0.245, 25, 270)
    s_lower = _ellipse_arc(w / 2, 0.745, w / 2, 0.245, 90, -155)
    return {
        "T": (0.70, [[(0.0, 0.0), (0.70, 0.0)], [(0.35, 0.0), (0.35, 1.0)]]),
        "E": (0.52, [[(0.52, 0.0), (0.0, 0.0), (0.0, 1.0), (0.52, 1.0)], [(0.0, 0.5), (0.44, 0.5)]]),
        "S": (w, [s_upper + s_lower[1:]]),
        "A": (0.74, [[(0.0, 1.0), (0.37, 0.0), (0.74, 1.0)], [(0.15, 0.62), (0.59, 0.62)]]),
        "L": (0.50, [[(0.0, 0.0), (0.0, 1.0), (0.50, 1.0)]]),
        "O": (0.84, [_ellipse_arc(0.42, 0.5, 0.42, 0.5, 0, 360, 32)]),
    }


def layout_word(text, left, top, height, tracking):
    """Segments of the word in pixel space, plus its bounding box."""
    glyphs = _glyphs()
    segments = []
    x = left
    for ch in text:
        width, strokes = glyphs[ch]
        for stroke in strokes:
            for (ax, ay), (bx, by) in zip(stroke, stroke[1:]):
                segments.append((x + ax * height, top + ay * height, x + bx * height, top + by * height))
        x += (width + tracking) * height
    return segments, x - tracking * height - left


def word_width(text, height, tracking):
    return layout_word(text, 0.0, 0.0, height, tracking)[1]


def word_hit(segments, x, y, half_stroke):
    for ax, ay, bx, by in segments:
        if min(ax, bx) - half_stroke <= x <= max(ax, bx) + half_stroke and min(ay, by) - half_stroke <= y <= max(
            ay, by
        ) + half_stroke:
            if seg_dist(x, y, ax, ay, bx, by)[0] <= half_stroke:
                return True
    return False


# ----------------------------------------------------------------- rendering


def render(width, height, sample, ss):
    """Supersampled render; sample(x, y) -> list of (rgb, alpha) layers.

    Returns rows of premultiplied RGBA floats (colour 0..255, alpha 0..1),
    averaged over an ss*ss grid of samples per pixel.
    """
    offsets = [(i + 0.5) / ss for i in range(ss)]
    n = float(ss * ss)
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc_r = acc_g = acc_b = acc_a = 0.0
            for oy in offsets:
                for ox in offsets:
                    # Composite the layers over transparency (premultiplied).
                    cr = cg = cb = ca = 0.0
                    for (lr, lg, lb), la in sample(px + ox, py + oy):
                        if la <= 0.0:
                            continue
                        k = 1.0 - la
                        cr = lr * la + cr * k
                        cg = lg * la + cg * k
                        cb = lb * la + cb * k
                        ca = la + ca * k
                    acc_r += cr
                    acc_g += cg
                    acc_b += cb
                    acc_a += ca
            row.append((acc_r / n, acc_g / n, acc_b / n, acc_a / n))
        rows.append(row)
    return rows


def to_byte(v):
    return max(0, min(255, int(round(v))))


def make_logo(path):
    width, height = 103, 66
    unit = 22.5  # pixels per mark unit
    cx, cy = width / 2.0, 2.5 + unit
    text = "TESSALO"
    text_h, tracking = 8.0, 0.34
    tw = word_width(text, text_h, tracking)
    text_top = cy + unit + 5.0
    segments, _ = layout_word(text, (width - tw) / 2.0, text_top, text_h, tracking)
    style = Style(detailed=False)

    def sample(x, y):
        layers = [(BUTTON_FACE, 1.0)]
        mx, my = (x - cx) / unit, (y - cy) / unit
        if mx * mx + my * my < MARK_EXTENT_SQ:
            layers += mark_sample(mx, my, style)
        if y > text_top - 1.0 and word_hit(segments, x, y, 0.78):
            layers.append((INK, 1.0))
        return layers

    pixels = render(width, height, sample, 5)
    # Background is opaque, so premultiplied colour is the final colour.
    rows = [bytes(to_byte(c) for p in row for c in p[:3]) for row in pixels]
    write_png(path, width, height, rows, 3)


def make_logo_large(path):
    size = 256
    unit = 118.0
    c = size / 2.0
    style = Style(detailed=True)

    def sample(x, y):
        mx, my = (x - c) / unit, (y - c) / unit
        if mx * mx + my * my > MARK_EXTENT_SQ:
            return []
        return mark_sample(mx, my, style)

    pixels = render(size, size, sample, 4)
    rows = []
    for row in pixels:
        out = bytearray()
        for r, g, b, a in row:
            if a > 0.0:
                out += bytes((to_byte(r / a), to_byte(g / a), to_byte(b / a), to_byte(a * 255.0)))
            else:
                out += b"\x00\x00\x00\x00"
        rows.append(bytes(out))
    write_png(path, size, size, rows, 4)


def main():
    make_logo(os.path.join(HERE, "logo.png"))
    make_logo_large(os.path.join(HERE, "logo_large.png"))


if __name__ == "__main__":
    main()
