#!/usr/bin/env python3
"""Draws the bitmaps of Tessalo's own skin ("Tessalo Quiet") next to this script.

A light, neutral look: soft grey gradients, 1-pixel borders, rounded corners and one calm
blue accent. Every picture is a 24-bit bitmap; magenta (255, 0, 255) marks pixels the
engine leaves out. Edges are anti-aliased by supersampling and blended onto the button
face colour, so no pink fringe shows on the window's own background.

Standard library only; reruns give the same bytes. skin.ini says how the engine reads
each picture (frame counts, margins).
"""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

KEY = (255, 0, 255)
FACE = (241, 242, 244)  # ButtonFace of skin.ini
WHITE = (255, 255, 255)
ACCENT = (52, 116, 196)
ACCENT_DARK = (38, 92, 164)
ACCENT_LIGHT = (214, 228, 246)
ACCENT_EDGE = (128, 170, 222)
BORDER = (166, 172, 182)
BORDER_SOFT = (204, 208, 214)
BORDER_DISABLED = (208, 210, 214)
INK = (74, 82, 94)
INK_DISABLED = (168, 172, 178)
SS = 4  # supersampling per axis


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def vgrad(top, bottom, y0, y1):
    span = max(y1 - y0, 1e-6)
    return lambda x, y: mix(top, bottom, min(max((y - y0) / span, 0.0), 1.0))


def solid(colour):
    return lambda x, y: colour


