#!/usr/bin/env python3
"""Writes the control panel's artwork: toolbar.bmp (ten 16x15 images in a strip, 8 bits,
light grey background) and the two eraser icons used by the eraser menu (22x22, 32 bits).
and the About box's logo (logo.bmp, 205x80, 8 bits, lettering on white).
Run from this folder: python3 make_art.py"""
import math
import struct

PALETTE = {
    '.': (192, 192, 192), 'k': (0, 0, 0), 'b': (0, 64, 224), 'B': (0, 0, 128),
    'y': (255, 240, 0), 'Y': (200, 160, 0), 'r': (224, 0, 0), 'g': (0, 176, 0),
    'w': (255, 255, 255), 'p': (240, 150, 170), 'G': (110, 110, 110),
}

IMAGES = [
    [  # pen
        "..............kk", ".............kbk", "............kbBk", "...........kbBk.",
        "..........kbBk..", ".........kbBk...", "........kbBk....", ".......kbBk.....",
        "......kbBk......", ".....kwwk.......", "....kwwk........", "....kwk.........",
        "...kkk..........", "...k............", "................"],
    [  # highlighter
        ".............kkk", "............kyyk", "...........kyyYk", "..........kyyYk.",
        ".........kyyYk..", "........kyyYk...", ".......kyyYk....", "......kkkkk.....",
        ".....kYYYk......", "....kYYYk.......", "....kYYk........", "...yyyy.........",
        "..yyyy..........", "................", "................"],
    [  # eraser
        "................", "........kkkkk...", ".......kpppppk..", "......kpppppkk..",
        ".....kpppppkpk..", "....kpppppkppk..", "...kwwwwwkppk...", "..kwwwwwkppk....",
        "..kwwwwwkpk.....", "..kwwwwwkk......", "..kkkkkkk.......", "................",
        "...kkkkkkkkkk...", "................", "................"],
    [  # three lines
        "................", "................", "..kkkkkkkkkkkk..", "................",
        "................", "..kkkkkkkkkkkk..", "..kkkkkkkkkkkk..", "................",
        "................", "..kkkkkkkkkkkk..", "..kkkkkkkkkkkk..", "..kkkkkkkkkkkk..",
        "................", "................", "................"],
    ["................"] + [".rrrr.gggg.bbbb."] * 13 + ["................"],  # colour bars
    [  # head in profile
        "................", ".....kkkkk......", "....kGGGGGk.....", "...kGGGGGGGk....",
        "..kGGGGGGGGk....", "..kGwGGGGGGGk...", ".kGGGGGGGGGGk...", "kGGGGGGGGGGGk...",
        ".kkGGGGGGGGk....", "..kGGGGGGGk.....", "..kGGGkGGk......", "...kkk.kGGk.....",
        ".......kGGGk....", "......kGGGGGk...", "......kkkkkkk..."],
    [  # move arrows over a letter T
        ".......b........", "......bbb.......", ".......b........", "..kkkkkkkkkkk...",
        "..kkkkkbkkkkk...", "..k...kbk...k...", ".b....kbk....b..", "bbbbbbbbbbbbbbb.",
        ".b....kbk....b..", "......kbk.......", "......kbk.......", "......kbk.......",
        ".....kkbkk......", "......bbb.......", ".......b........"],
    [  # question mark
        "................", ".....bbbbb......", "....bbbbbbb.....", "...bbb...bbb....",
        "...bb.....bb....", "..........bb....", ".........bbb....", "........bbb.....",
        ".......bbb......", "......bbb.......", "......bb........", "................",
        "......bb........", "......bb........", "................"],
    [  # red cross
        "................", "..rr........rr..", "..rrr......rrr..", "...rrr....rrr...",
        "....rrr..rrr....", ".....rrrrrr.....", "......rrrr......", "......rrrr......",
        ".....rrrrrr.....", "....rrr..rrr....", "...rrr....rrr...", "..rrr......rrr..",
        "..rr........rr..", "................", "................"],
    [  # move arrows over a page
        "..kkkkkkkkk.....", "..kwwwwwwwkk....", "..kwwwwbwwkwk...", "..kwwwbbbwkkkk..",
        "..kwwwwbwwwwwk..", "..kwbwwbwwbwwk..", "..kbbbbbbbbbwk..", "..kwbwwbwwbwwk..",
        "..kwwwwbwwwwwk..", "..kwwwbbbwwwwk..", "..kwwwwbwwwwwk..", "..kwwwwwwwwwwk..",
        "..kwwwwwwwwwwk..", "..kkkkkkkkkkkk..", "................"],
]


