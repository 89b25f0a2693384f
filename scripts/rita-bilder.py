#!/usr/bin/env python3
"""Draws Vikanto7's own pictures and writes them as PNG files.

    python3 scripts/rita-bilder.py            # writes into resources/ next to this script
    python3 scripts/rita-bilder.py OUTDIR     # writes into OUTDIR/ikoner and OUTDIR/bilder

Only the Python standard library is used: the PNGs are assembled with zlib and
struct. Shapes are sampled 4x4 per pixel and averaged down, which gives smooth
(anti-aliased) edges. The output is deterministic, so running the script twice
gives byte-identical files.

All icon coordinates are given in "design units": 16 per side for the small
icons and 32 for the program icon. Pixel (i, j) covers [i, i+1) x [j, j+1), so
a 1-unit stroke along x = 3.5 fills exactly pixel column 3.
"""

import math
import os
import random
import struct
import sys
import zlib

SS = 4  # supersampling factor per axis


# ---------------------------------------------------------------- colours

def rgba(hexcode, alpha=1.0):
    """'#rrggbb' -> (r, g, b, a) with components in 0..1."""
    h = hexcode.lstrip('#')
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


# ---------------------------------------------------------------- shapes
#
# A shape is an inside test plus a bounding box (in design units). Shapes can be
# combined with | (union), & (intersection) and - (difference).

class Shape:
    def __init__(self, inside, bbox):
        self.inside = inside
        self.bbox = bbox  # (x0, y0, x1, y1)

    def __or__(self, other):
        a, b = self.inside, other.inside
        return Shape(lambda x, y: a(x, y) or b(x, y), _bbox_union(self.bbox, other.bbox))

    def __and__(self, other):
        a, b = self.inside, other.inside
        (ax0, ay0, ax1, ay1), (bx0, by0, bx1, by1) = self.bbox, other.bbox
        return Shape(lambda x, y: a(x, y) and b(x, y),
                     (max(ax0, bx0), max(ay0, by0), min(ax1, bx1), min(ay1, by1)))

    def __sub__(self, other):
        a, b = self.inside, other.inside
        return Shape(lambda x, y: a(x, y) and not b(x, y), self.bbox)


def _bbox_union(p, q):
    return (min(p[0], q[0]), min(p[1], q[1]), max(p[2], q[2]), max(p[3], q[3]))


def union(*shapes):
    result = shapes[0]
    for s in shapes[1:]:
        result = result | s
    return result


def rect(x0, y0, x1, y1):
    return Shape(lambda x, y: x0 <= x < x1 and y0 <= y < y1, (x0, y0, x1, y1))


def rrect(x0, y0, x1, y1, r):
    """Rectangle with rounded corners of radius r."""
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return Shape(inside, (x0, y0, x1, y1))


def ellipse(cx, cy, rx, ry):
    return Shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0,
                 (cx - rx, cy - ry, cx + rx, cy + ry))


def circle(cx, cy, r):
    return ellipse(cx, cy, r, r)


def ring(cx, cy, r_outer, r_inner):
    return circle(cx, cy, r_outer) - circle(cx, cy, r_inner)


def polygon(points):
    """Filled polygon (even-odd rule)."""
    pts = list(points)
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]

    def inside(x, y):
        hit = False
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y):
                if x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    hit = not hit
            j = i
        return hit
    return Shape(inside, (min(xs), min(ys), max(xs), max(ys)))


def line(x0, y0, x1, y1, width):
    """Thick line segment with round caps."""
    h = width / 2.0
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = ((x - x0) * dx + (y - y0) * dy) / length2
        t = min(max(t, 0.0), 1.0)
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= h * h
    return Shape(inside, (min(x0, x1) - h, min(y0, y1) - h, max(x0, x1) + h, max(y0, y1) + h))


def polyline(points, width, closed=False):
    pts = list(points)
    if closed:
        pts.append(pts[0])
    return union(*[line(a[0], a[1], b[0], b[1], width) for a, b in zip(pts, pts[1:])])


def arc_points(cx, cy, r, a0, a1, steps=24):
    """Points along a circular arc; angles in degrees, y pointing down."""
    out = []
    for k in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * k / steps)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


# ---------------------------------------------------------------- canvas