class Picture:
    """Colour with coverage per pixel; shapes are composited one over another."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    def paint(self, inside, colour, box=None):
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(int(math.floor(x0)), 0), max(int(math.floor(y0)), 0)
        x1, y1 = min(int(math.ceil(x1)), self.w), min(int(math.ceil(y1)), self.h)
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            hits += 1
                if hits:
                    a = hits / (SS * SS)
                    c = colour(x + 0.5, y + 0.5)
                    p = self.px[y * self.w + x]
                    keep = 1.0 - a
                    for i in range(3):
                        p[i] = c[i] * a + p[i] * keep
                    p[3] = a + p[3] * keep

    def rounded(self, l, t, r, b, radius, colour):
        def inside(x, y):
            if x < l or x > r or y < t or y > b:
                return False
            cx = min(max(x, l + radius), r - radius)
            cy = min(max(y, t + radius), b - radius)
            return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius

        self.paint(inside, colour, (l, t, r, b))

    def box(self, l, t, r, b, radius, border, fill):
        """A rounded box with a 1-pixel border."""
        self.rounded(l, t, r, b, radius, solid(border) if isinstance(border, tuple) else border)
        self.rounded(l + 1, t + 1, r - 1, b - 1, max(radius - 1, 0), fill)

    def rect(self, l, t, r, b, colour):
        self.paint(lambda x, y: l <= x < r and t <= y < b,
                   solid(colour) if isinstance(colour, tuple) else colour, (l, t, r, b))

    def stroke(self, points, width, colour):
        """A polyline of the given width with round joins."""
        half = width / 2.0

        def near(x, y):
            for (ax, ay), (bx, by) in zip(points, points[1:]):
                dx, dy = bx - ax, by - ay
                length = dx * dx + dy * dy
                t = 0.0 if length == 0 else max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length))
                px, py = ax + t * dx, ay + t * dy
                if (x - px) ** 2 + (y - py) ** 2 <= half * half:
                    return True
            return False

        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        self.paint(near, solid(colour), (min(xs) - half - 1, min(ys) - half - 1,
                                         max(xs) + half + 1, max(ys) + half + 1))

    def disc(self, cx, cy, radius, colour):
        self.paint(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius,
                   solid(colour) if isinstance(colour, tuple) else colour,
                   (cx - radius - 1, cy - radius - 1, cx + radius + 1, cy + radius + 1))

    def pixels(self, ground):
        """Final colours: uncovered pixels are the key (ground None) or ground; partly
        covered ones are blended onto ground, or onto the button face when keyed."""
        out = []
        for p in self.px:
            a = p[3]
            if a < 0.03:
                out.append(KEY if ground is None else ground)
                continue
            under = FACE if ground is None else ground
            keep = 1.0 - a
            out.append(tuple(int(round(min(max(p[i] + under[i] * keep, 0), 255))) for i in range(3)))
        return out


def strip(frames, stacked=False):
    """Frames (each (w, h, pixels)) side by side, or stacked top to bottom."""
    w, h = frames[0][0], frames[0][1]
    if stacked:
        return w, h * len(frames), [p for f in frames for p in f[2]]
    out = []
    for y in range(h):
        for f in frames:
            out.extend(f[2][y * w:(y + 1) * w])
    return w * len(frames), h, out


def frame(picture, ground=None):
    return picture.w, picture.h, picture.pixels(ground)


def write_bmp(name, image):
    w, h, pixels = image
    row_bytes = (w * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for r, g, b in pixels[y * w:(y + 1) * w]:
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(header + info + data)


# ---------------------------------------------------------------- window frame

CAPTION = 30
SIDE = 4
ACTIVE = dict(top=(250, 251, 253), bottom=(229, 234, 241), line=(112, 126, 146),
              rule=(186, 200, 220))
INACTIVE = dict(top=(247, 247, 248), bottom=(236, 237, 239), line=(170, 173, 178),
                rule=(214, 216, 220))


def caption_fill(state):
    return vgrad(state["top"], state["bottom"], 0, CAPTION)


def frame_top(state):
    # The caption bar between the side borders: gradient, outer line on top, a soft
    # rule under it where the client area starts.
    p = Picture(120, CAPTION)
    p.rect(0, 0, 120, CAPTION, caption_fill(state))
    p.rect(0, 0, 120, 1, state["line"])
    p.rect(0, 1, 120, 2, WHITE)
    p.rect(0, CAPTION - 1, 120, CAPTION, state["rule"])
    return frame(p, ground=(0, 0, 0))


def frame_side(state, right):
    height = CAPTION + 12 + SIDE
    p = Picture(SIDE, height)
    fill = caption_fill(state)
    body = mix(state["bottom"], FACE, 0.5)
    # The caption part (with a rounded outer corner), the body, the bottom corner.
    p.rounded(0, 0, SIDE * 2, height + 8, 4, solid(state["line"]))
    p.paint(lambda x, y: True, lambda x, y: fill(x, y) if y < CAPTION else body,
            (1, 1, SIDE, height - 1))
    p.rect(1, 1, SIDE, 2, WHITE)
    p.rect(0, height - 1, SIDE, height, state["line"])
    p.rect(1, CAPTION - 1, SIDE, CAPTION, state["rule"])
    w, h, px = frame(p)
    if right:
        px = [px[y * w + (w - 1 - x)] for y in range(h) for x in range(w)]
    return w, h, px


def frame_bottom(state):
    p = Picture(40, SIDE)
    body = mix(state["bottom"], FACE, 0.5)
    p.rect(0, 0, 40, SIDE, body)
    p.rect(0, SIDE - 1, 40, SIDE, state["line"])
    return frame(p, ground=(0, 0, 0))


# ---------------------------------------------------------------- caption buttons

BTN_W, BTN_H = 30, 20


def caption_button(glyph, kind):
    """Four frames: normal, pressed, hot, inactive."""
    frames = []
    for state in ("normal", "pressed", "hot", "inactive"):
        p = Picture(BTN_W, BTN_H)
        ink = INK
        if kind == "close" and state in ("hot", "pressed"):
            p.box(0, 0, BTN_W, BTN_H, 4, (176, 52, 48) if state == "pressed" else (200, 70, 64),
                  solid((196, 64, 58)) if state == "pressed" else vgrad((226, 96, 88), (204, 70, 62), 0, BTN_H))
            ink = WHITE
        elif state == "hot":
            p.box(0, 0, BTN_W, BTN_H, 4, (176, 190, 210), vgrad((255, 255, 255), (232, 238, 246), 0, BTN_H))
        elif state == "pressed":
            p.box(0, 0, BTN_W, BTN_H, 4, (150, 166, 190), vgrad((214, 224, 238), (226, 233, 243), 0, BTN_H))
        elif state == "inactive":
            ink = INK_DISABLED
        glyph(p, ink)
        frames.append(frame(p))
    return strip(frames)


def glyph_close(p, ink):
    cx, cy = BTN_W / 2, BTN_H / 2
    p.stroke([(cx - 4.5, cy - 4.5), (cx + 4.5, cy + 4.5)], 1.5, ink)
    p.stroke([(cx + 4.5, cy - 4.5), (cx - 4.5, cy + 4.5)], 1.5, ink)


def outline(p, l, t, r, b, ink):
    p.rect(l, t, r, t + 2, ink)
    p.rect(l, b - 1, r, b, ink)
    p.rect(l, t, l + 1, b, ink)
    p.rect(r - 1, t, r, b, ink)


def glyph_maximize(p, ink):
    outline(p, 10, 5, 20, 15, ink)


def glyph_restore(p, ink):
    # The back window shows only where the front one does not cover it.
    front = (9, 8, 18, 16)

    def back(x, y):
        if front[0] <= x < front[2] and front[1] <= y < front[3]:
            return False
        l, t, r, b = 12, 4, 21, 12
        return l <= x < r and t <= y < b and (y < t + 2 or y >= b - 1 or x < l + 1 or x >= r - 1)

    p.paint(back, solid(ink), (12, 4, 21, 12))
    outline(p, *front, ink)


def glyph_minimize(p, ink):
    p.rect(10, 13, 20, 15, ink)


def glyph_help(p, ink):
    cx = BTN_W / 2
    pts = [(cx - 3, 7.5), (cx - 2, 5.5), (cx, 4.8), (cx + 2, 5.5), (cx + 3, 7.5), (cx + 2, 9.2),
           (cx, 10.5), (cx, 12)]
    p.stroke(pts, 1.5, ink)
    p.disc(cx, 15, 1.1, ink)


# ---------------------------------------------------------------- push buttons

def push_buttons():
    """Five frames: normal, pressed, disabled, hot, focused or default."""
    looks = [
        (BORDER, (253, 253, 254), (237, 239, 242)),
        ((112, 138, 176), (212, 224, 240), (224, 233, 245)),
        (BORDER_DISABLED, (246, 246, 247), (242, 243, 244)),
        (ACCENT_EDGE, (252, 253, 255), (228, 237, 249)),
        (ACCENT, (253, 253, 254), (237, 239, 242)),
    ]
    frames = []
    for i, (edge, top, bottom) in enumerate(looks):
        p = Picture(24, 24)
        p.box(0, 0, 24, 24, 3.5, edge, vgrad(top, bottom, 1, 23))
        if i == 4:  # focused: a second, lighter ring inside the accent border
            p.box(1, 1, 23, 23, 2.5, (176, 202, 236), vgrad(top, bottom, 2, 22))
        frames.append(frame(p))
    return strip(frames)


GLYPH = 13


def check_strip():
    """Twelve frames: unchecked, checked, mixed; each normal, hot, pressed, disabled."""
    frames = []
    for mark in ("none", "check", "mixed"):
        for state in ("normal", "hot", "pressed", "disabled"):
            p = Picture(GLYPH, GLYPH)
            on = mark != "none"
            if state == "disabled":
                edge, fill, ink = BORDER_DISABLED, solid((246, 246, 247)), INK_DISABLED
                if on:
                    edge, fill, ink = (190, 196, 206), solid((208, 214, 224)), WHITE
            elif on:
                edge = ACCENT_DARK if state == "pressed" else ACCENT
                top = (88, 148, 222) if state == "hot" else (70, 132, 210)
                fill, ink = vgrad(top, ACCENT, 0, GLYPH), WHITE
            else:
                edge = {"normal": (142, 150, 162), "hot": ACCENT_EDGE, "pressed": ACCENT}[state]
                fill = vgrad(WHITE, (240, 242, 245), 0, GLYPH) if state != "pressed" else solid(ACCENT_LIGHT)
                ink = None
            p.box(0, 0, GLYPH, GLYPH, 2.5, edge, fill)
            if mark == "check":
                p.stroke([(3.3, 6.8), (5.4, 9.0), (9.8, 4.0)], 1.6, ink)
            elif mark == "mixed":
                p.rect(3, 6, 10, 8, ink)
            frames.append(frame(p))
    return strip(frames)


def radio_strip():
    """Eight frames: unchecked and checked; each normal, hot, pressed, disabled."""
    frames = []
    c = GLYPH / 2
    for on in (False, True):
        for state in ("normal", "hot", "pressed", "disabled"):
            p = Picture(GLYPH, GLYPH)
            if state == "disabled":
                edge, fill, dot = BORDER_DISABLED, solid((246, 246, 247)), INK_DISABLED
            elif on:
                edge = ACCENT_DARK if state == "pressed" else ACCENT
                fill, dot = vgrad(WHITE, (236, 242, 250), 0, GLYPH), ACCENT
            else:
                edge = {"normal": (142, 150, 162), "hot": ACCENT_EDGE, "pressed": ACCENT}[state]
                fill = vgrad(WHITE, (240, 242, 245), 0, GLYPH) if state != "pressed" else solid(ACCENT_LIGHT)
                dot = None
            p.disc(c, c, c, edge)
            p.disc(c, c, c - 1, fill)
            if on and dot:
                p.disc(c, c, 2.6, dot)
            frames.append(frame(p))
    return strip(frames)


# ---------------------------------------------------------------- tabs

PANE_FILL = FACE
TAB_W, TAB_H = 40, 22


def tab_strip():
    """Five frames: other tab, focused tab, hot, pressed, disabled."""
    looks = [
        (BORDER_SOFT, vgrad((236, 238, 241), (228, 231, 235), 0, TAB_H), None),
        ((182, 188, 198), solid(PANE_FILL), ACCENT),
        (ACCENT_EDGE, vgrad((248, 250, 253), (234, 240, 248), 0, TAB_H), None),
        ((150, 166, 190), solid((222, 230, 242)), None),
        (BORDER_DISABLED, solid((238, 239, 241)), None),
    ]
    frames = []
    for edge, fill, line in looks:
        p = Picture(TAB_W, TAB_H)
        p.box(0, 0, TAB_W, TAB_H + 6, 4, edge, fill)
        if line:
            p.rounded(1, 1, TAB_W - 1, 4, 1.5, solid(line))
        frames.append(frame(p))
    return strip(frames)


def tab_pane():
    p = Picture(24, 24)
    p.rect(0, 0, 24, 24, (182, 188, 198))
    p.rect(1, 1, 23, 23, PANE_FILL)
    return frame(p, ground=FACE)


# ---------------------------------------------------------------- progress

def progress_strip():
    """Two frames: the empty bar and the filled part."""
    p = Picture(20, 14)
    p.box(0, 0, 20, 14, 3, (184, 190, 200), vgrad((236, 238, 241), (248, 249, 250), 0, 14))
    q = Picture(20, 14)
    q.box(0, 0, 20, 14, 3, ACCENT_DARK, vgrad((112, 168, 234), (52, 116, 196), 1, 13))
    q.rect(2, 1, 18, 2, (150, 192, 240))
    return strip([frame(p), frame(q)])


# ---------------------------------------------------------------- scroll bars

SB = 17
TRACK = (244, 245, 247)
THUMB = {"normal": (194, 199, 207), "pressed": (136, 146, 162), "hot": (166, 174, 186)}


def arrow_button(direction, state):
    p = Picture(SB, SB)
    p.rect(0, 0, SB, SB, TRACK)
    if state in ("hot", "pressed"):
        p.box(1, 1, SB - 1, SB - 1, 3, (196, 202, 212) if state == "hot" else (150, 160, 176),
              solid((228, 232, 238) if state == "hot" else (206, 213, 224)))
    ink = {"normal": (118, 126, 138), "pressed": (52, 60, 72), "hot": (70, 80, 94),
           "unused": INK_DISABLED}[state]
    c = SB / 2
    pts = {"up": [(c - 3.5, c + 1.8), (c, c - 1.7), (c + 3.5, c + 1.8)],
           "down": [(c - 3.5, c - 1.8), (c, c + 1.7), (c + 3.5, c - 1.8)],
           "left": [(c + 1.8, c - 3.5), (c - 1.7, c), (c + 1.8, c + 3.5)],
           "right": [(c - 1.8, c - 3.5), (c + 1.7, c), (c - 1.8, c + 3.5)]}[direction]
    p.stroke(pts, 1.6, ink)
    return frame(p, ground=TRACK)


def grip(vertical, state):
    p = Picture(SB, SB)
    ink = {"normal": (238, 240, 243), "pressed": (226, 230, 236), "hot": (240, 242, 245)}[state]
    for i in (-3, 0, 3):
        if vertical:
            p.rect(5, SB // 2 + i, SB - 5, SB // 2 + i + 1, ink)
        else:
            p.rect(SB // 2 + i, 5, SB // 2 + i + 1, SB - 5, ink)
    return frame(p)


def scroll_arrows():
    """23 frames: left, right, up, down (normal, pressed, unused, hot), then the thumb
    grips, horizontal and vertical (normal, pressed, hot), then one unused frame."""
    frames = []
    for direction in ("left", "right", "up", "down"):
        for state in ("normal", "pressed", "unused", "hot"):
            frames.append(arrow_button(direction, state))
    for vertical in (False, True):
        for state in ("normal", "pressed", "hot"):
            frames.append(grip(vertical, state))
    frames.append(frame(Picture(SB, SB)))
    return strip(frames)


def scroll_track(vertical):
    """Four frames: normal, pressed, disabled, hot."""
    frames = []
    for fill in (TRACK, (236, 238, 242), (247, 247, 248), TRACK):
        w, h = (SB, 20) if vertical else (20, SB)
        p = Picture(w, h)
        p.rect(0, 0, w, h, fill)
        if vertical:
            p.rect(0, 0, 1, h, (226, 229, 233))
        else:
            p.rect(0, 0, w, 1, (226, 229, 233))
        frames.append(frame(p, ground=fill))
    return strip(frames)


def scroll_thumb(vertical):
    """Three frames: normal, dragged, hot."""
    frames = []
    for state in ("normal", "pressed", "hot"):
        w, h = (SB, 20) if vertical else (20, SB)
        p = Picture(w, h)
        if vertical:
            p.rounded(4, 1, SB - 4, h - 1, 4.5, solid(THUMB[state]))
        else:
            p.rounded(1, 4, w - 1, SB - 4, 4.5, solid(THUMB[state]))
        frames.append(frame(p))
    return strip(frames)


# ---------------------------------------------------------------- combo box and edits

COMBO_H = 21
EDGE_LOOKS = [BORDER, ACCENT, BORDER_DISABLED, ACCENT_EDGE]  # normal, pressed, disabled, hot


def sunk_edge():
    """Four frames of an edit box's edge: normal, pressed, disabled, focused or hot."""
    frames = []
    for i, edge in enumerate(EDGE_LOOKS):
        p = Picture(20, COMBO_H)
        p.box(0, 0, 20, COMBO_H, 2.5, edge, solid(WHITE if i != 2 else (247, 247, 248)))
        frames.append(frame(p))
    return strip(frames)


