#!/usr/bin/env python3
"""Draws content/Sprites/GraphSheet.png: the score chart's white line, point (disc) and arrow head (a triangle
pointing up), three 32x32 cells, 4x supersampled. Images tint them."""
import sys

from png_sheet import write_png

CELL, SS = 32, 4

def line(x, y):
    return True

def point(x, y):
    return (x - 16) ** 2 + (y - 16) ** 2 <= 14.5 ** 2

def arrow(x, y):
    # apex at the top centre, base along the bottom
    if y < 2 or y > 30: return False
    half = (30 - y) / 28 * 14
    return abs(x - 16) <= half

def sample(fn, x, y):
    hits = sum(1 for sy in range(SS) for sx in range(SS) if fn(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS))
    return (255, 255, 255, round(hits / (SS * SS) * 255))

cells = [line, point, arrow]
write_png(sys.argv[1], CELL * len(cells), CELL, lambda x, y: sample(cells[x // CELL], x % CELL, y))
