#!/usr/bin/python3
"""Writes a branch's PLU file ("FILE004P.TXT") with many records, for trying the program editor
and the transfers on a file of a real shop's size without keeping megabytes in the repository.

The record layout is taken from the branch's model profile: the fields of the file's section
(F01N, F01L, ... up to the first missing F%02dN), their classes from FIELD_INF, their masks and,
for bit fields, the labelled bits. Every record line therefore has exactly the widths the editor
expects. When the program folder already holds the file, its three header lines (C, H and F) and
its record-number width are kept, as the suite's own writers keep them; otherwise a new header
is written.

The output depends only on the profile, the old file's header and the options: the same call
always writes the same bytes. The file is written beside its final name and renamed over it, so
an interrupted run leaves the old file as it was.

Usage: make_plu_file.py PROFILE PROGRAM_FOLDER [--records N] [--file-no N] [--header 32|36]
"""

import argparse
import os
import sys
import tempfile

CRLF = b"\r\n"

# Class numbers as the editor stores them; the first list that names an identifier wins.
CLASS_NUMERIC, CLASS_QTY, CLASS_CHAR, CLASS_PRICE, CLASS_BIT, CLASS_PLUCODE = range(6)
CLASS_LISTS = (("BITFIELDS", CLASS_BIT), ("PLUCODEFIELDS", CLASS_PLUCODE),
               ("PRICEFIELDS", CLASS_PRICE), ("CHARFIELDS", CLASS_CHAR), ("QTYFIELDS", CLASS_QTY))

DEPARTMENTS = 20
GROUPS = 10


class ProfileError(Exception):
    pass


def atoi(text):
    """The leading integer of a text, 0 when there is none (as the C library reads it)."""
    text = text.lstrip(" \t")
    sign, i = 1, 0
    if text[:1] in ("+", "-"):
        sign, i = (-1 if text[0] == "-" else 1), 1
    start = i
    while i < len(text) and text[i].isdigit():
        i += 1
    return sign * int(text[start:i]) if i > start else 0


def read_ini(path):
    """Sections and keys of an INI file, names compared without regard to case; the first
    section and the first key of a name win, as the suite's INI readers answer."""
    with open(path, "rb") as f:
        raw = f.read()
    sections = {}
    current = None
    for line in raw.decode("latin-1").replace("\r\n", "\n").split("\n"):
        text = line.strip(" \t\r")
        if not text or text.startswith(";"):
            continue
        if text.startswith("["):
            end = text.find("]")
            name = (text[1:end] if end > 0 else text[1:]).strip().upper()
            current = sections.setdefault(name, {})
            continue
        if current is None or "=" not in text:
            continue
        key, value = text.split("=", 1)
        key, value = key.strip().upper(), value.strip(" \t")
        if len(value) >= 2 and value[0] == value[-1] and value[0] in "\"'":
            value = value[1:-1]
        current.setdefault(key, value)
    return sections


def class_of(ident, sections):
    inf = sections.get("FIELD_INF", {})
    for key, cls in CLASS_LISTS:
        if ident in [atoi(item) for item in inf.get(key, "").split(",") if item.strip()]:
            return cls
    return CLASS_NUMERIC


def labelled_bits(section, sections, width):
    """For each digit number 1..width, the sum of the bits that carry a label."""
    marks = sections.get(section, {}).get("BITS_DIGITS", "")
    bits = {}
    for mark in marks.split(","):
        digit = atoi(mark.strip()[1:])
        if 1 <= digit <= width:
            total = 0
            for value in (1, 2, 4, 8):
                if sections[section].get("D%d.%d" % (digit, value), ""):
                    total |= value
            bits[digit] = total
    return bits


def read_fields(sections, file_no):
    name = "FILE%04d" % file_no
    section = sections.get(name)
    if section is None:
        raise ProfileError("the profile has no section %s" % name)
    titles = sections.get("FIELD_TITLES", {})
    fields = []
    n = 1
    while section.get("F%02dN" % n, ""):
        items = section["F%02dN" % n].split(",")
        ident = atoi(items[0])
        length = atoi(section.get("F%02dL" % n, ""))
        if length <= 0:
            raise ProfileError("%s F%02dL is not a positive length" % (name, n))
        cls = class_of(ident, sections)
        width = length if cls == CLASS_CHAR else 2 * length
        mask = section.get("F%02dM" % n, "")
        mask = ("F" * (width - len(mask)) + mask) if len(mask) < width else mask[:width]
        field = {
            "no": n, "id": ident, "class": cls, "width": width, "mask": mask.upper(),
            "title": titles.get(items[0].strip().upper(), ""),
            "view": any(item.strip().upper().startswith("P") for item in items[1:]),
        }
        if cls == CLASS_BIT:
            field["bits"] = labelled_bits("%s_BITFIELD%02d" % (name, ident), sections, width)
        fields.append(field)
        n += 1
    if not fields:
        raise ProfileError("%s has no fields" % name)
    return fields


