#!/usr/bin/env python3
"""Writes eraser.cur: the 32 x 32 monochrome eraser cursor (resource 12059), hot spot (12, 12).

The picture is an eraser block seen at a slant: a white body with a black outline, its lower
left end (the rubbing edge) around the hot spot. Run it again after changing the drawing."""
import struct
import sys

W = H = 32
HOT = (12, 12)

# 0 transparent, 1 black, 2 white.
img = [[0] * W for _ in range(H)]


def put(x, y, v):
    if 0 <= x < W and 0 <= y < H:
        img[y][x] = v


# Body: a parallelogram slanting up to the right, filled white.
def inside(x, y):
    # rows 6..17, left edge moves right by one every row going up
    if not (6 <= y <= 17):
        return False
    shift = 17 - y
    return 8 + shift <= x <= 24 + shift // 2


for y in range(H):
    for x in range(W):
        if inside(x, y):
            put(x, y, 2)
# Outline: any body pixel with a neighbour outside the body.
for y in range(H):
    for x in range(W):
        if inside(x, y) and not all(inside(x + dx, y + dy)
                                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            put(x, y, 1)
# The sleeve: a black band across the body.
for y in range(6, 18):
    for x in range(W):
        if inside(x, y) and 16 + (17 - y) // 2 <= x <= 17 + (17 - y) // 2:
            put(x, y, 1)
# Hot spot mark: the rubbing corner.
put(HOT[0], HOT[1], 1)


def rows_bottom_up(bit_of):
    out = b""
    for y in reversed(range(H)):
        row = 0
        for x in range(W):
            row = (row << 1) | bit_of(img[y][x])
        out += struct.pack(">I", row)
    return out


xor = rows_bottom_up(lambda v: 1 if v == 2 else 0)   # 1 = white where drawn
andm = rows_bottom_up(lambda v: 1 if v == 0 else 0)  # 1 = transparent
header = struct.pack("<IiiHHIIiiII", 40, W, H * 2, 1, 1, 0, len(xor) + len(andm), 0, 0, 2, 0)
palette = struct.pack("<II", 0x000000, 0xFFFFFF)
image = header + palette + xor + andm
icondir = struct.pack("<HHH", 0, 2, 1)
entry = struct.pack("<BBBBHHII", W, H, 2, 0, HOT[0], HOT[1], len(image), 6 + 16)
path = sys.argv[1] if len(sys.argv) > 1 else "eraser.cur"
with open(path, "wb") as f:
    f.write(icondir + entry + image)