class Canvas:
    """Premultiplied RGBA image, supersampled SS x SS per output pixel."""

    def __init__(self, size, design=16):
        self.size = size
        self.n = size * SS
        self.k = self.n / float(design)  # subsamples per design unit
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.n * self.n)]

    def _samples(self, shape):
        x0, y0, x1, y1 = shape.bbox
        k, n = self.k, self.n
        i0, i1 = max(0, int(math.floor(x0 * k))), min(n, int(math.ceil(x1 * k)) + 1)
        j0, j1 = max(0, int(math.floor(y0 * k))), min(n, int(math.ceil(y1 * k)) + 1)
        inside = shape.inside
        for j in range(j0, j1):
            y = (j + 0.5) / k
            for i in range(i0, i1):
                if inside((i + 0.5) / k, y):
                    yield j * n + i

    def fill(self, shape, colour):
        r, g, b, a = colour
        for idx in self._samples(shape):
            p = self.px[idx]
            keep = 1.0 - a
            p[0] = r * a + p[0] * keep
            p[1] = g * a + p[1] * keep
            p[2] = b * a + p[2] * keep
            p[3] = a + p[3] * keep

    def erase(self, shape):
        for idx in self._samples(shape):
            self.px[idx] = [0.0, 0.0, 0.0, 0.0]

    def rows(self):
        """Downsampled 8-bit RGBA rows."""
        out = []
        n, s = self.n, self.size
        area = float(SS * SS)
        for y in range(s):
            row = bytearray()
            for x in range(s):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sj in range(SS):
                    base = (y * SS + sj) * n + x * SS
                    for si in range(SS):
                        p = self.px[base + si]
                        acc[0] += p[0]
                        acc[1] += p[1]
                        acc[2] += p[2]
                        acc[3] += p[3]
                a = acc[3] / area
                if a <= 1e-6:
                    row += b'\x00\x00\x00\x00'
                    continue
                row += bytes(min(255, int(round(c / area / a * 255))) for c in acc[:3])
                row.append(min(255, int(round(a * 255))))
            out.append(bytes(row))
        return out


# ---------------------------------------------------------------- PNG output

def write_png(path, width, height, rows, colour_type):
    """colour_type 6 = RGBA, 2 = RGB; rows are raw bytes without filter byte."""
    def chunk(tag, data):
        body = tag + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    raw = b''.join(b'\x00' + r for r in rows)
    png = (b'\x89PNG\r\n\x1a\n'
           + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, colour_type, 0, 0, 0))
           + chunk(b'IDAT', zlib.compress(raw, 9))
           + chunk(b'IEND', b''))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(png)


# ---------------------------------------------------------------- palette

INK = rgba('#39424e')          # general dark outline
PAPER = rgba('#ffffff')
PAPER_SHADE = rgba('#dfe4ea')
TEXT_LINE = rgba('#9aa6b4')
BLUE = rgba('#3f7fcf')
BLUE_DARK = rgba('#1d4a86')
BLUE_LIGHT = rgba('#cfe5fb')
GREEN = rgba('#35a83c')
GREEN_DARK = rgba('#1c5e20')
RED = rgba('#dc3b30')
RED_DARK = rgba('#7d1a14')
YELLOW = rgba('#ffd45a')
YELLOW_DARK = rgba('#e3a92f')
YELLOW_INK = rgba('#8c5c0e')
GREY = rgba('#aeb5bd')
GREY_DARK = rgba('#4c535b')
BROWN = rgba('#b77b43')
BROWN_DARK = rgba('#5e3915')
WHITE = rgba('#ffffff')


def boxed(c, x0, y0, x1, y1, fill, stroke):
    """Pixel-aligned rectangle [x0, x1) x [y0, y1) with a 1-px border inside it."""
    c.fill(rect(x0, y0, x1, y1), stroke)
    c.fill(rect(x0 + 1, y0 + 1, x1 - 1, y1 - 1), fill)


def filled_polygon(c, pts, fill, stroke, width=1.0):
    c.fill(polygon(pts), fill)
    c.fill(polyline(pts, width, closed=True), stroke)


def plus_badge(c, cx, cy):
    """Green plus with dark border; cx, cy on a pixel corner."""
    for (w, l, col) in ((4, 8, GREEN_DARK), (2, 6, GREEN)):
        c.fill(rect(cx - w / 2, cy - l / 2, cx + w / 2, cy + l / 2), col)
        c.fill(rect(cx - l / 2, cy - w / 2, cx + l / 2, cy + w / 2), col)


