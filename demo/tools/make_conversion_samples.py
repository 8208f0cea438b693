#!/usr/bin/python3
"""Writes the demo installation's sample files for the conversion screens: receipt logos (1 bit
per pixel, the sizes of each model's print-logo kinds), touch-key button pictures for both
button files (24 bits per pixel), short WAV sounds, and the logo definition files that the logo
conversion library reads from the installation's Env folder (each is the header of the ECR data
file to write: 191 bytes for the MZ4150's lower-case layout, 168 for the others).

The output depends only on this script: the same call always writes the same bytes.

Usage: make_conversion_samples.py DEMO_FOLDER
"""

import math
import os
import struct
import sys

# A small block font: 5 x 7 dots per letter.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "0": ["01110", "10011", "10101", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00110", "01000", "10000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    " ": ["00000"] * 7,
}


def text_dots(text, scale):
    """The dots of a text: a set of (x, y), with its width and height."""
    dots = set()
    x = 0
    for ch in text:
        glyph = FONT[ch]
        for gy, row in enumerate(glyph):
            for gx, bit in enumerate(row):
                if bit == "1":
                    for sy in range(scale):
                        for sx in range(scale):
                            dots.add((x + gx * scale + sx, gy * scale + sy))
        x += 6 * scale
    return dots, x - scale, 7 * scale


def bmp1(width, height, black):
    stride = (width + 31) // 32 * 4
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray(stride)
        for x in range(width):
            if not black(x, y):
                row[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
    pixels = b"".join(rows)
    header = b"BM" + struct.pack("<IHHI", 62 + len(pixels), 0, 0, 62)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 1, 0, len(pixels), 2835, 2835, 2, 0)
    return header + info + bytes([0, 0, 0, 0, 255, 255, 255, 0]) + pixels


