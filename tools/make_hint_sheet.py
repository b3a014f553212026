#!/usr/bin/env python3
"""Draws content/Sprites/HintSheet.png: the tutorial hand, a glove's fist (0, 0, 128, 128), its pointing finger
(128, 0, 48, 128) that slides down into the fist as it presses, and the steering arrows (0, 128, 256, 96), white
and gold with a dark outline so they read over wood and sky alike. 3x supersampled.

    python3 tools/make_hint_sheet.py content/Sprites/HintSheet.png
"""
import math, sys

from png_sheet import rounded, write_png

W, H, SS = 256, 256, 3
GLOVE = (0.99, 0.97, 0.94)
SHADE = (0.82, 0.78, 0.74)
LINE = (0.16, 0.1, 0.07)
GOLD = (1.0, 0.8, 0.25)

def outlined(inside, inner, fill):
    if not inside: return None
    return fill if inner else LINE

def fist(x, y):  # cell 128 x 128: palm, three curled knuckles on top, the thumb on the left
    outer = rounded(x, y, 22, 8, 110, 92, 22) or any(math.hypot(x - kx, y - 88) <= 15 for kx in (52, 76, 98)) \
        or rounded(x, y, 6, 30, 40, 74, 16)
    inner = rounded(x, y, 27, 13, 105, 87, 18) or any(math.hypot(x - kx, y - 88) <= 10 for kx in (52, 76, 98)) \
        or rounded(x, y, 11, 35, 35, 69, 11)
    shade = GLOVE if y > 40 else SHADE
    if inner and (abs(x - 64) < 2 or abs(x - 87) < 2) and y > 70: return LINE  # the gaps between the knuckles
    return outlined(outer, inner, shade)

def finger(x, y):  # cell 48 x 128: the index finger, its nail at the top
    outer = rounded(x, y, 6, 0, 42, 124, 18)
    inner = rounded(x, y, 11, 0, 37, 119, 13)
    if inner and rounded(x, y, 16, 92, 32, 112, 7): return (0.93, 0.88, 0.84)
    return outlined(outer, inner, GLOVE)

def arrows(x, y):  # cell 256 x 96: one arrow to the left, one to the right, a gap between them
    d = abs(x - 128)
    if d < 30: return None
    u = 128 - d  # distance from the sheet's edge, both arrows pointing outwards
    head = u < 56 and abs(y - 48) <= (u - 6) * 0.8
    shaft = 46 <= u <= 98 and abs(y - 48) <= 14
    head_in = u < 54 and abs(y - 48) <= (u - 13) * 0.8
    shaft_in = 46 <= u <= 93 and abs(y - 48) <= 9
    return outlined(head or shaft, head_in or shaft_in, GOLD)

def sample(x, y):
    if y < 128:
        if x < 128: return fist(x, y)
        if x < 176: return finger(x - 128, y)
        return None
    if y < 224: return arrows(x, y - 128)
    return None

def pixel(px, py):
    acc = [0.0, 0.0, 0.0, 0.0]
    for i in range(SS):
        for j in range(SS):
            c = sample(px + (i + 0.5) / SS, py + (j + 0.5) / SS)
            if c is None: continue
            acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 1.0
    n = SS * SS
    if acc[3] == 0: return (0, 0, 0, 0)
    return tuple(int(round(255 * acc[k] / acc[3])) for k in range(3)) + (int(round(255 * acc[3] / n)),)

write_png(sys.argv[1] if len(sys.argv) > 1 else "HintSheet.png", W, H, pixel)