# ---------------------------------------------------------------- 16 px icons

def icon_new(c):
    page = [(3.5, 1.5), (9.5, 1.5), (12.5, 4.5), (12.5, 14.5), (3.5, 14.5)]
    filled_polygon(c, page, PAPER, INK)
    filled_polygon(c, [(9.5, 1.5), (9.5, 4.5), (12.5, 4.5)], PAPER_SHADE, INK)


def icon_open(c):
    back = [(1.5, 2.5), (5.5, 2.5), (6.5, 3.5), (12.5, 3.5), (12.5, 13.5), (1.5, 13.5)]
    filled_polygon(c, back, YELLOW_DARK, YELLOW_INK)
    boxed(c, 3, 5, 12, 10, PAPER, rgba('#8a96a4'))
    front = [(4.5, 7.5), (15.5, 7.5), (12.5, 13.5), (1.5, 13.5)]
    filled_polygon(c, front, YELLOW, YELLOW_INK)


def icon_save(c):
    body = [(1.5, 1.5), (12.5, 1.5), (14.5, 3.5), (14.5, 14.5), (1.5, 14.5)]
    filled_polygon(c, body, BLUE, BLUE_DARK)
    boxed(c, 4, 1, 12, 7, rgba('#d9dee4'), BLUE_DARK)   # metal shutter
    c.fill(rect(9, 2, 11, 6), BLUE_DARK)                  # shutter window
    boxed(c, 3, 9, 13, 15, PAPER, BLUE_DARK)              # label
    c.fill(rect(5, 11, 11, 12), TEXT_LINE)
    c.fill(rect(5, 13, 9, 14), TEXT_LINE)


def person(c, cx, top, scale=1.0, fill=BLUE, stroke=BLUE_DARK):
    """Head and shoulders; cx is the centre line, top the top of the head."""
    s = scale
    head_r = 2.9 * s
    hy = top + head_r + 0.2 * s
    by = top + 12.6 * s                    # centre of the shoulder ellipse
    bottom = top + 14.0 * s
    shoulders = ellipse(cx, by, 5.6 * s, 5.4 * s) & rect(cx - 6 * s, 0, cx + 6 * s, bottom)
    inner = ellipse(cx, by, 4.6 * s, 4.4 * s) & rect(cx - 6 * s, 0, cx + 6 * s, bottom - 1 * s)
    c.fill(shoulders, stroke)
    c.fill(inner, fill)
    c.erase(circle(cx, hy, head_r + 0.6 * s))         # small gap between head and body
    c.fill(circle(cx, hy, head_r), stroke)
    c.fill(circle(cx, hy, head_r - 1.0 * s), fill)


def icon_new_record(c):
    person(c, 6.5, 1.0)
    plus_badge(c, 12, 12)


def pencil(c, tip, end, half):
    """Pencil from tip (writing point) to end (eraser)."""
    tx, ty = tip
    ex, ey = end
    length = math.hypot(ex - tx, ey - ty)
    ux, uy = (ex - tx) / length, (ey - ty) / length  # along the pencil
    nx, ny = -uy, ux                                  # across it

    def at(u, v):
        return (tx + ux * u + nx * v, ty + uy * u + ny * v)

    def band(u0, u1):
        return [at(u0, -half), at(u1, -half), at(u1, half), at(u0, half)]

    cone = 3.4
    filled_polygon(c, [at(0, 0), at(cone, -half), at(cone, half)], rgba('#f2d3a2'), INK, 0.9)
    c.fill(polygon([at(0, 0), at(1.3, -half * 0.38), at(1.3, half * 0.38)]), INK)  # graphite
    filled_polygon(c, band(cone, length - 3.0), YELLOW, INK, 0.9)
    filled_polygon(c, band(length - 3.0, length - 1.8), GREY, INK, 0.9)
    filled_polygon(c, band(length - 1.8, length), rgba('#f08a9a'), INK, 0.9)


def icon_edit(c):
    boxed(c, 1, 2, 13, 12, PAPER, INK)
    c.fill(rect(3, 4, 7, 5), BLUE)
    c.fill(rect(3, 6, 10, 7), TEXT_LINE)
    c.fill(rect(3, 8, 8, 9), TEXT_LINE)
    pencil(c, (4.2, 14.6), (14.6, 4.2), 1.75)