def combo_button():
    """Four frames of the drop-down button at the right end of a combo box."""
    fills = [vgrad((250, 251, 252), (236, 238, 242), 0, COMBO_H), solid((214, 225, 241)),
             solid((244, 244, 245)), vgrad((248, 251, 255), (226, 236, 249), 0, COMBO_H)]
    frames = []
    for edge, fill in zip(EDGE_LOOKS, fills):
        p = Picture(19, COMBO_H)
        p.box(-6, 0, 19, COMBO_H, 2.5, edge, fill)
        p.rect(0, 1, 1, COMBO_H - 1, (216, 220, 226) if edge != ACCENT else ACCENT_EDGE)
        frames.append(frame(p))
    return strip(frames)


def extra_images():
    """Five frames: the combo arrow (normal, pressed, disabled, hot), then the status
    bar's size grip."""
    frames = []
    for ink in (INK, (40, 48, 60), INK_DISABLED, ACCENT_DARK):
        p = Picture(12, 12)
        p.stroke([(2.5, 4.5), (6, 8), (9.5, 4.5)], 1.6, ink)
        frames.append(frame(p))
    p = Picture(12, 12)
    for x, y in ((9, 9), (6, 9), (9, 6), (3, 9), (6, 6), (9, 3)):
        p.rect(x, y, x + 2, y + 2, (160, 166, 176))
    frames.append(frame(p))
    return strip(frames)


