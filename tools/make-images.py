#!/usr/bin/env python3
"""Draws the shipped sprite sheets of the graphical program into data/Image/.

Run from the repository root:  python3 tools/make-images.py [output-dir]

Only the standard library is used. Every sheet is a grid of equal frames,
numbered row by row. Transparent pixels are pure blue (0, 0, 255), the colour
key of images without an alpha channel.

Sheets that the game recolours per owner (mecha, characters, portraits) are
written as 8-bit images whose palette is the four-band layout the recolouring
expects: grey (kept), red (first colour), yellow (second), green (third), 64
levels each, entry 0 the blue key. They are drawn only with those ramps, so
team paint lands exactly where the red, yellow and green pixels are.
"""

import math
import os
import random
import struct
import sys
import zlib

KEY = (0, 0, 255)


# ---------------------------------------------------------------- PNG output

def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, rows, palette=None):
    """rows: list of bytes per scanline (indexes with a palette, else RGB)."""
    if palette is not None:
        ihdr = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
    else:
        ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    raw = b"".join(b"\x00" + r for r in rows)
    out = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr)
    if palette is not None:
        out += _chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    out += _chunk(b"IDAT", zlib.compress(raw, 9)) + _chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(out)


# ------------------------------------------------------------------ drawing

class Canvas:
    def __init__(self, w, h, fill=KEY):
        self.w, self.h = w, h
        self.px = [fill] * (w * h)

    def set(self, x, y, c):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def get(self, x, y):
        return self.px[y * self.w + x]

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            for x in range(max(0, int(x0)), min(self.w, int(x1))):
                self.px[y * self.w + x] = c

    def poly(self, pts, c):
        """Fills a polygon; pixel centres inside are set."""
        if len(pts) < 3:
            return
        ys = [p[1] for p in pts]
        y0 = max(0, int(math.floor(min(ys))))
        y1 = min(self.h - 1, int(math.ceil(max(ys))))
        n = len(pts)
        for y in range(y0, y1 + 1):
            sy = y + 0.5
            xs = []
            for i in range(n):
                ax, ay = pts[i]
                bx, by = pts[(i + 1) % n]
                if (ay <= sy < by) or (by <= sy < ay):
                    xs.append(ax + (sy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                xa = max(0, int(math.ceil(xs[i] - 0.5)))
                xb = min(self.w - 1, int(math.floor(xs[i + 1] - 0.5)))
                for x in range(xa, xb + 1):
                    self.px[y * self.w + x] = c

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(max(0, int(cy - ry - 1)), min(self.h, int(cy + ry + 2))):
            for x in range(max(0, int(cx - rx - 1)), min(self.w, int(cx + rx + 2))):
                dx = (x + 0.5 - cx) / max(rx, 0.01)
                dy = (y + 0.5 - cy) / max(ry, 0.01)
                if dx * dx + dy * dy <= 1.0:
                    self.px[y * self.w + x] = c

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            x = x0 + (x1 - x0) * t
            y = y0 + (y1 - y0) * t
            if width <= 1:
                self.set(x, y, c)
            else:
                r = width / 2.0
                self.rect(x - r + 0.5, y - r + 0.5, x + r + 0.5, y + r + 0.5, c)

    def blit(self, other, dx, dy):
        for y in range(other.h):
            for x in range(other.w):
                c = other.px[y * other.w + x]
                if c != KEY:
                    self.set(dx + x, dy + y, c)


class Sheet:
    """A grid of frames; frame n sits at column n mod cols, row n div cols."""

    def __init__(self, fw, fh, frames, cols):
        self.fw, self.fh, self.frames, self.cols = fw, fh, frames, cols
        rows = (frames + cols - 1) // cols
        self.canvas = Canvas(fw * cols, fh * rows)

    def put(self, n, frame):
        self.canvas.blit(frame, (n % self.cols) * self.fw, (n // self.cols) * self.fh)


def save_rgb(path, canvas):
    colours = {}
    for c in canvas.px:
        if c not in colours:
            colours[c] = len(colours)
            if len(colours) > 256:
                break
    if len(colours) <= 256:
        # Palette image: the blue key first so that it stays entry 0.
        order = [KEY] + [c for c in colours if c != KEY]
        index = {c: i for i, c in enumerate(order)}
        rows = [bytes(index[canvas.px[y * canvas.w + x]] for x in range(canvas.w))
                for y in range(canvas.h)]
        write_png(path, canvas.w, canvas.h, rows, order)
    else:
        rows = [bytes(v for x in range(canvas.w) for v in canvas.px[y * canvas.w + x])
                for y in range(canvas.h)]
        write_png(path, canvas.w, canvas.h, rows)


# Four-band palette of recoloured sheets: index = band * 64 + i, level 4i + 3.
BAND_PALETTE = []
for band in range(4):
    for i in range(64):
        v = 4 * i + 3
        BAND_PALETTE.append([(v, v, v), (v, 0, 0), (v, v, 0), (0, v, 0)][band])
BAND_PALETTE[0] = KEY
BAND_INDEX = {c: i for i, c in enumerate(BAND_PALETTE)}


def _lvl(v):
    return max(1, min(63, int(round((v - 3) / 4.0))))


def grey(v):
    return BAND_PALETTE[_lvl(v)]


def red(v):
    return BAND_PALETTE[64 + _lvl(v)]


def yel(v):
    return BAND_PALETTE[128 + _lvl(v)]


def grn(v):
    return BAND_PALETTE[192 + _lvl(v)]


RAMPS = {"g": grey, "r": red, "y": yel, "n": grn}


def save_banded(path, canvas):
    rows = [bytes(BAND_INDEX[canvas.px[y * canvas.w + x]] for x in range(canvas.w))
            for y in range(canvas.h)]
    write_png(path, canvas.w, canvas.h, rows, BAND_PALETTE)


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c)


def unkey(c):
    # Nothing drawn may be mistaken for the transparent colour.
    return (c[0], c[1], 254) if c == KEY else c


# --------------------------------------------------------- isometric helper
#
# Tile coordinates u (map X) and v (map Y) run 0..1 across one tile, z is
# height in pixels. The tile's far corner (u = v = 0) is at (32, base).

def iso(u, v, z, base):
    return (32 + (u - v) * 32, base + (u + v) * 16 - z)


def diamond(c, base, colour, inset=0.0):
    a, b = inset, 1 - inset
    c.poly([iso(a, a, 0, base), iso(b, a, 0, base), iso(b, b, 0, base), iso(a, b, 0, base)], colour)


def iso_box(c, base, u0, v0, u1, v1, z0, z1, top, left, right):
    """Axis-aligned block; faces seen from the front: top, v = v1 and u = u1."""
    c.poly([iso(u0, v1, z0, base), iso(u1, v1, z0, base), iso(u1, v1, z1, base), iso(u0, v1, z1, base)], left)
    c.poly([iso(u1, v0, z0, base), iso(u1, v1, z0, base), iso(u1, v1, z1, base), iso(u1, v0, z1, base)], right)
    c.poly([iso(u0, v0, z1, base), iso(u1, v0, z1, base), iso(u1, v1, z1, base), iso(u0, v1, z1, base)], top)


def box_lines(c, base, u0, v0, u1, v1, z0, z1, step, colour):
    """Courses of masonry on the two front faces."""
    z = z0 + step
    while z < z1 - 1:
        c.line(*iso(u0, v1, z, base), *iso(u1, v1, z, base), colour)
        c.line(*iso(u1, v0, z, base), *iso(u1, v1, z, base), colour)
        z += step


def speckle(c, base, rng, colours, count, inset=0.06):
    for _ in range(count):
        u = rng.uniform(inset, 1 - inset)
        v = rng.uniform(inset, 1 - inset)
        x, y = iso(u, v, 0, base)
        c.set(x, y, rng.choice(colours))


# ------------------------------------------------------------------ terrain

GROUND = {
    1: (96, 140, 62), 2: (74, 118, 48), 3: (54, 92, 38), 4: (40, 96, 178), 5: (120, 110, 96),
    6: (92, 92, 96), 7: (86, 98, 60), 8: (104, 150, 66), 9: (110, 156, 70), 10: (116, 162, 74),
    11: (128, 108, 78), 14: (140, 138, 130), 16: (176, 160, 128), 17: (124, 94, 62),
    19: (150, 120, 80), 20: (52, 72, 156), 21: (28, 70, 150), 22: (18, 46, 118),
    25: (160, 36, 40), 26: (150, 104, 60), 28: (200, 200, 196), 30: (222, 218, 210),
    39: (214, 192, 120), 40: (84, 70, 58), 41: (150, 80, 110),
}

# Block walls: colour, height in pixels, style.
BLOCKS = {
    12: ((150, 146, 136), 16, "stone"), 13: ((206, 194, 164), 48, "house"),
    15: ((140, 140, 134), 48, "stone"), 18: ((226, 228, 230), 48, "hospital"),
    23: ((130, 130, 136), 48, "stone"), 24: ((212, 172, 48), 48, "plain"),
    27: ((138, 92, 52), 48, "wood"), 29: ((150, 90, 60), 48, "metal"),
    31: ((124, 92, 60), 48, "plain"), 32: ((170, 150, 120), 48, "shop"),
    33: ((92, 88, 84), 48, "fortress"), 34: ((186, 192, 198), 48, "metal"),
    35: ((96, 104, 96), 48, "metal"), 36: ((44, 40, 60), 48, "neon"),
    37: ((150, 70, 54), 48, "shop"), 38: ((120, 124, 128), 48, "garage"),
    42: ((132, 60, 96), 48, "organic"),
}


def ground_tile(code, base, rng):
    c = Canvas(64, base + 32)
    g = GROUND.get(code, (100, 100, 100))
    diamond(c, base, g)
    if code in (1, 2, 3, 8, 9, 10):
        speckle(c, base, rng, [shade(g, 1.2), shade(g, 0.8), shade(g, 0.65)], 90)
    elif code in (4, 21, 22):
        for i in range(7):
            u = rng.uniform(0.15, 0.7)
            v = rng.uniform(0.15, 0.8)
            x, y = iso(u, v, 0, base)
            c.line(x, y, x + 8, y, shade(g, 1.45))
    elif code == 7:
        speckle(c, base, rng, [shade(g, 1.2), shade(g, 0.7)], 60)
        for _ in range(4):
            x, y = iso(rng.uniform(0.2, 0.8), rng.uniform(0.2, 0.8), 0, base)
            c.ellipse(x, y, 5, 2, (60, 90, 110))
    elif code in (5, 11):
        speckle(c, base, rng, [shade(g, 1.2), shade(g, 0.75)], 70)
        for _ in range(6 if code == 5 else 3):
            u, v = rng.uniform(0.15, 0.75), rng.uniform(0.15, 0.75)
            d = rng.uniform(0.08, 0.16)
            h = rng.randint(2, 6)
            iso_box(c, base, u, v, u + d, v + d, 0, h, shade(g, 1.35), shade(g, 0.9), shade(g, 0.7))
    elif code == 6:
        for t in (0.33, 0.66):
            c.line(*iso(t, 0.03, 0, base), *iso(t, 0.97, 0, base), shade(g, 1.3))
            c.line(*iso(0.03, t, 0, base), *iso(0.97, t, 0, base), shade(g, 1.3))
    elif code in (14, 28, 30):
        n = 3 if code == 14 else 4
        for i in range(n):
            for j in range(n):
                if code == 28 and (i + j) % 2:
                    c.poly([iso(i / n, j / n, 0, base), iso((i + 1) / n, j / n, 0, base),
                            iso((i + 1) / n, (j + 1) / n, 0, base), iso(i / n, (j + 1) / n, 0, base)],
                           (90, 120, 130))
        for i in range(1, n):
            c.line(*iso(i / n, 0, 0, base), *iso(i / n, 1, 0, base), shade(g, 0.75))
            c.line(*iso(0, i / n, 0, base), *iso(1, i / n, 0, base), shade(g, 0.75))
        if code == 30:
            for _ in range(4):
                u, v = rng.uniform(0.1, 0.7), rng.uniform(0.1, 0.7)
                c.line(*iso(u, v, 0, base), *iso(u + 0.2, v + 0.1, 0, base), (170, 166, 176))
    elif code in (16, 26):
        for i in range(1, 8):
            c.line(*iso(i / 8, 0.02, 0, base), *iso(i / 8, 0.98, 0, base), shade(g, 0.8))
    elif code == 17:
        speckle(c, base, rng, [shade(g, 1.25), shade(g, 0.75)], 80)
    elif code == 19:
        diamond(c, base, (176, 160, 128))
        c.poly([iso(0.35, 0, 0, base), iso(0.65, 0, 0, base), iso(0.65, 1, 0, base), iso(0.35, 1, 0, base)], g)
    elif code in (20, 25):
        diamond(c, base, shade(g, 1.3), 0.08)
        diamond(c, base, g, 0.14)
    elif code == 39:
        speckle(c, base, rng, [shade(g, 1.1), shade(g, 0.85)], 80)
        for t in (0.3, 0.6):
            c.line(*iso(0.1, t, 0, base), *iso(0.9, t + 0.1, 0, base), shade(g, 0.88))
    elif code == 40:
        speckle(c, base, rng, [shade(g, 1.3), (120, 120, 124)], 60)
    elif code == 41:
        for _ in range(7):
            x, y = iso(rng.uniform(0.2, 0.8), rng.uniform(0.2, 0.8), 0, base)
            c.ellipse(x, y, 4, 2, shade(g, 1.3))
    # Darker outline on the near edges gives the grid a faint depth.
    c.line(*iso(1, 0, 0, base), *iso(1, 1, 0, base), shade(g, 0.8))
    c.line(*iso(0, 1, 0, base), *iso(1, 1, 0, base), shade(g, 0.7))
    return c


def block_tile(code, base):
    col, h, style = BLOCKS[code]
    c = Canvas(64, base + 32)
    top, left, right = shade(col, 1.15), shade(col, 0.8), shade(col, 0.62)
    if style == "fortress":
        iso_box(c, base, 0, 0, 1, 1, 0, h, top, left, right)
        for i in range(4):
            if i % 2 == 0:
                iso_box(c, base, 0.75, i / 4, 1, (i + 1) / 4, h, h + 6, top, left, right)
                iso_box(c, base, i / 4, 0.75, (i + 1) / 4, 1, h, h + 6, top, left, right)
        box_lines(c, base, 0, 0, 1, 1, 0, h, 8, shade(col, 0.45))
        return c
    iso_box(c, base, 0, 0, 1, 1, 0, h, top, left, right)
    dark = shade(col, 0.45)
    if style in ("stone", "plain", "organic"):
        box_lines(c, base, 0, 0, 1, 1, 0, h, 8 if style == "stone" else 16, dark)
    if style == "wood":
        for i in range(1, 6):
            c.line(*iso(i / 6, 1, 0, base), *iso(i / 6, 1, h, base), dark)
            c.line(*iso(1, i / 6, 0, base), *iso(1, i / 6, h, base), dark)
    if style == "metal":
        for i in (1, 2):
            c.line(*iso(i / 3, 1, 0, base), *iso(i / 3, 1, h, base), shade(col, 1.3))
            c.line(*iso(1, i / 3, 0, base), *iso(1, i / 3, h, base), shade(col, 1.3))
        box_lines(c, base, 0, 0, 1, 1, 0, h, 24, dark)
    if style in ("house", "shop", "hospital"):
        glass = (150, 190, 210)
        for u in ((0.2, 0.45), (0.55, 0.8)):
            c.poly([iso(u[0], 1, 20, base), iso(u[1], 1, 20, base), iso(u[1], 1, 36, base), iso(u[0], 1, 36, base)], glass)
            c.poly([iso(1, u[0], 20, base), iso(1, u[1], 20, base), iso(1, u[1], 36, base), iso(1, u[0], 36, base)], shade(glass, 0.8))
        if style == "shop":
            c.poly([iso(0, 1, 40, base), iso(1, 1, 40, base), iso(1, 1, 46, base), iso(0, 1, 46, base)], (200, 50, 40))
        if style == "hospital":
            x, y = iso(0.5, 0.5, h, base)
            c.rect(x - 6, y - 2, x + 7, y + 2, (210, 30, 30))
            c.rect(x - 1, y - 5, x + 2, y + 5, (210, 30, 30))
    if style == "neon":
        for z, nc in ((30, (255, 60, 200)), (14, (60, 230, 255))):
            c.line(*iso(0, 1, z, base), *iso(1, 1, z, base), nc, 2)
            c.line(*iso(1, 0, z, base), *iso(1, 1, z, base), nc, 2)
    if style == "garage":
        for z in range(4, 36, 4):
            c.line(*iso(0.15, 1, z, base), *iso(0.85, 1, z, base), dark)
    return c


def make_big_terrain(out):
    rng = random.Random(17)
    s = Sheet(64, 96, 42, 8)
    for code in range(1, 43):
        if code in BLOCKS:
            f = block_tile(code, 64)
        else:
            f = ground_tile(code, 64, rng)
        s.put(code - 1, f)
    save_rgb(os.path.join(out, "big_terrain.png"), s.canvas)
    return s


def tree(c, x, y, size, leaf, rng):
    c.rect(x - 1, y - size * 0.6, x + 2, y + 1, (92, 64, 38))
    for k in range(3):
        r = size * (0.55 - k * 0.12)
        c.ellipse(x, y - size * (0.7 + k * 0.35), r, r * 0.9, shade(leaf, 0.8 + k * 0.18))
    c.set(x - 2, y - size, shade(leaf, 1.4))


def make_toupee(out):
    rng = random.Random(5)
    s = Sheet(64, 64, 5, 5)
    base = 32
    # 0 light forest, 1 heavy forest: trees standing on the near half of the tile.
    for n, spots in ((0, [(0.8, 0.3), (0.35, 0.85), (0.85, 0.85)]),
                     (1, [(0.75, 0.15), (0.15, 0.7), (0.6, 0.6), (0.95, 0.6), (0.45, 0.95), (0.9, 0.95)])):
        c = Canvas(64, 64)
        for u, v in sorted(spots, key=lambda p: p[0] + p[1]):
            x, y = iso(u, v, 0, base)
            tree(c, x, y, 14 if n == 0 else 16, (50, 120, 44) if n == 0 else (34, 92, 34), rng)
        s.put(n, c)
    # 2 water surface over the near half: hides feet of anything wading.
    c = Canvas(64, 64)
    w = (40, 96, 178)
    c.poly([iso(0.85, 0, 0, base), iso(1, 0, 0, base), iso(1, 1, 0, base), iso(0, 1, 0, base),
            iso(0, 0.85, 0, base)], w)
    for u, v in ((0.7, 0.5), (0.5, 0.75), (0.85, 0.8)):
        x, y = iso(u, v, 0, base)
        c.line(x - 5, y, x + 5, y, (130, 180, 230))
    s.put(2, c)
    # 3 threshold: door posts and lintel.
    c = Canvas(64, 64)
    wood, dark = (140, 96, 56), (96, 64, 36)
    iso_box(c, base - 16, 0.45, 0.0, 0.55, 0.12, 0, 30, wood, wood, dark)
    iso_box(c, base - 16, 0.45, 0.88, 0.55, 1.0, 0, 30, wood, wood, dark)
    iso_box(c, base - 16, 0.45, 0.0, 0.55, 1.0, 30, 36, shade(wood, 1.2), wood, dark)
    s.put(3, c)
    # 4 wreckage: scattered plates of metal.
    c = Canvas(64, 64)
    for _ in range(6):
        u, v = rng.uniform(0.3, 0.85), rng.uniform(0.3, 0.85)
        iso_box(c, base, u, v, u + 0.12, v + 0.08, 0, rng.randint(2, 5),
                (150, 150, 156), (110, 110, 116), (84, 80, 80))
    s.put(4, c)
    save_rgb(os.path.join(out, "iso_64b.png"), s.canvas)


def heightfield(c, base, height_at, colour, n=12):
    cells = []
    for i in range(n):
        for j in range(n):
            cells.append((i + j, i, j))
    cells.sort()
    for _, i, j in cells:
        u0, v0, u1, v1 = i / n, j / n, (i + 1) / n, (j + 1) / n
        h00, h10, h11, h01 = height_at(u0, v0), height_at(u1, v0), height_at(u1, v1), height_at(u0, v1)
        # Light from the far left: slopes facing it are bright.
        du = (h10 + h11 - h00 - h01) / 2
        dv = (h01 + h11 - h00 - h10) / 2
        f = max(0.5, min(1.35, 1.0 + (du - dv) * 0.035 + (du + dv) * 0.02))
        f = 1.0 + (-du * 0.02 - dv * 0.045)
        f = max(0.55, min(1.3, f))
        col = shade(colour, f)
        c.poly([iso(u0, v0, h00, base), iso(u1, v0, h10, base), iso(u1, v1, h11, base), iso(u0, v1, h01, base)], col)


def make_hills(out):
    for level in (1, 2, 3):
        s = Sheet(64, 96, 16, 4)
        hh = level * 20
        col = GROUND[7 + level]
        for frame in range(16):
            def h(u, v, frame=frame):
                f = 1.0
                if not frame & 1:
                    f = min(f, u / 0.45)
                if not frame & 2:
                    f = min(f, v / 0.45)
                if not frame & 4:
                    f = min(f, (1 - u) / 0.45)
                if not frame & 8:
                    f = min(f, (1 - v) / 0.45)
                f = max(0.0, min(1.0, f))
                return hh * (3 * f * f - 2 * f * f * f)
            c = Canvas(64, 96)
            heightfield(c, 64, h, col)
            s.put(frame, c)
        save_rgb(os.path.join(out, "hill_%d.png" % level), s.canvas)


WALL_HEIGHT = 48

THIN_WALLS = {
    "wall_earth.png": ((128, 96, 62), "earth"),
    "wall_mumetal.png": ((150, 88, 58), "metal"),
    "wall_stone.png": ((146, 144, 138), "stone"),
    "wall_industrial.png": ((100, 108, 100), "industrial"),
    "wall_extra_b.png": ((208, 196, 166), "house"),
}


def wall_segments(frame, a=0.38, b=0.62):
    segs = []
    if frame & 1:
        segs.append((0.0, a, 0.5, b))
    if frame & 2:
        segs.append((a, 0.0, b, 0.5))
    if frame & 4:
        segs.append((0.5, a, 1.0, b))
    if frame & 8:
        segs.append((a, 0.5, b, 1.0))
    segs.append((a, a, b, b))
    return sorted(segs, key=lambda s: s[0] + s[1] + s[2] + s[3])


def make_thin_walls(out):
    for name, (col, style) in THIN_WALLS.items():
        s = Sheet(64, 96, 16, 4)
        top, left, right = shade(col, 1.2), shade(col, 0.85), shade(col, 0.62)
        dark = shade(col, 0.45)
        for frame in range(16):
            c = Canvas(64, 96)
            for (u0, v0, u1, v1) in wall_segments(frame):
                iso_box(c, 64, u0, v0, u1, v1, 0, WALL_HEIGHT, top, left, right)
                if style in ("stone", "earth"):
                    box_lines(c, 64, u0, v0, u1, v1, 0, WALL_HEIGHT, 8 if style == "stone" else 12, dark)
                elif style == "metal":
                    box_lines(c, 64, u0, v0, u1, v1, 0, WALL_HEIGHT, 16, shade(col, 1.35))
                elif style == "industrial":
                    for z in (6, 10):
                        c.line(*iso(u0, v1, z, 64), *iso(u1, v1, z, 64), (220, 180, 30))
                        c.line(*iso(u1, v0, z, 64), *iso(u1, v1, z, 64), (220, 180, 30))
                elif style == "house":
                    c.line(*iso(u0, v1, 24, 64), *iso(u1, v1, 24, 64), (120, 60, 40))
                    c.line(*iso(u1, v0, 24, 64), *iso(u1, v1, 24, 64), (120, 60, 40))
            s.put(frame, c)
        save_rgb(os.path.join(out, name), s.canvas)
    # Caps: the top of a wall corner filled in where three walls meet.
    s = Sheet(64, 96, 16, 4)
    capcol = (110, 108, 104)
    for frame in range(16):
        c = Canvas(64, 96)
        quads = []
        if frame & 1:
            quads.append((0, 0, 0.5, 0.5))
        if frame & 2:
            quads.append((0.5, 0, 1, 0.5))
        if frame & 8:
            quads.append((0, 0.5, 0.5, 1))
        if frame & 4:
            quads.append((0.5, 0.5, 1, 1))
        for (u0, v0, u1, v1) in quads:
            iso_box(c, 64, u0, v0, u1, v1, WALL_HEIGHT - 6, WALL_HEIGHT,
                    shade(capcol, 1.2), shade(capcol, 0.85), shade(capcol, 0.65))
        s.put(frame, c)
    save_rgb(os.path.join(out, "wall_cap.png"), s.canvas)


# -------------------------------------------------------------- meta-terrain

def make_meta_terrain(out):
    rng = random.Random(9)
    s = Sheet(64, 96, 16, 8)
    b = 64
    frames = [Canvas(64, 96) for _ in range(16)]
    wood = (150, 100, 56)
    # 0 closed door, 1 open door (standing in the middle of a wall line along v).
    iso_box(frames[0], b, 0.44, 0.1, 0.56, 0.9, 0, 40, shade(wood, 1.2), wood, shade(wood, 0.7))
    frames[0].set(*iso(0.56, 0.75, 20, b), (230, 200, 60))
    iso_box(frames[1], b, 0.44, 0.1, 0.95, 0.2, 0, 40, shade(wood, 1.2), wood, shade(wood, 0.7))
    # 2 cloud of smoke: grey puffs.
    for (x, y, r) in ((24, 70, 12), (40, 68, 13), (32, 60, 14), (20, 58, 9), (44, 56, 10), (32, 76, 11)):
        frames[2].ellipse(x, y, r, r * 0.8, (150, 150, 154))
    for (x, y, r) in ((28, 56, 6), (38, 62, 5), (22, 66, 4)):
        frames[2].ellipse(x, y, r, r * 0.8, (196, 196, 200))
    for (x, y, r) in ((34, 80, 7), (46, 72, 5)):
        frames[2].ellipse(x, y, r, r * 0.7, (112, 112, 118))
    # 3 city, 4 town, 5 village.
    for n, blocks in ((3, [(0.1, 0.1, 40), (0.55, 0.1, 56), (0.1, 0.55, 30), (0.55, 0.55, 46)]),
                      (4, [(0.15, 0.15, 24), (0.55, 0.2, 30), (0.3, 0.6, 20)]),
                      (5, [(0.25, 0.25, 12), (0.6, 0.5, 12)])):
        for (u, v, h) in sorted(blocks, key=lambda p: p[0] + p[1]):
            col = (170, 170, 180) if n == 3 else (190, 150, 110)
            iso_box(frames[n], b, u, v, u + 0.35, v + 0.35, 0, h, shade(col, 1.2), col, shade(col, 0.7))
            if n == 5:
                x, y = iso(u + 0.17, v + 0.17, h, b)
                frames[n].poly([(x - 14, y + 4), (x, y - 10), (x + 14, y + 4)], (160, 60, 40))
    # 6 stairs up, 7 stairs down.
    st = (160, 150, 130)
    for k in range(4):
        iso_box(frames[6], b, 0.2, 0.2 + k * 0.15, 0.8, 0.35 + k * 0.15, 0, 24 - k * 6,
                shade(st, 1.2), st, shade(st, 0.7))
    frames[7].poly([iso(0.2, 0.2, 0, b), iso(0.8, 0.2, 0, b), iso(0.8, 0.8, 0, b), iso(0.2, 0.8, 0, b)], (30, 28, 26))
    for k in range(4):
        frames[7].line(*iso(0.22, 0.3 + k * 0.13, 0, b), *iso(0.78, 0.3 + k * 0.13, 0, b), (110, 104, 92))
    # 8 cave: a rock mound with a dark mouth.
    rock = (120, 110, 96)
    frames[8].ellipse(32, 70, 26, 20, rock)
    frames[8].ellipse(26, 62, 10, 7, shade(rock, 1.2))
    frames[8].ellipse(32, 80, 11, 9, (20, 18, 16))
    # 9 temple: columns and a roof.
    marble = (220, 214, 200)
    iso_box(frames[9], b, 0.1, 0.1, 0.9, 0.9, 0, 4, marble, shade(marble, 0.8), shade(marble, 0.65))
    for (u, v) in ((0.15, 0.15), (0.75, 0.15), (0.15, 0.75), (0.75, 0.75)):
        iso_box(frames[9], b, u, v, u + 0.1, v + 0.1, 4, 36, marble, shade(marble, 0.85), shade(marble, 0.7))
    iso_box(frames[9], b, 0.05, 0.05, 0.95, 0.95, 36, 42, marble, shade(marble, 0.85), shade(marble, 0.7))
    # 10 elevator: a metal cabin with doors.
    steel = (160, 166, 176)
    iso_box(frames[10], b, 0.2, 0.2, 0.8, 0.8, 0, 44, shade(steel, 1.2), steel, shade(steel, 0.7))
    frames[10].line(*iso(0.5, 0.8, 2, b), *iso(0.5, 0.8, 38, b), (60, 60, 70))
    # 11 trapdoor.
    frames[11].poly([iso(0.3, 0.3, 0, b), iso(0.7, 0.3, 0, b), iso(0.7, 0.7, 0, b), iso(0.3, 0.7, 0, b)], (110, 76, 44))
    frames[11].line(*iso(0.3, 0.5, 0, b), *iso(0.7, 0.5, 0, b), (60, 40, 24))
    frames[11].set(*iso(0.6, 0.6, 0, b), (200, 200, 60))
    # 12 rubble heap.
    for _ in range(12):
        u, v = rng.uniform(0.15, 0.75), rng.uniform(0.15, 0.75)
        h = rng.randint(3, 10)
        col = rng.choice([(130, 124, 114), (110, 104, 96), (150, 142, 130)])
        iso_box(frames[12], b, u, v, u + 0.15, v + 0.15, 0, h, shade(col, 1.2), col, shade(col, 0.7))
    # 13 sign on a post.
    frames[13].rect(31, 56, 33, 82, (100, 70, 40))
    frames[13].rect(18, 44, 47, 60, (200, 180, 120))
    frames[13].rect(19, 45, 46, 59, (230, 214, 160))
    for y in (49, 54):
        frames[13].line(22, y, 42, y, (80, 60, 40))
    # 14 and 15 fire in two phases.
    for n, phase in ((14, 0), (15, 1)):
        for (x, y, r, col) in ((32, 74, 14, (200, 40, 20)), (24 + 4 * phase, 66, 9, (230, 100, 20)),
                               (40 - 4 * phase, 64, 8, (230, 100, 20)), (32, 60 - 3 * phase, 7, (250, 200, 40)),
                               (30, 70, 5, (255, 240, 140))):
            frames[n].ellipse(x, y, r * 0.7, r, col)
        frames[n].poly([(24, 62), (28, 40 + 6 * phase), (32, 60)], (230, 100, 20))
        frames[n].poly([(34, 58), (40, 36 + 8 * phase), (42, 62)], (250, 170, 30))
    for n in range(16):
        s.put(n, frames[n])
    save_rgb(os.path.join(out, "meta_terrain.png"), s.canvas)
    make_meta_sprites(out, frames)


# The sprite each meta-terrain type names in GameData/meta*.txt ("SDL_SPRITE"),
# which the information panel shows: eight frames of 64 x 64, the thing as
# it stands on the map (the lower two thirds of its map frame). A door shows
# closed, fire flickers between its two phases.
META_SPRITES = [
    ("meta_door.png", [0]), ("meta_cloud.png", [2]), ("meta_city.png", [3]),
    ("meta_town.png", [4]), ("meta_village.png", [5]), ("meta_stairs_up.png", [6]),
    ("meta_stairs_down.png", [7]), ("meta_cave.png", [8]), ("meta_temple.png", [9]),
    ("meta_elevator.png", [10]), ("meta_trapdoor.png", [11]), ("meta_rubble.png", [12]),
    ("meta_sign.png", [13]), ("meta_fire.png", [14, 15]),
]


def make_meta_sprites(out, frames):
    for name, phases in META_SPRITES:
        s = Sheet(64, 64, 8, 8)
        for n in range(8):
            src = frames[phases[n % len(phases)]]
            f = Canvas(64, 64)
            for y in range(64):
                for x in range(64):
                    f.px[y * 64 + x] = src.get(x, y + 32)
            s.put(n, f)
        save_rgb(os.path.join(out, name), s.canvas)


# ------------------------------------------------------------- small sheets

def make_items(out):
    s = Sheet(64, 64, 16, 8)
    b = 32
    fr = [Canvas(64, 64) for _ in range(16)]
    # 0 a crate (any item without a picture of its own).
    cr = (170, 130, 70)
    iso_box(fr[0], b, 0.35, 0.35, 0.65, 0.65, 0, 12, shade(cr, 1.2), cr, shade(cr, 0.7))
    # 1 wreckage of a mecha: twisted dark plates and a smoking hull.
    for (u, v, u1, v1, h, col) in ((0.2, 0.3, 0.6, 0.6, 10, (90, 88, 86)), (0.5, 0.2, 0.8, 0.45, 6, (120, 110, 100)),
                                   (0.3, 0.6, 0.7, 0.85, 5, (70, 66, 64)), (0.6, 0.55, 0.8, 0.75, 14, (110, 100, 96))):
        iso_box(fr[1], b, u, v, u1, v1, 0, h, shade(col, 1.25), col, shade(col, 0.7))
    fr[1].line(30, 30, 40, 22, (200, 90, 30), 2)
    fr[1].set(36, 26, (250, 200, 60))
    # 2 supply box.
    mc = (90, 110, 80)
    iso_box(fr[2], b, 0.3, 0.3, 0.7, 0.7, 0, 10, shade(mc, 1.2), mc, shade(mc, 0.7))
    # 3 shadow: a dithered dark ellipse so the ground shows through.
    for y in range(64):
        for x in range(64):
            dx, dy = (x + 0.5 - 32) / 18.0, (y + 0.5 - 48) / 8.0
            if dx * dx + dy * dy <= 1 and (x + y) % 2 == 0:
                fr[3].set(x, y, (16, 16, 20))
    # 4 unseen tile: a dark diamond.
    diamond(fr[4], b, (12, 12, 16))
    fr[4].line(*iso(1, 0, 0, b), *iso(1, 1, 0, b), (30, 30, 36))
    fr[4].line(*iso(0, 1, 0, b), *iso(1, 1, 0, b), (30, 30, 36))
    # 5 body of a fallen character.
    fr[5].ellipse(32, 48, 10, 3, (120, 20, 20))
    fr[5].rect(24, 45, 38, 50, (80, 80, 110))
    fr[5].ellipse(41, 47, 3, 3, (220, 180, 150))
    # 6..15 items on the ground: weapon, armour, food, medicine, ammunition, tool, gem, book, key, part.
    fr[6].line(22, 46, 42, 40, (70, 70, 76), 3)
    fr[6].rect(26, 46, 30, 52, (90, 64, 40))
    fr[7].ellipse(32, 44, 9, 8, (120, 130, 150))
    fr[7].rect(24, 44, 40, 52, (120, 130, 150))
    fr[8].ellipse(32, 46, 8, 5, (200, 160, 90))
    fr[8].ellipse(30, 44, 3, 2, (240, 220, 160))
    fr[9].rect(26, 40, 38, 52, (240, 240, 240))
    fr[9].rect(30, 42, 34, 50, (210, 30, 30))
    fr[9].rect(28, 44, 36, 48, (210, 30, 30))
    for x in (26, 31, 36):
        fr[10].rect(x, 40, x + 3, 52, (200, 170, 60))
        fr[10].rect(x, 38, x + 3, 41, (160, 100, 50))
    fr[11].line(24, 52, 38, 38, (110, 80, 50), 3)
    fr[11].rect(34, 34, 42, 40, (150, 150, 160))
    fr[12].poly([(32, 36), (40, 44), (32, 54), (24, 44)], (60, 200, 180))
    fr[12].poly([(32, 36), (36, 44), (32, 54)], (140, 240, 220))
    fr[13].rect(24, 42, 40, 52, (120, 40, 40))
    fr[13].rect(24, 42, 40, 44, (230, 220, 200))
    fr[14].ellipse(27, 46, 4, 4, (220, 190, 60))
    fr[14].rect(30, 45, 42, 47, (220, 190, 60))
    fr[14].rect(38, 47, 40, 50, (220, 190, 60))
    iso_box(fr[15], b, 0.4, 0.4, 0.6, 0.6, 0, 6, (170, 170, 176), (130, 130, 136), (100, 100, 104))
    fr[15].ellipse(32, 38, 5, 3, (100, 100, 104))
    for n in range(16):
        s.put(n, fr[n])
    save_rgb(os.path.join(out, "default_items.png"), s.canvas)


def make_targets(out):
    s = Sheet(64, 64, 3, 3)
    b = 32
    for n, col in ((0, (255, 230, 40)), (1, (240, 240, 240)), (2, (255, 60, 40))):
        c = Canvas(64, 64)
        pts = [iso(0, 0, 0, b), iso(1, 0, 0, b), iso(1, 1, 0, b), iso(0, 1, 0, b)]
        for i in range(4):
            ax, ay = pts[i]
            bx, by = pts[(i + 1) % 4]
            # Corner brackets: the first and last quarter of each edge.
            for t0, t1 in ((0, 0.3), (0.7, 1.0)):
                c.line(ax + (bx - ax) * t0, ay + (by - ay) * t0, ax + (bx - ax) * t1, ay + (by - ay) * t1, col, 2)
        if n == 2:
            c.ellipse(32, 48, 4, 2, col)
            c.line(32, 38, 32, 58, col)
            c.line(18, 48, 46, 48, col)
        s.put(n, c)
    save_rgb(os.path.join(out, "target64.png"), s.canvas)


def blast_frame(step, palette, rng, size=1.0):
    """Ten-step explosion: grows, then breaks into embers."""
    c = Canvas(64, 64)
    cx, cy = 32, 40
    r = (4 + step * 2.4) * size
    if step < 7:
        c.ellipse(cx, cy, r, r * 0.85, palette[0])
        c.ellipse(cx - r * 0.1, cy - r * 0.1, r * 0.65, r * 0.55, palette[1])
        if step < 5:
            c.ellipse(cx - r * 0.15, cy - r * 0.15, r * 0.35, r * 0.3, palette[2])
    else:
        for _ in range(14 - step):
            a = rng.uniform(0, 2 * math.pi)
            d = rng.uniform(r * 0.4, r)
            c.ellipse(cx + math.cos(a) * d, cy + math.sin(a) * d * 0.8, 2.5, 2.5, palette[0])
    return c


FIRE = [(200, 50, 20), (245, 150, 30), (255, 240, 160)]
SPARK = [(160, 170, 190), (220, 225, 235), (255, 255, 255)]


def spark_frame(step, rng):
    c = Canvas(64, 64)
    n = 10 - step
    for k in range(8):
        a = k * math.pi / 4 + step * 0.2
        d0, d1 = 2 + step * 1.5, 5 + step * 2.2
        if n > 0:
            c.line(32 + math.cos(a) * d0, 40 + math.sin(a) * d0, 32 + math.cos(a) * d1, 40 + math.sin(a) * d1,
                   SPARK[2] if step < 4 else SPARK[1])
    if step < 3:
        c.ellipse(32, 40, 4 - step, 4 - step, SPARK[2])
    return c


def parry_frame(step):
    c = Canvas(64, 64)
    # A bright shield arc that flares and fades.
    r = 10 + step * 2
    col = [(255, 255, 255), (200, 240, 255), (140, 210, 255), (100, 170, 230), (70, 120, 200), (50, 90, 160)][min(step, 5)]
    for k in range(40):
        a = math.pi * (0.75 + k / 40.0 * 1.5)
        c.set(32 + math.cos(a) * r, 40 + math.sin(a) * r * 0.9, col)
        c.set(32 + math.cos(a) * (r - 1), 40 + math.sin(a) * (r - 1) * 0.9, col)
    if step < 2:
        c.line(26, 34, 38, 46, (255, 255, 255), 2)
        c.line(38, 34, 26, 46, (255, 255, 255), 2)
    return c


def miss_frame(step):
    c = Canvas(64, 64)
    # A whoosh passing by: three streaks drifting right and thinning.
    col = [(255, 255, 255), (230, 230, 230), (200, 200, 200), (160, 160, 160), (120, 120, 120), (90, 90, 90)][min(step, 5)]
    for k, y in enumerate((32, 40, 48)):
        x0 = 14 + step * 4 + k * 2
        c.line(x0, y, x0 + 22 - step * 2, y - 2, col, 2 if step < 3 else 1)
    return c


def shot_frame(direction):
    """A tracer heading in screen direction `direction` (0 = right, clockwise)."""
    c = Canvas(64, 64)
    a = direction * math.pi / 4
    dx, dy = math.cos(a), math.sin(a)
    c.line(32 - dx * 10, 40 - dy * 10, 32 + dx * 6, 40 + dy * 6, (250, 170, 40), 2)
    c.ellipse(32 + dx * 8, 40 + dy * 8, 2.5, 2.5, (255, 250, 200))
    return c


def make_effects(out):
    rng = random.Random(3)
    for name, fn in (("blast64.png", lambda v: blast_frame(v, FIRE, rng)),
                     ("nodamage64.png", lambda v: spark_frame(v, rng))):
        s = Sheet(64, 64, 10, 5)
        for v in range(10):
            s.put(v, fn(v))
        save_rgb(os.path.join(out, name), s.canvas)
    for name, fn in (("misc_parry.png", parry_frame), ("misc_miss.png", miss_frame)):
        s = Sheet(64, 64, 6, 6)
        for v in range(6):
            s.put(v, fn(v))
        save_rgb(os.path.join(out, name), s.canvas)
    # Point animations: 0 a muzzle flash, 1..8 tracers by screen direction, then
    # ten steps each of hit, armour hit, parry, dodge, backlash and area blast.
    s = Sheet(64, 64, 70, 10)
    flash = Canvas(64, 64)
    flash.ellipse(32, 40, 5, 5, FIRE[1])
    flash.ellipse(32, 40, 2, 2, FIRE[2])
    s.put(0, flash)
    s.put(9, flash)
    for d in range(8):
        s.put(1 + d, shot_frame(d))
    for v in range(10):
        s.put(10 + v, blast_frame(v, FIRE, rng))
        s.put(20 + v, spark_frame(v, rng))
        s.put(30 + v, parry_frame(v // 2))
        s.put(40 + v, miss_frame(v // 2))
        s.put(50 + v, blast_frame(v, [(120, 40, 160), (200, 90, 220), (250, 210, 255)], rng))
        s.put(60 + v, blast_frame(v, FIRE, rng, 1.5))
    save_rgb(os.path.join(out, "pointanimation.png"), s.canvas)


TEAM_MARK = {1: (230, 40, 30), 2: (210, 190, 60), 3: (60, 200, 230)}


def make_off_map(out):
    s = Sheet(16, 16, 6, 6)
    for si in (1, 2, 3):
        for blink in (0, 1):
            c = Canvas(16, 16)
            col = TEAM_MARK[si] if not blink else shade(TEAM_MARK[si], 1.4)
            c.ellipse(8, 8, 7, 7, (20, 20, 20))
            c.ellipse(8, 8, 6 - blink, 6 - blink, col)
            c.ellipse(7, 7, 2, 2, (255, 255, 255))
            s.put(si - 1 + 3 * blink, c)
    save_rgb(os.path.join(out, "off_map.png"), s.canvas)


def terrain_colour(code):
    if code in BLOCKS:
        return BLOCKS[code][0]
    return GROUND.get(code, (100, 100, 100))


def make_minimap(out):
    s = Sheet(3, 3, 52, 16)
    colours = {0: (8, 8, 10), 1: (230, 40, 30), 2: (255, 160, 140), 3: (220, 200, 60), 4: (255, 250, 180),
               5: (60, 210, 240), 6: (220, 250, 255), 7: (255, 255, 255), 8: (255, 255, 255), 9: (255, 255, 255)}
    for n in range(52):
        c = Canvas(3, 3, unkey(colours.get(n) or terrain_colour(n - 9)))
        s.put(n, c)
    save_rgb(os.path.join(out, "minimap.png"), s.canvas)


# ----------------------------------------------------------- information panel

def damage_colour(level):
    """0 intact .. 9 destroyed, green through yellow and red to dark grey."""
    ramp = [(60, 220, 60), (100, 220, 50), (150, 220, 40), (200, 210, 40), (230, 180, 30),
            (240, 130, 30), (240, 80, 30), (220, 40, 30), (150, 30, 30), (70, 60, 60)]
    return ramp[level]


def module_shape(c, kind, col, outline=False):
    """Icons of the nine module kinds, 16 x 16."""
    def fill(x0, y0, x1, y1):
        if outline:
            c.line(x0, y0, x1 - 1, y0, col)
            c.line(x0, y1 - 1, x1 - 1, y1 - 1, col)
            c.line(x0, y0, x0, y1 - 1, col)
            c.line(x1 - 1, y0, x1 - 1, y1 - 1, col)
        else:
            c.rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, col)
    shapes = {
        1: [(3, 2, 13, 15)],              # body
        2: [(4, 5, 12, 13)],              # head
        3: [(5, 1, 11, 15)],              # arm
        4: [(4, 0, 12, 16)],              # leg
        5: [(0, 5, 16, 11)],              # wing
        6: [(6, 3, 10, 15)],              # tail
        7: [(3, 6, 13, 14), (7, 1, 9, 7)],  # turret
        8: [(2, 4, 14, 13)],              # storage
        9: [(3, 3, 13, 13)],              # conversion
    }
    for r in shapes[kind]:
        fill(*r)
    if kind == 9 and not outline:
        c.line(5, 8, 11, 8, shade(col, 0.5))
        c.line(8, 5, 8, 11, shade(col, 0.5))


def arrow(c, cx, cy, length, direction, col, width=2):
    a = direction * math.pi / 4
    dx, dy = math.cos(a), math.sin(a)
    tipx, tipy = cx + dx * length, cy + dy * length
    c.line(cx - dx * length, cy - dy * length, tipx, tipy, col, width)
    px, py = -dy, dx
    c.poly([(tipx + dx * 2, tipy + dy * 2), (tipx - dx * 4 + px * 4, tipy - dy * 4 + py * 4),
            (tipx - dx * 4 - px * 4, tipy - dy * 4 - py * 4)], col)


def make_modules(out):
    s = Sheet(16, 16, 188, 10)
    for kind in range(1, 10):
        for level in range(10):
            c = Canvas(16, 16)
            module_shape(c, kind, damage_colour(level))
            s.put((kind - 1) * 10 + level, c)
            c = Canvas(16, 16)
            module_shape(c, kind, shade((80, 200, 255), 1.0 - level * 0.07) if level < 9 else (90, 60, 60), True)
            s.put(90 + (kind - 1) * 10 + level, c)
    for d in range(8):
        c = Canvas(16, 16)
        arrow(c, 8, 8, 4.5, d, (250, 250, 250))
        s.put(180 + d, c)
    save_rgb(os.path.join(out, "modules.png"), s.canvas)


def make_gauges(out):
    # Altitude gauge: altitude -3..5, the marker climbs the scale.
    s = Sheet(26, 65, 9, 9)
    for n in range(9):
        c = Canvas(26, 65)
        c.rect(9, 2, 17, 63, (40, 44, 52))
        c.rect(9, 2 + 6 * 7, 17, 63, (90, 70, 40))    # below ground
        for k in range(9):
            y = 58 - k * 6.7
            c.line(5, y, 8, y, (160, 170, 180))
        y = 58 - n * 6.7
        c.poly([(20, y - 4), (25, y), (20, y + 4)], (250, 220, 60))
        c.rect(9, y - 1, 17, y + 2, (250, 220, 60))
        s.put(n, c)
    save_rgb(os.path.join(out, "altimeter.png"), s.canvas)
    # Speed gauge: 0 no engine, 1 idling, 2..5 cruising, 6..9 full speed.
    s = Sheet(26, 65, 10, 10)
    for n in range(10):
        c = Canvas(26, 65)
        c.rect(9, 2, 17, 63, (40, 44, 52))
        if n == 0:
            level, col = 0, (120, 60, 60)
        elif n == 1:
            level, col = 2, (120, 160, 200)
        elif n < 6:
            level, col = 5 + (n - 2), (100, 220, 100)
        else:
            level, col = 9 + (n - 6) % 2, (255, 150, 40)
        for k in range(level):
            y = 58 - k * 5.5
            c.rect(10, y - 2, 16, y + 2, col)
        if n >= 2:
            phase = (n - 2) % 4
            c.rect(4, 60 - phase * 15, 7, 64 - phase * 15, (200, 200, 200))
        s.put(n, c)
    save_rgb(os.path.join(out, "speedometer.png"), s.canvas)


STATUS_COLOURS = [
    (230, 60, 40), (120, 200, 60), (240, 200, 40), (80, 160, 240), (200, 80, 220), (250, 140, 40),
    (180, 180, 180), (60, 220, 200), (240, 100, 160), (140, 100, 60), (255, 255, 255), (100, 255, 100),
    (255, 80, 80), (80, 80, 255 - 1), (220, 220, 80), (160, 60, 60), (60, 120, 60), (200, 160, 255),
    (255, 200, 160), (120, 220, 255), (200, 120, 40), (140, 140, 200), (240, 240, 140), (90, 200, 120),
    (230, 120, 120),
]


def icon_glyph(c, n, col):
    """Distinct little glyphs for 10 x 12 icons, so neighbours differ in shape too."""
    g = n % 5
    if g == 0:
        c.ellipse(5, 6, 3.5, 3.5, col)
    elif g == 1:
        c.poly([(5, 1), (9, 10), (1, 10)], col)
    elif g == 2:
        c.rect(2, 3, 8, 9, col)
    elif g == 3:
        c.poly([(5, 1), (9, 6), (5, 11), (1, 6)], col)
    else:
        c.rect(4, 1, 6, 11, col)
        c.rect(1, 5, 9, 7, col)


def make_fx(out):
    s = Sheet(10, 12, 50, 10)
    for t in range(25):
        for p in (0, 1):
            c = Canvas(10, 12)
            c.rect(0, 0, 10, 12, (24, 24, 28))
            icon_glyph(c, t, STATUS_COLOURS[t] if not p else shade(STATUS_COLOURS[t], 0.6))
            s.put(t * 2 + p, c)
    save_rgb(os.path.join(out, "statusfx.png"), s.canvas)
    s = Sheet(10, 12, 14, 14)
    specs = [((220, 200, 120), "food"), ((230, 150, 60), "food"), ((230, 60, 40), "food"),
             ((200, 200, 80), "load"), ((240, 140, 40), "load"), ((240, 50, 40), "load")]
    for i, (col, kind) in enumerate(specs):
        for p in (0, 1):
            c = Canvas(10, 12)
            c.rect(0, 0, 10, 12, (24, 24, 28))
            cc = col if not p else shade(col, 0.55)
            if kind == "food":
                c.ellipse(5, 7, 3.5, 3, cc)
                c.rect(4, 1, 6, 5, cc)
            else:
                c.rect(2, 4, 8, 11, cc)
                c.rect(4, 1, 6, 4, cc)
            s.put(i * 2 + p, c)
    for n, col, up in ((12, (120, 120, 220), False), (13, (250, 220, 80), True)):
        c = Canvas(10, 12)
        c.rect(0, 0, 10, 12, (24, 24, 28))
        c.ellipse(5, 6, 4, 4.5, col)
        c.set(3, 4, (20, 20, 20))
        c.set(6, 4, (20, 20, 20))
        if up:
            c.line(3, 8, 6, 8, (20, 20, 20))
            c.set(2, 7, (20, 20, 20))
            c.set(7, 7, (20, 20, 20))
        else:
            c.line(3, 8, 6, 8, (20, 20, 20))
            c.set(2, 9, (20, 20, 20))
            c.set(7, 9, (20, 20, 20))
        s.put(n, c)
    save_rgb(os.path.join(out, "otherfx.png"), s.canvas)


def make_interact(out):
    s = Sheet(4, 16, 14, 14)
    frame_col = (180, 180, 190)
    for n in range(8):
        c = Canvas(4, 16)
        k = n % 4
        tint = (200, 120, 60) if n >= 4 else (120, 180, 230)
        # A rounded left cap drawn across four 4-pixel slices.
        for x in range(4):
            gx = k * 4 + x
            top = max(0, 4 - gx)
            c.rect(x, top, x + 1, 16 - top, frame_col if gx < 2 else tint)
        s.put(n, c)
    for n, col in ((8, (80, 220, 80)), (9, (230, 60, 40)), (10, (220, 220, 220)),
                   (11, (80, 220, 80)), (12, (230, 200, 50)), (13, (230, 60, 40))):
        c = Canvas(4, 16)
        c.rect(0, 3, 3, 13, col)
        c.rect(0, 3, 3, 5, shade(col, 1.3))
        s.put(n, c)
    save_rgb(os.path.join(out, "interact.png"), s.canvas)


def make_backdrops(out):
    s = Sheet(100, 150, 4, 4)
    tops = [(60, 90, 140), (120, 80, 60), (50, 110, 70), (90, 60, 120)]
    for n, top in enumerate(tops):
        c = Canvas(100, 150)
        for y in range(150):
            c.rect(0, y, 100, y + 1, unkey(shade(top, 1.2 - y / 200.0)))
        for x in range(0, 100, 10):
            c.line(x, 0, x, 149, shade(top, 1.05))
        s.put(n, c)
    save_rgb(os.path.join(out, "backdrops.png"), s.canvas)


def make_cursor(out):
    s = Sheet(8, 16, 2, 2)
    a = Canvas(8, 16)
    a.rect(0, 13, 8, 15, (240, 240, 240))
    b = Canvas(8, 16)
    b.rect(0, 1, 8, 15, (240, 240, 240))
    s.put(0, a)
    s.put(1, b)
    save_rgb(os.path.join(out, "cursor.png"), s.canvas)
    c = Canvas(16, 24)
    pts = [(1, 1), (1, 19), (6, 15), (10, 23), (13, 22), (9, 14), (15, 14)]
    c.poly([(x - 1, y - 1) for x, y in pts], (10, 10, 10))
    c.poly([(x + 0.8, y + 1.2) for x, y in pts[:3]] + [(9, 21), (11, 20), (7, 13), (12, 13)], (250, 250, 250))
    save_rgb(os.path.join(out, "cosplay_pointer.png"), c)


# -------------------------------------------------------- mecha and people
#
# Models are lists of boxes in the vrenn's own frame: x forward, y to its
# right, z up, in pixels; each has a ramp and a brightness. They are turned to
# the facing and drawn with the same isometric projection as the tiles, the
# ground point at (32, 48) of a 64 x 64 frame.

def screen_of(x, y, z):
    # One map tile is 32 pixels along each axis here (u * 32); u right-down, v left-down.
    return (32 + (x - y), 48 + (x + y) / 2.0 - z)


def draw_model(c, boxes, facing):
    """facing: screen frame 0..7; frame f looks along map direction (f + 7) mod 8."""
    d = (facing + 7) % 8
    a = d * math.pi / 4
    ca, sa = math.cos(a), math.sin(a)

    def world(px, py, pz):
        return (px * ca - py * sa, px * sa + py * ca, pz)

    faces = []
    for (x0, y0, z0, x1, y1, z1, ramp, lvl) in boxes:
        corners = {}
        for i, px in enumerate((x0, x1)):
            for j, py in enumerate((y0, y1)):
                for k, pz in enumerate((z0, z1)):
                    corners[(i, j, k)] = world(px, py, pz)
        quads = [
            ((0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1), (0, 0, 1)),   # top
            ((1, 0, 0), (1, 1, 0), (1, 1, 1), (1, 0, 1), (1, 0, 0)),   # front (+x)
            ((0, 0, 0), (0, 0, 1), (0, 1, 1), (0, 1, 0), (-1, 0, 0)),  # back
            ((0, 1, 0), (0, 1, 1), (1, 1, 1), (1, 1, 0), (0, 1, 0)),   # right (+y)
            ((0, 0, 0), (1, 0, 0), (1, 0, 1), (0, 0, 1), (0, -1, 0)),  # left
        ]
        for q in quads:
            n = world(*q[4]) if q[4][2] == 0 else (0, 0, 1)
            if q[4][2] == 0:
                n = (q[4][0] * ca - q[4][1] * sa, q[4][0] * sa + q[4][1] * ca, 0)
            # The viewer looks along (-1, -1, -k): faces towards +u+v or up are seen.
            if n[2] <= 0 and n[0] + n[1] <= 1e-6:
                continue
            pts3 = [corners[v] for v in q[:4]]
            depth = sum(p[0] + p[1] for p in pts3) / 4 + sum(p[2] for p in pts3) / 4 * 0.5
            light = 1.15 if n[2] > 0 else (0.95 + 0.12 * n[0] - 0.25 * n[1])
            faces.append((depth, [screen_of(*p) for p in pts3], RAMPS[ramp](lvl * light)))
    faces.sort(key=lambda f: f[0])
    for _, pts, col in faces:
        c.poly(pts, col)


def B(x0, y0, z0, x1, y1, z1, ramp, lvl):
    return (x0, y0, z0, x1, y1, z1, ramp, lvl)


def mirror(boxes):
    return [B(b[0], -b[4], b[2], b[3], -b[1], b[5], b[6], b[7]) for b in boxes]


def battroid():
    leg = [B(-3, 2, 0, 3, 6, 14, "r", 150), B(-2, 2, 0, 5, 6, 3, "g", 110)]
    arm = [B(-3, 10, 15, 3, 14, 27, "r", 170)]
    m = leg + mirror(leg) + arm + [
        B(-4, -9, 13, 4, 9, 30, "r", 200),          # torso
        B(2, -6, 18, 5, 6, 26, "n", 200),           # chest plate in the accent colour
        B(-3, -4, 30, 3, 4, 37, "g", 170),          # head
        B(2, -3, 32, 4, 3, 35, "y", 230),           # visor looks forward
        B(-6, -7, 26, -3, -2, 34, "g", 120),        # backpack
        B(-3, -14, 15, 3, -10, 27, "r", 170),       # left arm
        B(0, -14, 16, 16, -11, 20, "g", 90),        # rifle forward in the left hand
    ]
    return m


def zoanoid():
    legs = []
    for x in (-9, 6):
        legs += [B(x, 3, 0, x + 4, 7, 12, "r", 150)]
    m = legs + mirror(legs) + [
        B(-11, -6, 10, 11, 6, 20, "r", 200),        # body
        B(-4, -6, 20, 6, 6, 22, "n", 200),          # back ridge
        B(10, -4, 14, 19, 4, 24, "r", 210),         # head
        B(17, -4, 18, 20, 4, 21, "y", 230),         # eyes
        B(14, -3, 12, 22, 3, 15, "g", 120),         # jaw
        B(-20, -2, 15, -11, 2, 18, "r", 160),       # tail
    ]
    return m


def groundhugger():
    track = [B(-14, 6, 0, 14, 11, 7, "g", 80)]
    m = track + mirror(track) + [
        B(-13, -7, 4, 13, 7, 12, "r", 190),         # hull
        B(10, -7, 4, 15, 7, 9, "n", 190),           # glacis
        B(-6, -6, 12, 5, 6, 19, "r", 210),          # turret
        B(4, -1, 14, 24, 2, 17, "g", 110),          # gun barrel
        B(-4, -2, 19, 0, 2, 21, "y", 220),          # hatch
    ]
    return m


def arachnoid():
    m = [B(-8, -8, 10, 8, 8, 20, "r", 200), B(6, -5, 12, 12, 5, 18, "r", 220),
         B(11, -3, 14, 13, 3, 17, "y", 230), B(6, -1, 19, 20, 1, 21, "g", 110),
         B(-4, -4, 20, 4, 4, 23, "n", 200)]
    for x in (-8, -1, 6):
        leg = [B(x, 8, 10, x + 3, 15, 13, "r", 150), B(x, 14, 0, x + 3, 17, 13, "g", 110)]
        m += leg + mirror(leg)
    return m


def aerofighter():
    m = [B(-16, -3, 8, 14, 3, 14, "r", 200),        # fuselage
         B(14, -2, 9, 20, 2, 13, "r", 220),         # nose
         B(6, -2, 13, 12, 2, 16, "y", 230),         # canopy
         B(-10, -18, 10, 4, 18, 12, "r", 170),      # wings
         B(-8, -18, 10, -2, -14, 12, "n", 200), B(-8, 14, 10, -2, 18, 12, "n", 200),
         B(-16, -1, 14, -10, 1, 22, "g", 140),      # tail fin
         B(-18, -3, 9, -16, 3, 13, "y", 250)]       # exhaust glow
    return m


def ornithoid():
    wing = [B(-6, 6, 20, 4, 20, 23, "r", 170), B(-4, 16, 20, 2, 22, 23, "n", 200)]
    leg = [B(-2, 2, 0, 1, 4, 12, "g", 110)]
    m = wing + mirror(wing) + leg + mirror(leg) + [
        B(-8, -5, 12, 7, 5, 24, "r", 200),          # body
        B(6, -3, 22, 12, 3, 29, "r", 210),          # head
        B(12, -1, 24, 18, 1, 26, "y", 230),         # beak forward
        B(-15, -3, 16, -8, 3, 19, "r", 150),        # tail
    ]
    return m


def gerwalk():
    m = aerofighter()
    leg = [B(-4, 3, 0, 0, 6, 9, "g", 110), B(-4, 3, 0, 3, 6, 2, "g", 90)]
    return [B(b[0], b[1], b[2] + 4, b[3], b[4], b[5] + 4, b[6], b[7]) for b in m] + leg + mirror(leg)


def hoverfighter():
    m = [B(-15, -10, 2, 15, 10, 6, "g", 100),       # skirt
         B(-13, -8, 6, 13, 8, 12, "r", 200),        # hull
         B(0, -5, 12, 9, 5, 17, "y", 220),          # cockpit
         B(8, -1, 10, 24, 1, 12, "g", 120),         # cannon
         B(-13, -9, 12, -9, -6, 20, "n", 200), B(-13, 6, 12, -9, 9, 20, "n", 200)]
    return m


def groundcar():
    wheel = [B(6, 7, 0, 12, 10, 6, "g", 60), B(-12, 7, 0, -6, 10, 6, "g", 60)]
    m = wheel + mirror(wheel) + [
        B(-15, -7, 3, 15, 7, 10, "r", 200),         # chassis
        B(-6, -6, 10, 6, 6, 16, "r", 210),          # cabin
        B(5, -6, 10, 7, 6, 15, "y", 230),           # windscreen forward
        B(13, -5, 5, 16, 5, 8, "n", 210),           # bumper
        B(-4, -1, 16, 16, 1, 18, "g", 120),         # roof gun
    ]
    return m


MECHA = {
    "btr_default.png": battroid, "zoa_default.png": zoanoid, "ghu_default.png": groundhugger,
    "ara_default.png": arachnoid, "aer_default.png": aerofighter, "orn_default.png": ornithoid,
    "ger_default.png": gerwalk, "hvf_default.png": hoverfighter, "gca_default.png": groundcar,
}


def person(female=False, pilot=False):
    """Clothes red (first colour), skin yellow (second), hair green (third)."""
    leg = [B(-1.5, 0.5, 0, 1.5, 3, 11, "r", 130), B(-1.5, 0.5, 0, 3.5, 3, 2, "g", 60)]
    m = leg + mirror(leg) + [
        B(-2, -4, 11, 2, 4, 22, "r", 200),          # torso
        B(-1.5, -6, 13, 1.5, -4, 21, "y", 210),     # arms
        B(-1.5, 4, 13, 1.5, 6, 21, "y", 210),
        B(-2, -2, 22, 2.5, 2, 28, "y", 220),        # head
        B(-2.6, -2.4, 26, 1, 2.4, 29, "n", 180),    # hair on top and behind
    ]
    if female:
        m += [B(-3, -2.6, 19, -1.4, 2.6, 28, "n", 170), B(-2.5, -4.5, 8, 2.5, 4.5, 12, "r", 180)]
    if pilot:
        m += [B(-3.5, -3, 14, -2, 3, 21, "g", 120), B(1.5, -1.5, 24.5, 2.8, 1.5, 26.5, "g", 200)]
    else:
        m += [B(1, 4, 14, 7, 5.5, 16, "g", 100)]     # something held forward
    return m


PEOPLE = {
    "cha_m_citizen.png": lambda: person(),
    "cha_f_citizen.png": lambda: person(female=True),
    "cha_pilot.png": lambda: person(pilot=True),
}


def drone():
    """A built robot: a boxy shell on stubby legs with one lens forward."""
    leg = [B(-4, 2, 0, -1, 5, 7, "g", 90), B(2, 2, 0, 5, 5, 7, "g", 90)]
    m = leg + mirror(leg) + [
        B(-6, -6, 6, 6, 6, 16, "r", 190),           # shell
        B(-5, -5, 16, 5, 5, 18, "n", 200),          # lid in the accent colour
        B(5, -2, 9, 7, 2, 13, "y", 240),            # lens looks forward
        B(-2, -1, 18, 0, 1, 24, "g", 140),          # antenna
        B(-7, -4, 8, -6, 4, 14, "g", 110),          # back plate
    ]
    return m


MONSTERS = {
    "monster_drone.png": drone,
}


def make_models(out):
    for table in (MECHA, PEOPLE, MONSTERS):
        for name, fn in table.items():
            s = Sheet(64, 64, 8, 8)
            boxes = fn()
            for f in range(8):
                c = Canvas(64, 64)
                draw_model(c, boxes, f)
                s.put(f, c)
            save_banded(os.path.join(out, name), s.canvas)


def portrait(female, variant):
    """A head and shoulders; the variant picks the hair, the face and what
    the face wears, so that no two of one gender look alike."""
    c = Canvas(100, 150)
    rng = random.Random(variant * 7 + (1 if female else 0))
    # Shoulders in clothing, neck and face in skin, hair around the head.
    c.ellipse(50, 150, 46, 34, red(170))
    c.ellipse(50, 146, 40, 26, red(200))
    if variant == 3:
        # A flight suit's high collar.
        c.rect(34, 116, 66, 128, red(130))
    elif variant == 4:
        # A scarf over the shoulders.
        c.ellipse(50, 124, 24, 8, grn(120))
    c.poly([(42, 122), (58, 122), (50, 134)], yel(200))
    c.rect(43, 100, 57, 124, yel(190))
    long_hair = female and variant != 3
    if long_hair:
        hair_len = 110 if variant != 4 else 96
        c.ellipse(50, 78, 30, 40, grn(150))
        c.rect(20, 78, 80, hair_len, grn(150))
    face_w = 24 if variant % 2 else 22
    c.ellipse(50, 70, face_w, 31, yel(220))
    if variant <= 2:
        c.ellipse(50, 47 + variant, 26, 14 + variant, grn(190))
        c.rect(26, 44, 32, 66 if female else 58, grn(170))
        c.rect(68, 44, 74, 66 if female else 58, grn(170))
    elif variant == 3:
        # Cropped short, close to the head.
        c.ellipse(50, 46, 24, 10, grn(200))
        c.rect(27, 44, 31, 54, grn(180))
        c.rect(69, 44, 73, 54, grn(180))
    else:
        # Swept to one side, with a tail behind.
        c.poly([(24, 50), (52, 34), (78, 44), (76, 56), (40, 48)], grn(190))
        c.rect(24, 46, 30, 70 if female else 62, grn(170))
        if female:
            c.ellipse(78, 58, 6, 14, grn(160))
    for ex in (40, 60):
        c.ellipse(ex, 70, 4, 2.5, grey(240))
        c.ellipse(ex, 70, 2, 2.5, grey(40))
        c.line(ex - 5, 63, ex + 5, 62 + rng.randint(0, 2), grn(110), 2)
    if variant == 3:
        # Goggles pushed up onto the brow.
        for ex in (40, 60):
            c.ellipse(ex, 56, 6, 4, grey(90))
            c.ellipse(ex, 56, 4, 2.5, grey(200))
        c.line(46, 56, 54, 56, grey(90), 2)
    if variant == 4:
        # A scar across the left cheek.
        c.line(34, 76, 42, 84, yel(150), 2)
    c.line(50, 72, 48, 82, yel(160))
    c.line(48, 82, 52, 82, yel(160))
    if not female and variant == 2:
        # A short beard along the jaw.
        c.ellipse(50, 94, 16, 8, grn(150))
    c.line(43, 90, 57, 90, red(140) if female else yel(130), 2)
    return c


# How many portraits of each gender are drawn.
PORTRAIT_VARIANTS = 4


def make_portraits(out):
    for female in (False, True):
        for variant in range(1, PORTRAIT_VARIANTS + 1):
            name = "por_%s_%d.png" % ("f" if female else "m", variant)
            save_banded(os.path.join(out, name), portrait(female, variant))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("data", "Image")
    os.makedirs(out, exist_ok=True)
    make_big_terrain(out)
    make_toupee(out)
    make_hills(out)
    make_thin_walls(out)
    make_meta_terrain(out)
    make_items(out)
    make_targets(out)
    make_effects(out)
    make_off_map(out)
    make_minimap(out)
    make_modules(out)
    make_gauges(out)
    make_fx(out)
    make_interact(out)
    make_backdrops(out)
    make_cursor(out)
    make_models(out)
    make_portraits(out)


if __name__ == "__main__":
    main()