def icon_delete(c):
    a, b = 3.8, 12.2
    for w, col in ((4.6, RED_DARK), (2.8, RED)):
        c.fill(line(a, a, b, b, w) | line(a, b, b, a, w), col)


def magnifier(c, cx, cy, r, handle_to, scale=1.0):
    hx, hy = handle_to
    d = math.hypot(hx - cx, hy - cy)
    sx, sy = cx + (hx - cx) * r / d, cy + (hy - cy) * r / d
    c.fill(line(sx, sy, hx, hy, 3.4 * scale), INK)
    c.fill(line(sx, sy, hx, hy, 1.6 * scale), rgba('#7a5a3a'))
    c.fill(circle(cx, cy, r), BLUE_LIGHT)
    c.fill(ring(cx, cy, r - 1.6 * scale, r - 3.0 * scale) & rect(0, 0, cx - 0.3 * scale, cy - 0.3 * scale),
           WHITE)
    c.fill(ring(cx, cy, r + 0.7 * scale, r - 0.9 * scale), INK)


def icon_search(c):
    magnifier(c, 6.5, 6.5, 4.6, (14.0, 14.0))


def icon_print(c):
    boxed(c, 4, 1, 12, 7, PAPER, INK)                      # paper going in
    c.fill(rrect(1, 5, 15, 12, 1.5), INK)                  # body
    c.fill(rrect(2, 6, 14, 11, 0.8), GREY)
    c.fill(rect(2, 6, 14, 7), rgba('#cdd2d8'))
    c.fill(rect(3, 9, 13, 10), GREY_DARK)                  # output slot
    c.fill(rect(12, 7, 13, 8), GREEN)                      # lamp
    boxed(c, 4, 9, 12, 15, PAPER, INK)                     # printed sheet
    c.fill(rect(5, 11, 11, 12), TEXT_LINE)
    c.fill(rect(5, 13, 9, 14), TEXT_LINE)


def envelope(c, x0, y0, x1, y1, width=1.0):
    c.fill(rect(x0, y0, x1, y1), INK)
    c.fill(rect(x0 + width, y0 + width, x1 - width, y1 - width), rgba('#fff8e6'))
    mx = (x0 + x1) / 2.0
    h = width / 2.0
    c.fill(polygon([(x0 + h, y0 + h), (mx, y0 + (y1 - y0) * 0.62), (x1 - h, y0 + h)]), rgba('#f2e4c2'))
    c.fill(polyline([(x0 + h, y0 + h), (mx, y0 + (y1 - y0) * 0.62), (x1 - h, y0 + h)], width), INK)


def icon_email(c):
    envelope(c, 1, 3, 15, 13)


def icon_homepage(c):
    cx = cy = 7.5                          # grid lines fall on whole pixels
    r = 6.6
    globe = circle(cx, cy, r)
    c.fill(globe, BLUE)
    c.fill(globe & circle(cx - 2.2, cy - 2.2, 4.2), rgba('#6aa6e6'))   # lit side
    grid = rgba('#eaf5ff')
    meridian = ellipse(cx, cy, 3.4, r + 1) - ellipse(cx, cy, 2.4, r + 1)
    c.fill(globe & (meridian | rect(7, 0, 8, 16) | rect(0, 7, 16, 8)), grid)
    c.fill(globe & (rect(0, 3.6, 16, 4.4) | rect(0, 10.6, 16, 11.4)), rgba('#eaf5ff', 0.8))
    c.fill(ring(cx, cy, r + 0.5, r - 0.5), BLUE_DARK)


def icon_exit(c):
    c.fill(rect(2, 1, 11, 15), BROWN_DARK)                 # frame
    c.fill(rect(3, 2, 10, 15), rgba('#2d241c'))            # dark doorway
    door = [(3.5, 2.5), (7.5, 3.5), (7.5, 15.5), (3.5, 14.5)]
    filled_polygon(c, door, BROWN, BROWN_DARK)             # door swung open
    c.fill(circle(6.4, 9.0, 0.7), YELLOW)
    c.fill(rect(1, 14, 12, 15), BROWN_DARK)                # threshold
    shaft = rect(7.5, 6.5, 12, 9.5)
    head = polygon([(11, 3.5), (15.5, 8), (11, 12.5)])
    c.fill(polyline([(7.5, 6.5), (11, 6.5), (11, 3.5), (15.5, 8), (11, 12.5), (11, 9.5), (7.5, 9.5)],
                    1.0, closed=True), GREEN_DARK)
    c.fill(shaft | head, GREEN_DARK)
    c.fill(rect(8, 7, 12, 9), GREEN)
    c.fill(polygon([(11.9, 5.6), (14.2, 8), (11.9, 10.4)]), GREEN)