def write_bmp8(path, width, height, index, colors):
    """Palettised, so the toolbar maps the light grey background to the button face colour."""
    stride = (width + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):  # bottom-up
        row = bytes(index(x, y) for x in range(width))
        rows.append(row + b'\0' * (stride - width))
    data = b''.join(rows)
    table = b''.join(bytes((b, g, r, 0)) for (r, g, b) in colors)
    table += b'\0' * (4 * 256 - len(table))
    offset = 14 + 40 + len(table)
    header = struct.pack('<2sIHHI', b'BM', offset + len(data), 0, 0, offset)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, len(data), 2835, 2835, 256, 0)
    with open(path, 'wb') as f:
        f.write(header + info + table + data)


def toolbar():
    for img in IMAGES:
        assert len(img) == 15 and all(len(r) == 16 for r in img), img
    keys = list(PALETTE)
    write_bmp8('toolbar.bmp', 16 * len(IMAGES), 15,
               lambda x, y: keys.index(IMAGES[x // 16][y][x % 16]), [PALETTE[k] for k in keys])


def write_icon(path, size, opaque):
    """opaque(x, y) -> (r, g, b) or None for transparent."""
    xor = bytearray()
    mask_stride = ((size + 31) // 32) * 4
    andmask = bytearray()
    for y in range(size - 1, -1, -1):
        bits = bytearray(mask_stride)
        for x in range(size):
            c = opaque(x, y)
            if c is None:
                xor += bytes((0, 0, 0, 0))
                bits[x // 8] |= 0x80 >> (x % 8)
            else:
                xor += bytes((c[2], c[1], c[0], 255))
        andmask += bits
    info = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, len(xor) + len(andmask),
                       0, 0, 0, 0)
    image = info + bytes(xor) + bytes(andmask)
    header = struct.pack('<HHH', 0, 1, 1)
    entry = struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, 'wb') as f:
        f.write(header + entry + image)


def rect_icon(x, y):
    # A dashed selection rectangle with a small eraser block in its corner.
    on_edge = (x in (2, 19) and 3 <= y <= 18) or (y in (3, 18) and 2 <= x <= 19)
    if on_edge:
        return (0, 0, 0) if ((x + y) // 2) % 2 == 0 else (255, 255, 255)
    if 12 <= x <= 18 and 13 <= y <= 17:
        return (0, 0, 0) if x in (12, 18) or y in (13, 17) else (240, 150, 170)
    return None


def lasso_icon(x, y):
    # A loop of rope with its tail hanging to the lower left.
    dx, dy = (x - 12) / 8.0, (y - 8) / 5.5
    d = math.hypot(dx, dy)
    if abs(d - 1.0) < 0.16:
        return (120, 70, 20)
    tail = [(6, 12), (5, 13), (5, 14), (4, 15), (4, 16), (3, 17), (3, 18), (4, 19), (5, 20)]
    if (x, y) in tail or (x - 1, y) in tail:
        return (120, 70, 20)
    return None


FONT = {  # 5x7 capitals of the logo
    'S': ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    'C': ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    'R': ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    'I': ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    'V': ["10001", "10001", "10001", "10001", "01010", "01010", "00100"],
    'L': ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    'E': ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    'T': ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
}
LOGO_INK = (24, 48, 160)
LOGO_SHADE = (150, 170, 230)


def logo():
    """The product name in 4-pixel blocks with a light shadow, on white (index 0)."""
    word, scale, left, top = "SCRIVLET", 4, 6, 12
    ink = set()
    for n, ch in enumerate(word):
        for row, bits in enumerate(FONT[ch]):
            for col, bit in enumerate(bits):
                if bit == '1':
                    for dy in range(scale):
                        for dx in range(scale):
                            ink.add((left + (n * 6 + col) * scale + dx, top + row * scale + dy))

    def index(x, y):
        if (x, y) in ink:
            return 1
        if (x - 2, y - 2) in ink:
            return 2
        if 50 <= y <= 52 and 6 <= x <= 198:  # a rule under the name
            return 1
        return 0
    write_bmp8('logo.bmp', 205, 80, index, [(255, 255, 255), LOGO_INK, LOGO_SHADE])


if __name__ == '__main__':
    toolbar()
    logo()
    write_icon('erase_rect.ico', 22, rect_icon)
    write_icon('erase_lasso.ico', 22, lasso_icon)