def updown(vertical):
    """Eight frames: first half (up or left) then second half (down or right), each
    normal, pressed, disabled, hot; and the matching glyphs."""
    frames, glyphs = [], []
    w, h = (15, 10) if vertical else (10, 15)
    looks = [((210, 214, 220), vgrad((252, 252, 253), (238, 240, 243), 0, h), INK),
             ((150, 166, 190), solid((212, 224, 240)), (40, 48, 60)),
             (BORDER_DISABLED, solid((246, 246, 247)), INK_DISABLED),
             (ACCENT_EDGE, vgrad((250, 252, 255), (230, 238, 249), 0, h), ACCENT_DARK)]
    for half in (0, 1):
        for edge, fill, ink in looks:
            p = Picture(w, h)
            p.box(0, 0, w, h, 2, edge, fill)
            frames.append(frame(p))
            g = Picture(7, 7)
            if vertical:
                pts = [(1, 4.8), (3.5, 2.3), (6, 4.8)] if half == 0 else [(1, 2.2), (3.5, 4.7), (6, 2.2)]
            else:
                pts = [(4.8, 1), (2.3, 3.5), (4.8, 6)] if half == 0 else [(2.2, 1), (4.7, 3.5), (2.2, 6)]
            g.stroke(pts, 1.4, ink)
            glyphs.append(frame(g))
    return strip(frames), strip(glyphs)