def icon_import(c):
    boxed(c, 1, 6, 15, 15, rgba('#e9d0a4'), BROWN_DARK)    # card tray
    c.fill(rect(2, 7, 14, 8), rgba('#b98a4f'))             # opening
    c.fill(rect(3, 10, 8, 11), rgba('#b98a4f'))
    c.fill(rect(3, 12, 10, 13), rgba('#b98a4f'))
    # arrow pointing down into the tray
    outline = [(9.5, 0.5), (13.5, 0.5), (13.5, 5.5), (15.5, 5.5), (11.5, 10.5), (7.5, 5.5), (9.5, 5.5)]
    c.fill(polygon(outline), BLUE_DARK)
    c.fill(polyline(outline, 1.0, closed=True), BLUE_DARK)
    c.fill(rect(10.5, 1, 12.5, 6.5), BLUE)
    c.fill(polygon([(9.2, 6.0), (13.8, 6.0), (11.5, 8.9)]), BLUE)


def gear(cx, cy, r_body, r_tip, teeth, tooth_width, rotate=0.0):
    """Disc with rectangular teeth of constant width."""
    parts = [circle(cx, cy, r_body)]
    h = tooth_width / 2.0
    for k in range(teeth):
        a = math.radians(rotate + k * 360.0 / teeth)
        ux, uy = math.cos(a), math.sin(a)
        nx, ny = -uy, ux
        parts.append(polygon([(cx + nx * h, cy + ny * h),
                              (cx + ux * r_tip + nx * h, cy + uy * r_tip + ny * h),
                              (cx + ux * r_tip - nx * h, cy + uy * r_tip - ny * h),
                              (cx - nx * h, cy - ny * h)]))
    return union(*parts)


def icon_settings(c):
    c.fill(gear(8, 8, 5.0, 7.6, 8, 3.6), INK)
    c.fill(gear(8, 8, 4.0, 6.6, 8, 1.8), rgba("#a3acb6"))
    c.fill(ring(8, 8, 3.9, 3.0) & rect(0, 0, 16, 7.5), rgba('#d4d9de'))
    c.fill(circle(8, 8, 2.6), INK)
    c.erase(circle(8, 8, 1.6))


def blue_disc(c):
    c.fill(circle(8, 8, 7.5), BLUE_DARK)
    c.fill(circle(8, 8, 6.5), BLUE)
    c.fill(ring(8, 8, 5.9, 5.2) & rect(0, 0, 16, 6), rgba('#ffffff', 0.35))


def icon_help(c):
    blue_disc(c)
    pts = arc_points(8, 6.2, 2.3, 190, 395)
    end = pts[-1]
    pts += [(8.0, end[1] + 1.0), (8.0, 9.6)]
    c.fill(polyline(pts, 2.0), WHITE)
    c.fill(circle(8, 12.1, 1.15), WHITE)


def icon_about(c):
    blue_disc(c)
    c.fill(circle(8, 4.6, 1.25), WHITE)
    c.fill(rect(7, 7, 9, 12), WHITE)      # stem
    c.fill(rect(6, 7, 7, 8), WHITE)       # top serif
    c.fill(rect(6, 11, 10, 12.5), WHITE)  # foot


# ---------------------------------------------------------------- program icon

def seven(c, x0, y0, x1, y1, width, colour):
    c.fill(polyline([(x0, y0), (x1, y0), (x0 + (x1 - x0) * 0.32, y1)], width), colour)


