#!/usr/bin/env python3
"""Writes the demo's check window layouts (demo/Layouts/Eastgate_79N.pan) from Eastgate's table
file, so that converting them gives the branch's image files and keeps its tables.

Usage: make_chkwnd_layouts.py TABLE_FILE OUTPUT_FOLDER
"""
import os
import sys

ICONS = "Data/ECR_Def/Eastgate/ChkIcon/"
# Position in the Background list's bitmaps: 0 Aempty.bmp, 1 Dining_room.bmp, 2 Terrace.bmp, 3 Welcome.bmp.
BACKGROUND = {796: 3, 797: 1, 798: 1, 799: 2}
# Placed bitmaps: (X1, Y1, X2, Y2, position in the Place Bitmap list, name); 0 Door, 1 Plant, 2 Wine.
BITMAPS = {
    796: [(448, 320, 576, 448, 2, "Wine.bmp")],
    797: [(880, 40, 944, 104, 2, "Wine.bmp"), (940, 40, 1004, 104, 2, "Wine.bmp")],
    798: [(40, 640, 104, 704, 1, "Plant.bmp"), (920, 640, 984, 704, 1, "Plant.bmp"), (480, 700, 544, 764, 0, "Door.bmp")],
    799: [(40, 340, 104, 404, 1, "Plant.bmp"), (920, 340, 984, 404, 1, "Plant.bmp")],
}
FIRST_RECORD = {797: 80, 798: 0, 799: 160}
TERRACE = [(150, 150, 350, 350, 31), (150, 460, 350, 660, 32), (680, 150, 880, 350, 33), (680, 460, 880, 660, 34)]


def numbers(values):
    return " ".join("%04d" % v for v in values)


def records(table_file):
    with open(table_file, "rb") as f:
        lines = f.read().split(b"\r\n")[3:]
    return [bytes.fromhex(line[8:8 + 124].decode()) for line in lines if len(line) >= 132]


def group(record):
    word = lambda at: record[at] | record[at + 1] << 8
    code, x1, y1, x2, y2, shape = word(0), word(2), word(4), word(6), word(8), record[10]
    table = code == 93
    kind = (5 if shape == 1 else 4) if table else (3 if shape == 1 else 2)
    back = 15132390 if table else record[11] | record[12] << 8 | record[13] << 16
    text = 0 if table else record[14] | record[15] << 8 | record[16] << 16
    number = int(record[17:20].hex())
    desc = record[21:41].decode("latin-1").strip()
    second = record[42:62].decode("latin-1").strip()
    return [numbers([x1, x2, y1, y2, 0, kind, code, back, text, number]), " ", desc + " ", second + " "]


def main():
    table = records(sys.argv[1])
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for image in (796, 797, 798, 799):
        lines = ["BG:%d" % BACKGROUND[image]]
        for x1, y1, x2, y2, entry, name in BITMAPS[image]:
            lines += [numbers([x1, x2, y1, y2, entry, 1, 0, 0, 0, 0]), ICONS + name + " ", " ", " "]
        if image in FIRST_RECORD:
            for record in table[FIRST_RECORD[image]:FIRST_RECORD[image] + 80]:
                if record[10] == 0:
                    break
                lines += group(record)
        if image == 799:
            for x1, y1, x2, y2, number in TERRACE:
                lines += [numbers([x1, x2, y1, y2, 0, 4, 93, 15132390, 0, number]), " ", "TERRACE %d " % (number - 30), " "]
        with open(os.path.join(out, "Eastgate_%d.pan" % image), "w", newline="") as f:
            f.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    main()