# ---------------------------------------------------------------- status bar, group box

def status_edges():
    """Three frames: no bevel, raised, lowered."""
    frames = []
    for kind in ("none", "raised", "lowered"):
        p = Picture(20, 18)
        p.rect(0, 0, 20, 18, FACE)
        if kind == "none":
            p.rect(0, 0, 20, 1, BORDER_SOFT)
        elif kind == "raised":
            p.rect(0, 0, 20, 1, WHITE)
            p.rect(19, 0, 20, 18, BORDER_SOFT)
        else:
            p.rect(0, 0, 20, 18, BORDER_SOFT)
            p.rect(1, 1, 19, 17, (246, 247, 248))
        frames.append(frame(p, ground=FACE))
    return strip(frames)


def group_box_edge():
    frames = []
    for edge in (BORDER_SOFT, BORDER_DISABLED):
        p = Picture(20, 20)
        p.box(0, 0, 20, 20, 4, edge, solid(FACE))
        frames.append(frame(p))
    return strip(frames)


def group_box_label():
    p = Picture(20, 16)
    p.rounded(0, 0, 20, 16, 3, solid((232, 235, 240)))
    return frame(p)


# ---------------------------------------------------------------- menus

def menu_items():
    """Five frames: item, separator, unused, selected, unused."""
    frames = []
    for kind in ("item", "separator", "none", "selected", "none"):
        p = Picture(30, 20)
        if kind == "separator":
            p.rect(0, 9, 30, 10, (222, 225, 230))
        elif kind == "selected":
            # Dark enough for the white HilightText (at least 4.5:1 everywhere).
            p.box(1, 0, 29, 20, 3, (36, 86, 150), vgrad((50, 112, 190), (44, 100, 176), 0, 20))
        frames.append(frame(p))
    return strip(frames)