def mix(*values):
    """A small deterministic hash of integers: the same inputs give the same number on every
    machine and every Python."""
    h = 0x811C9DC5
    for v in values:
        h = ((h ^ (v & 0xFFFFFFFF)) * 0x01000193) & 0xFFFFFFFF
        h ^= h >> 13
    h = (h * 0x2C1B3C6D) & 0xFFFFFFFF
    return h ^ (h >> 12)


# Salts that keep the hashes of different choices apart.
SALT_PRICE, SALT_STOCK, SALT_DEPT, SALT_GROUP, SALT_TAX, SALT_BIT = range(1, 7)


PRODUCTS = ("APPLES", "PEARS", "BANANAS", "ORANGES", "GRAPES", "LEMONS", "CARROTS", "ONIONS",
            "POTATOES", "TOMATOES", "LETTUCE", "MUSHROOMS", "BREAD", "ROLLS", "BAGUETTE",
            "CROISSANT", "MILK", "CREAM", "BUTTER", "YOGURT", "CHEDDAR", "BRIE", "EGGS", "HAM",
            "BACON", "SAUSAGES", "CHICKEN", "BEEF MINCE", "SALMON", "TUNA", "RICE", "PASTA",
            "FLOUR", "SUGAR", "TEA", "COFFEE", "COCOA", "JAM", "HONEY", "CEREAL", "OATS",
            "BISCUITS", "CRISPS", "CHOCOLATE", "WATER", "COLA", "LEMONADE", "ORANGE JUICE",
            "APPLE JUICE", "SOUP", "BEANS", "PEAS", "SWEETCORN", "OLIVE OIL", "VINEGAR",
            "KETCHUP", "MUSTARD", "SOAP", "SHAMPOO", "TISSUES")
VARIANTS = ("", "ORGANIC", "VALUE", "FINEST", "FRESH", "FROZEN", "SMOKED", "LIGHT", "WHOLE",
            "SLICED", "MIXED", "FAMILY", "MINI", "ITALIAN", "SPICY", "CLASSIC", "LOCAL")
SIZES = ("", "100G", "250G", "500G", "1KG", "2KG", "330ML", "500ML", "1L", "2L", "6PK", "12PK",
         "EACH", "PACK", "BOX", "JAR", "TIN", "BAG", "LARGE", "SMALL")


