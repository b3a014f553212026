#!/usr/bin/env python3
"""Draws content/Sprites/ChestSheet.png: the chest room's wooden chest, its body (0, 0, 256, 160) and its arched
lid (256, 0, 256, 112) as separate sprites so the lid can swing, and a soft round glow (0, 160, 96, 96) that
lights an open chest. 3x supersampled.

    python3 tools/make_chest_sheet.py content/Sprites/ChestSheet.png
"""
import math, sys

from png_sheet import rounded, write_png

W, H, SS = 512, 256, 3
WOOD = (0.62, 0.36, 0.17)
DARK = (0.28, 0.14, 0.06)
GOLD = (1.0, 0.78, 0.24)
GOLD_DARK = (0.72, 0.48, 0.1)

def planks(x, y, rows):
    # Boards across the box, a dark seam between them, a little grain, lit from above.
    band = (y * rows) % 1.0
    if band < 0.06: return tuple(c * 0.55 for c in WOOD)
    grain = 0.92 + 0.08 * math.sin(x * 0.21 + math.sin(y * 0.9) * 2.5)
    return tuple(min(1.0, c * grain * (0.85 + 0.3 * y)) for c in WOOD)

def body(x, y):  # cell 256 x 160, chest 8..248 x 4..150
    if not rounded(x, y, 8, 4, 248, 150, 14): return None
    if not rounded(x, y, 18, 12, 238, 142, 8): return DARK
    u, v = (x - 18) / 220.0, (y - 12) / 130.0
    # Gold corner straps and the lock plate at the top middle.
    if x < 44 or x > 212:
        return GOLD_DARK if (x < 26 or x > 230 or y < 20) else GOLD
    if abs(x - 128) < 24 and y > 92:
        if math.hypot(x - 128, y - 118) < 7 or (abs(x - 128) < 3 and 100 < y < 118): return DARK
        return GOLD if abs(x - 128) < 20 and y > 96 else GOLD_DARK
    return planks(x, v, 3)

def lid(x, y):  # cell 256 x 112, lid 8..248 x 2..104, arched top
    if not (8 <= x <= 248 and 2 <= y): return None
    top = 54 + 48 * math.sqrt(max(0.0, 1 - ((x - 128) / 122.0) ** 2))
    if y > top: return None
    if x < 18 or x > 238 or y < 12 or y > top - 9: return DARK
    if x < 44 or x > 212: return GOLD if y < top - 14 else GOLD_DARK
    if y < 24: return GOLD
    return planks(x, (y - 12) / (top - 12), 2)

def glow(x, y):  # cell 96 x 96
    d = math.hypot(x - 48, y - 48) / 46.0
    if d >= 1: return None
    return (1.0, 1.0, 1.0, (1 - d) ** 2)

def shade(x, y):
    if x < 256 and y < 160: return body(x, y)
    if x >= 256 and y < 112: return lid(x - 256, y)
    if x < 96 and y >= 160: return glow(x, y - 160)
    return None

def sample(x, y):
    acc, n, alpha = [0.0, 0.0, 0.0], 0, 0.0
    for sy in range(SS):
        for sx in range(SS):
            c = shade(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS)
            if c is None: continue
            a = c[3] if len(c) == 4 else 1.0
            for i in range(3): acc[i] += c[i] * a
            alpha += a; n += 1
    if alpha <= 0: return (0, 0, 0, 0)
    return tuple(min(255, round(acc[i] / alpha * 255)) for i in range(3)) + (round(alpha / (SS * SS) * 255),)

write_png(sys.argv[1], W, H, sample)
