#!/usr/bin/env python3
"""Draws the demo's check window bitmaps: full-screen backgrounds (8-bit run-length encoded
Windows bitmaps, so they stay small) for FullScr, and small 24-bit icons for ChkIcon.

Usage: make_chkwnd_bitmaps.py BRANCH_FOLDER
"""
import os
import struct
import sys

W, H = 1024, 768


def rle8(width, height, palette, pixel):
    """An 8-bit RLE bitmap; pixel(x, y) gives the palette index, y from the top."""
    data = bytearray()
    for y in range(height - 1, -1, -1):
        x = 0
        while x < width:
            value = pixel(x, y)
            run = 1
            while x + run < width and run < 255 and pixel(x + run, y) == value:
                run += 1
            data += bytes((run, value))
            x += run
        data += b"\x00\x00"
    data += b"\x00\x01"
    pal = b"".join(bytes((b, g, r, 0)) for (r, g, b) in palette) + b"\x00" * (4 * (256 - len(palette)))
    offset = 14 + 40 + len(pal)
    header = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 1, len(data), 2835, 2835, 256, 0)
    return header + info + pal + bytes(data)


def rgb24(width, height, pixel):
    row = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            line += bytes((b, g, r))
        line += b"\x00" * (row - len(line))
        data += line
    header = b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def inside(x, y, box):
    x0, y0, x1, y1 = box
    return x0 <= x < x1 and y0 <= y < y1


def dining_room(x, y):
    # 0 floor, 1 plank line, 2 wall, 3 bar counter, 4 window, 5 carpet, 6 door
    if y < 24 or x < 24 or x >= W - 24 or y >= H - 24:
        if inside(x, y, (440, H - 24, 584, H)):
            return 6
        if y < 24 and (120 <= x < 320 or 700 <= x < 900):
            return 4
        return 2
    if inside(x, y, (760, 60, 980, 140)):
        return 3
    if inside(x, y, (80, 520, 420, 720)):
        return 5
    return 1 if (y % 48 == 0 or (x + (y // 48) * 96) % 192 == 0) else 0


def terrace(x, y):
    # 0 tiles, 1 joint, 2 hedge, 3 parasol shade, 4 path
    if y < 40 or x < 40 or x >= W - 40:
        return 2
    if inside(x, y, (472, 40, 552, H)):
        return 4
    for cx, cy in ((250, 250), (250, 560), (780, 250), (780, 560)):
        if (x - cx) ** 2 + (y - cy) ** 2 < 110 ** 2:
            return 3
    return 1 if (x % 64 == 0 or y % 64 == 0) else 0


def welcome(x, y):
    # a plain screen logo: a band and a frame
    if inside(x, y, (0, 300, W, 468)):
        return 1
    if x < 16 or y < 16 or x >= W - 16 or y >= H - 16:
        return 2
    return 0


def icon(kind):
    def plant(x, y):
        if (x - 32) ** 2 + (y - 26) ** 2 < 22 ** 2:
            return (40, 140, 50) if (x + y) % 7 else (30, 110, 40)
        if inside(x, y, (20, 44, 44, 62)):
            return (170, 90, 40)
        return (255, 255, 255)

    def wine(x, y):
        if (x - 32) ** 2 + (y - 20) ** 2 < 14 ** 2 and y > 14:
            return (140, 20, 50)
        if inside(x, y, (30, 20, 34, 52)) or inside(x, y, (20, 52, 44, 56)):
            return (120, 120, 140)
        return (255, 255, 255)

    def door(x, y):
        if inside(x, y, (14, 4, 50, 62)):
            return (250, 200, 60) if inside(x, y, (40, 30, 44, 34)) else (130, 80, 40)
        return (255, 255, 255)

    return {"plant": plant, "wine": wine, "door": door}[kind]


def main():
    branch = sys.argv[1]
    full = os.path.join(branch, "FullScr")
    icons = os.path.join(branch, "ChkIcon")
    os.makedirs(full, exist_ok=True)
    os.makedirs(icons, exist_ok=True)
    backgrounds = {
        "Dining_room.bmp": ([(214, 170, 120), (180, 136, 90), (90, 70, 60), (120, 40, 40), (170, 210, 240),
                             (150, 60, 60), (200, 200, 200)], dining_room),
        "Terrace.bmp": ([(230, 220, 200), (200, 190, 170), (60, 120, 60), (250, 240, 170), (190, 180, 160)], terrace),
        "Welcome.bmp": ([(255, 255, 255), (30, 60, 120), (30, 60, 120)], welcome),
    }
    for name, (palette, pixel) in backgrounds.items():
        with open(os.path.join(full, name), "wb") as out:
            out.write(rle8(W, H, palette, pixel))
    for kind in ("plant", "wine", "door"):
        with open(os.path.join(icons, kind.capitalize() + ".bmp"), "wb") as out:
            out.write(rgb24(64, 64, icon(kind)))


if __name__ == "__main__":
    main()