def menu_background():
    p = Picture(30, 30)
    p.rect(0, 0, 30, 30, (170, 176, 186))
    p.rect(1, 1, 29, 29, (252, 252, 253))
    return frame(p, ground=(252, 252, 253))


def main():
    write_bmp("frame_top.bmp", strip([frame_top(ACTIVE), frame_top(INACTIVE)], stacked=True))
    write_bmp("frame_left.bmp", strip([frame_side(ACTIVE, False), frame_side(INACTIVE, False)]))
    write_bmp("frame_right.bmp", strip([frame_side(ACTIVE, True), frame_side(INACTIVE, True)]))
    write_bmp("frame_bottom.bmp", strip([frame_bottom(ACTIVE), frame_bottom(INACTIVE)], stacked=True))
    write_bmp("caption_close.bmp", caption_button(glyph_close, "close"))
    write_bmp("caption_maximize.bmp", caption_button(glyph_maximize, "plain"))
    write_bmp("caption_restore.bmp", caption_button(glyph_restore, "plain"))
    write_bmp("caption_minimize.bmp", caption_button(glyph_minimize, "plain"))
    write_bmp("caption_help.bmp", caption_button(glyph_help, "plain"))
    write_bmp("button.bmp", push_buttons())
    write_bmp("check.bmp", check_strip())
    write_bmp("radio.bmp", radio_strip())
    write_bmp("tabs.bmp", tab_strip())
    write_bmp("tab_pane.bmp", tab_pane())
    write_bmp("progress.bmp", progress_strip())
    write_bmp("scroll_arrows.bmp", scroll_arrows())
    write_bmp("scroll_horz.bmp", scroll_track(False))
    write_bmp("scroll_vert.bmp", scroll_track(True))
    write_bmp("scroll_thumb_horz.bmp", scroll_thumb(False))
    write_bmp("scroll_thumb_vert.bmp", scroll_thumb(True))
    write_bmp("sunk_edge.bmp", sunk_edge())
    write_bmp("combo_button.bmp", combo_button())
    write_bmp("extra_images.bmp", extra_images())
    for vertical, name in ((True, "vert"), (False, "horz")):
        buttons, glyphs = updown(vertical)
        write_bmp("updown_%s.bmp" % name, buttons)
        write_bmp("updown_%s_glyphs.bmp" % name, glyphs)
    write_bmp("status_edges.bmp", status_edges())
    write_bmp("group_box_edge.bmp", group_box_edge())
    write_bmp("group_box.bmp", group_box_label())
    write_bmp("menu_item.bmp", menu_items())
    write_bmp("menu_background.bmp", menu_background())


if __name__ == "__main__":
    main()
