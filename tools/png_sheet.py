"""Writes an RGBA PNG from a function of the pixel (x, y with y up), for the content scripts in tools/."""
import math, struct, zlib

def rounded(x, y, x0, y0, x1, y1, r):
    """Inside the box (x0, y0)-(x1, y1) with corners rounded to radius r."""
    cx = min(max(x, x0 + r), x1 - r); cy = min(max(y, y0 + r), y1 - r)
    return (x0 <= x <= x1 and y0 <= y <= y1) and math.hypot(x - cx, y - cy) <= r

def write_png(path, width, height, pixel):
    rows = []
    for py in range(height):
        y = height - 1 - py  # PNG rows run top-down; draw with y up
        row = bytearray([0])
        for x in range(width):
            row += bytes(pixel(x, y))
        rows.append(bytes(row))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
    open(path, "wb").write(png)