def description(index, width):
    combos = len(PRODUCTS) * len(VARIANTS) * len(SIZES)
    k = (index * 7919 + 13) % combos
    product = PRODUCTS[k % len(PRODUCTS)]
    variant = VARIANTS[(k // len(PRODUCTS)) % len(VARIANTS)]
    size = SIZES[(k // (len(PRODUCTS) * len(VARIANTS))) % len(SIZES)]
    # Drop the size, then the variant, before cutting a name that does not fit.
    for parts in ((variant, product, size), (variant, product), (product,)):
        text = " ".join(part for part in parts if part)
        if len(text) <= width:
            break
    return text[:width].ljust(width)


def ean13(number):
    """An in-store EAN-13 code: prefix 20, ten digits of the item number, check digit."""
    body = "20%010d" % number
    total = sum(int(d) * (3 if i % 2 else 1) for i, d in enumerate(body))
    return body + str((10 - total % 10) % 10)


def decimal(value, width):
    text = "%d" % value
    return text[-width:].rjust(width, "0")


def apply_mask(text, mask):
    """Keeps only the bits the mask allows, digit by digit, as the editor's merge leaves them."""
    out = []
    for ch, m in zip(text, mask):
        if ch in "0123456789ABCDEFabcdef" and m in "0123456789ABCDEF":
            out.append("%X" % (int(ch, 16) & int(m, 16)))
        else:
            out.append(ch)
    return "".join(out)


def bit_value(field, index):
    width = field["width"]
    digits = ["0"] * width
    taxable = "TAX" in field["title"].upper()
    for digit, allowed in field["bits"].items():
        value = 0
        slots = [v for v in (1, 2, 4, 8) if allowed & v]
        if taxable and digit == 1 and slots:
            # Every item belongs to one tax table; most to the first.
            h = mix(SALT_TAX, index) % 10
            value = slots[0] if h < 7 else slots[min(len(slots) - 1, 1 + h % 3)]
        else:
            for v in slots:
                if mix(SALT_BIT, field["id"], digit, v, index) % 16 == 0:
                    value |= v
        digits[width - digit] = "%X" % value
    return "".join(digits)


def field_value(field, index, plu_codes_seen):
    """The text of one field of record index (from 0), exactly field width characters."""
    width, cls, title = field["width"], field["class"], field["title"].upper()
    if cls == CLASS_CHAR:
        return description(index, width)
    if cls == CLASS_PLUCODE:
        first = plu_codes_seen == 0
        code = ean13(100000 + index) if first else ""
        return apply_mask(code[-width:].rjust(width, "0"), field["mask"])
    if cls == CLASS_PRICE:
        return decimal(29 + mix(SALT_PRICE, index) % 400 * 5, width)
    if cls == CLASS_BIT:
        return apply_mask(bit_value(field, index), field["mask"])
    if not field["view"]:
        value = 0      # totals the ECR keeps; a new file starts them at nothing
    elif cls == CLASS_QTY:
        value = mix(SALT_STOCK, index) % 500
    elif "DEPARTMENT" in title:
        value = 1 + mix(SALT_DEPT, index) % DEPARTMENTS
    elif "GROUP" in title:
        value = 1 + mix(SALT_GROUP, index) % GROUPS
    else:
        value = 0
    return apply_mask(decimal(value, width), field["mask"])


def header_lines(old_path, file_no, header_code):
    """The three header lines and the record-number width: kept from the old file when it has
    them, new otherwise."""
    try:
        with open(old_path, "rb") as f:
            head = f.read(4096)
    except OSError:
        head = b""
    lines = head.split(CRLF)
    if (len(lines) >= 4 and lines[0].startswith(b'"C"') and lines[1][:3] in (b'"H"', b'"h"')
            and lines[2][:3] in (b'"F"', b'"f"')):
        digits = 0
        while digits < len(lines[3]) and lines[3][digits:digits + 1].isdigit():
            digits += 1
        if digits in (4, 5, 6):
            return lines[0] + CRLF + lines[1] + CRLF + lines[2] + CRLF, digits
    # A fixed date keeps the output the same from run to run.
    date, time = "260314", "0930"
    if header_code == 36:
        h = '"h","36","01","0000","%s","%s","0001","01","02","9999"' % (date, time)
        f = '"f","FILE%03d","P","P","0001"' % file_no
        digits = 6
    else:
        h = '"H","32","01","0000","%s","%s","0001","00","02"' % (date, time)
        f = '"F","FILE%03d","P","P","0001"' % file_no
        digits = 5
    c = '"C","n:P%04d:"' % file_no
    return (c + "\r\n" + h + "\r\n" + f + "\r\n").encode("ascii"), digits


def make_file(profile, folder, records, file_no, header_code):
    sections = read_ini(profile)
    fields = read_fields(sections, file_no)
    if not os.path.isdir(folder):
        raise ProfileError("no program folder %s" % folder)
    if records < 1 or records >= 10 ** 6:
        raise ProfileError("the record count must lie between 1 and 999999")
    target = os.path.join(folder, "FILE%03dP.TXT" % file_no)
    header, digits = header_lines(target, file_no, header_code)
    if records >= 10 ** digits:
        raise ProfileError("%d records do not fit %d-digit record numbers" % (records, digits))

    fd, temp = tempfile.mkstemp(prefix=".plu", dir=folder)
    try:
        with os.fdopen(fd, "wb") as out:
            out.write(header)
            for index in range(records):
                parts = ["%0*d" % (digits, index + 1)]
                plu_codes = 0
                for field in fields:
                    text = field_value(field, index, plu_codes)
                    if field["class"] == CLASS_PLUCODE:
                        plu_codes += 1
                    assert len(text) == field["width"], (field, text)
                    parts.append('"%s"' % text)
                out.write(",".join(parts).encode("latin-1") + CRLF)
        os.chmod(temp, 0o644)
        os.replace(temp, target)
    except BaseException:
        os.unlink(temp)
        raise
    return target


def main(argv):
    parser = argparse.ArgumentParser(description="Write a branch's PLU file from its profile.")
    parser.add_argument("profile", help="the branch's model profile (for example MZ4150.ini)")
    parser.add_argument("program_folder", help="the branch's program folder")
    parser.add_argument("--records", type=int, default=20000)
    parser.add_argument("--file-no", type=int, default=4)
    parser.add_argument("--header", type=int, choices=(32, 36), default=32,
                        help="header form when the folder has no such file yet")
    args = parser.parse_args(argv)
    try:
        path = make_file(args.profile, args.program_folder, args.records, args.file_no, args.header)
    except (ProfileError, OSError) as error:
        print("make_plu_file: %s" % error, file=sys.stderr)
        return 1
    print("%s: %d records" % (path, args.records))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
