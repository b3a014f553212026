#!/usr/bin/env python3
"""Draws content/Sprites/WoodButtons.png: the upgrade buttons' three wooden planks (green for a video offer,
blue for coins, grey when unavailable), 96x96 cells sliced with a 32-pixel border, 4x supersampled.

    python3 tools/make_wood_buttons.py content/Sprites/WoodButtons.png
"""
import math, sys

from png_sheet import write_png

CELL, SS, R = 96, 4, 28.0
W, H = CELL * 3, CELL
TINTS = [(0.30, 0.66, 0.30), (0.24, 0.50, 0.82), (0.50, 0.50, 0.52)]

def plank(tint, x, y):
    lo, hi = 2.0, CELL - 2.0
    cx = min(max(x, lo + R), hi - R); cy = min(max(y, lo + R), hi - R)
    d = math.hypot(x - cx, y - cy)
    if d > R or not (lo <= x <= hi and lo <= y <= hi): return None
    if d > R - 5: return tuple(c * 0.45 for c in tint)  # the dark rim
    # Grain: gentle horizontal bands; the top lit, the bottom in shade.
    grain = 0.9 + 0.1 * math.sin(y * 0.55 + math.sin(x * 0.08) * 2.0)
    light = 0.85 + 0.25 * (y / CELL)
    return tuple(min(1.0, c * grain * light) for c in tint)

def sample(tint, x, y):
    acc = [0.0, 0.0, 0.0, 0]
    for sy in range(SS):
        for sx in range(SS):
            c = plank(tint, x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
            if c:
                acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 1
    if acc[3] == 0: return (0, 0, 0, 0)
    return tuple(min(255, round(acc[i] / acc[3] * 255)) for i in range(3)) + (round(acc[3] / (SS * SS) * 255),)

write_png(sys.argv[1], W, H, lambda x, y: sample(TINTS[x // CELL], x % CELL, y))