def bmp24(width, height, colour):
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray(stride)
        for x in range(width):
            r, g, b = colour(x, y)
            row[x * 3:x * 3 + 3] = bytes([b, g, r])
        rows.append(bytes(row))
    pixels = b"".join(rows)
    header = b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def logo(width, height, lines):
    """A receipt logo: a rounded frame and centred lines of text."""
    dots = set()
    scale = max(1, (height - 16) // (len(lines) * 9))
    top = (height - len(lines) * 9 * scale + 2 * scale) // 2
    for n, line in enumerate(lines):
        line_dots, w, _ = text_dots(line, scale)
        left = (width - w) // 2
        dots |= {(left + x, top + n * 9 * scale + y) for x, y in line_dots}

    def black(x, y):
        edge = x < 3 or y < 3 or x >= width - 3 or y >= height - 3
        corner = min(x, width - 1 - x) + min(y, height - 1 - y) < 6
        return (edge and not corner) or (x, y) in dots

    return bmp1(width, height, black)


def key(width, height, label, base):
    """A touch-key button: a shaded face in the key's colour with its label in white."""
    scale = max(1, min((width - 8) // (6 * len(label)), (height - 8) // 8))
    dots, w, h = text_dots(label, scale)
    left, top = (width - w) // 2, (height - h) // 2

    def colour(x, y):
        if (x - left, y - top) in dots:
            return (255, 255, 255)
        if x < 2 or y < 2 or x >= width - 2 or y >= height - 2:
            return (40, 40, 40)
        shade = 1.15 - 0.35 * y / height
        return tuple(min(255, int(c * shade)) for c in base)

    return bmp24(width, height, colour)


def wav(tones, rate=8000):
    """A mono 16-bit sound of (frequency, seconds) parts with short fades."""
    samples = bytearray()
    for freq, seconds in tones:
        count = int(rate * seconds)
        for i in range(count):
            fade = min(1.0, i / 200, (count - i) / 200)
            value = int(12000 * fade * math.sin(2 * math.pi * freq * i / rate)) if freq else 0
            samples += struct.pack("<h", value)
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * 2, 2, 16)
    return (b"RIFF" + struct.pack("<I", 36 + len(samples)) + b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt +
            b"data" + struct.pack("<I", len(samples)) + bytes(samples))


def definition(file_no, lower):
    """The header blocks of an ECR data file with no records."""
    e = bytearray(191 if lower else 168)
    e[0:8] = (b"n:P0%03d:" % file_no)[:8]
    e[8:11] = b"\r\n\x1a"
    e[124:127] = b"POn"
    h = 128
    e[h:h + 3] = b"h$$" if lower else b"H  "
    e[h + 13] = 2
    i = h + (32 if lower else 16)
    e[i] = ord("i" if lower else "I")
    e[i + 2] = 10 if lower else 9
    e[i + 3:i + 5] = struct.pack(">H", file_no)
    e[i + 6] = e[i + 7] = 1
    if lower:
        e[i + 10:i + 12] = struct.pack(">H", 30)
    else:
        e[i + 10] = 30
    f = i + (13 if lower else 12)
    e[f] = ord("f" if lower else "F")
    e[f + 1:f + 3] = struct.pack(">H", file_no)
    e[f + 3] = e[f + 5] = 1
    e[f + (13 if lower else 9)] = 1
    return bytes(e)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "wb") as out:
        out.write(data)
    os.replace(path + ".tmp", path)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    demo = sys.argv[1]
    shops = os.path.join(demo, "Data", "ECR_Def")
    east, mill = os.path.join(shops, "Eastgate"), os.path.join(shops, "Millbrook")

    write(os.path.join(east, "PrtLogo", "ORLAK_TOP.BMP"), logo(432, 104, ["ORLAK FOODS", "EASTGATE"]))
    write(os.path.join(east, "PrtLogo", "THANKYOU.BMP"), logo(432, 104, ["THANK YOU"]))
    write(os.path.join(east, "PrtLogo", "SLIP.BMP"), logo(360, 104, ["ORLAK", "SLIP"]))
    write(os.path.join(mill, "PrtLogo", "ORLAK_TOP.BMP"), logo(360, 80, ["ORLAK FOODS", "MILLBROOK"]))

    large = [("BREAD", (200, 140, 60)), ("MILK", (60, 120, 200)), ("FRUIT", (60, 160, 60)),
             ("MEAT", (180, 50, 50)), ("FISH", (40, 150, 170)), ("CHEESE", (210, 180, 40))]
    for n, (label, colour) in enumerate(large, 1):
        write(os.path.join(east, "TchKey", "K%02d_%s.BMP" % (n, label)), key(160, 120, label, colour))
    small = [("1", (90, 90, 90)), ("2", (90, 90, 90)), ("3", (90, 90, 90)), ("0", (90, 90, 90)),
             ("CLR", (200, 120, 30)), ("TOTAL", (40, 140, 60))]
    for n, (label, colour) in enumerate(small, 1):
        write(os.path.join(east, "TchKey", "S%02d_%s.BMP" % (n, label)), key(72, 58, label, colour))

    write(os.path.join(east, "ECRSound", "BEEP.WAV"), wav([(880, 0.25)]))
    write(os.path.join(east, "ECRSound", "CHIME.WAV"), wav([(660, 0.2), (0, 0.05), (880, 0.35)]))
    write(os.path.join(east, "ECRSound", "ERROR.WAV"), wav([(220, 0.15), (0, 0.08), (220, 0.15), (0, 0.08), (220, 0.3)]))

    env = os.path.join(demo, "Env")
    for name, file_no in (("LG4150TP.DEF", 47), ("LG4150BT.DEF", 48), ("LG4150SL.DEF", 49)):
        write(os.path.join(env, name), definition(file_no, True))
    for name, file_no in (("LG3900TP.DEF", 47), ("LG3900BT.DEF", 48)):
        write(os.path.join(env, name), definition(file_no, False))


if __name__ == "__main__":
    main()
