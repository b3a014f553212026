#!/usr/bin/env python3
"""Draws content/Sprites/SampleSheet.png: three 64x64 cells (rounded box, star, wood curl), 4x supersampled."""
import math, sys

from png_sheet import write_png

CELL, SS = 64, 4
W, H = CELL * 3, CELL

def rounded_box(x, y):
    # white rounded square inset 2 px, corner radius 22
    r, lo, hi = 22.0, 2.0, CELL - 2.0
    cx = min(max(x, lo + r), hi - r); cy = min(max(y, lo + r), hi - r)
    return (1, 1, 1) if (x - cx) ** 2 + (y - cy) ** 2 <= r * r and lo <= x <= hi and lo <= y <= hi else None

def star(x, y):
    dx, dy = x - 32, y - 31
    a = math.atan2(dy, dx) - math.pi / 2 + 2 * math.pi
    d = math.hypot(dx, dy)
    k = (a / (2 * math.pi / 5)) % 1.0
    t = abs(k - 0.5) * 2  # 1 at a point, 0 between points
    rim = 12.5 + (29 - 12.5) * t ** 1.6
    if d > rim: return None
    shade = 0.82 + 0.18 * (dy / 30.0)   # lighter towards the top
    if d > rim - 2.5: return (0.78, 0.45, 0.05)
    return (1.0 * shade + 0.05, 0.78 * shade, 0.18 * shade)

def curl(x, y):
    # an Archimedean spiral ribbon, like a shaving seen end-on
    dx, dy = x - 32, y - 32
    d = math.hypot(dx, dy)
    a = math.atan2(dy, dx)
    pitch = 8.5
    for turn in range(0, 4):
        rr = (a + math.pi) / (2 * math.pi) * pitch + turn * pitch + 3
        if rr > 29: break
        if abs(d - rr) <= 2.6:
            t = rr / 29
            return (0.93 - 0.25 * t, 0.70 - 0.25 * t, 0.42 - 0.2 * t)
    return None

def sample(fn, x, y):
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(SS):
        for sx in range(SS):
            c = fn(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
            if c:
                acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 1
    n = SS * SS
    if acc[3] == 0: return (0, 0, 0, 0)
    a = acc[3] / n
    return tuple(min(255, round(acc[i] / acc[3] * 255)) for i in range(3)) + (round(a * 255),)

cells = [rounded_box, star, curl]
write_png(sys.argv[1], W, H, lambda x, y: sample(cells[x // CELL], x % CELL, y))