def program_icon(c):
    """Address book with spiral binding, index tabs and a big 7 (32 design units)."""
    tabs = [(4, rgba('#e0463c')), (10, YELLOW_DARK), (16, GREEN), (22, rgba('#8d5bc4'))]
    for y, col in tabs:                                  # tabs behind the pages
        c.fill(rrect(24, y, 31, y + 5, 1.2), INK)
        c.fill(rrect(25, y + 1, 30, y + 4, 0.6), col)
    c.fill(rrect(6, 2, 28, 31, 2.0), INK)                # page block
    c.fill(rrect(7, 3, 27, 30, 1.4), rgba('#f3f1ea'))
    for yy in range(6, 30, 2):
        c.fill(rect(24.5, yy, 26.5, yy + 0.6), rgba('#d5d1c4'))
    c.fill(rrect(4, 1, 25, 30, 2.4), BLUE_DARK)          # cover
    c.fill(rrect(5, 2, 24, 29, 1.6), BLUE)
    c.fill(rect(5, 2.6, 24, 4), rgba('#ffffff', 0.18))
    c.fill(rrect(9, 6, 22, 25, 1.6), BLUE_DARK)           # label
    c.fill(rrect(10, 7, 21, 24, 1.0), rgba('#fffdf4'))
    seven(c, 12.3, 9.8, 18.8, 21.6, 2.7, RED_DARK)
    seven(c, 12.3, 9.8, 18.8, 21.6, 1.7, RED)
    for k in range(6):                                   # spiral rings
        y = 4.2 + k * 4.4
        c.fill(rrect(1.2, y, 8.2, y + 2.2, 1.1), INK)
        c.fill(rrect(2.0, y + 0.6, 7.4, y + 1.6, 0.5), rgba('#dde2e8'))
        c.fill(circle(6.8, y + 1.1, 0.75), rgba('#0f2950'))


# ---------------------------------------------------------------- background

def value_noise(width, height, cell, rng):
    """Smooth noise in 0..1 on a grid of random values with smoothstep blending."""
    gw, gh = int(width / cell) + 2, int(height / cell) + 2
    grid = [[rng.random() for _ in range(gw)] for _ in range(gh)]

    def smooth(t):
        return t * t * (3 - 2 * t)

    out = []
    for y in range(height):
        gy = y / cell
        j = int(gy)
        ty = smooth(gy - j)
        row = []
        for x in range(width):
            gx = x / cell
            i = int(gx)
            tx = smooth(gx - i)
            top = grid[j][i] * (1 - tx) + grid[j][i + 1] * tx
            bot = grid[j + 1][i] * (1 - tx) + grid[j + 1][i + 1] * tx
            row.append(top * (1 - ty) + bot * ty)
        out.append(row)
    return out


def background(width=75, height=72):
    rng = random.Random(7)
    layers = [(18.0, 0.50), (9.0, 0.28), (4.5, 0.15), (2.2, 0.07)]
    fields = [(value_noise(width, height, cell, rng), weight) for cell, weight in layers]
    lo, hi = (190, 210, 235), (225, 235, 250)
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            v = sum(f[y][x] * w for f, w in fields)
            v = min(max((v - 0.2) / 0.6, 0.0), 1.0)   # stretch the middle of the range
            row += bytes(int(round(a + (b - a) * v)) for a, b in zip(lo, hi))
        rows.append(bytes(row))
    return rows


# ---------------------------------------------------------------- main

ICONS = {
    'NYTT': icon_new,
    'OPPNA': icon_open,
    'SPARA': icon_save,
    'NYPOST': icon_new_record,
    'REDIGERA': icon_edit,
    'TABORT': icon_delete,
    'SOK': icon_search,
    'SKRIVUT': icon_print,
    'EMAIL': icon_email,
    'HEMSIDA': icon_homepage,
    'IkonNytt': icon_new,
    'IkonOppna': icon_open,
    'IkonSpara': icon_save,
    'IkonAvsluta': icon_exit,
    'IkonNypost': icon_new_record,
    'IkonTabort': icon_delete,
    'IkonMail': icon_email,
    'IkonImportera': icon_import,
    'IkonInstallningar': icon_settings,
    'IkonHjalp': icon_help,
    'IkonOm': icon_about,
}


def main():
    if len(sys.argv) > 1:
        outdir = sys.argv[1]
    else:
        outdir = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources')
    icons = os.path.join(outdir, 'ikoner')
    for name, draw in ICONS.items():
        c = Canvas(16, 16)
        draw(c)
        write_png(os.path.join(icons, name + '.png'), 16, 16, c.rows(), 6)
    for name, size in (('program.png', 32), ('program48.png', 48)):
        c = Canvas(size, 32)
        program_icon(c)
        write_png(os.path.join(icons, name), size, size, c.rows(), 6)
    write_png(os.path.join(outdir, 'bilder', 'bakgrund.png'), 75, 72, background(), 2)


if __name__ == '__main__':
    main()
