"""Ways to damage a file. Each takes the dice and the bytes, and gives new bytes."""
import re
import struct
import zlib

NUMBER = re.compile(rb"-?\d+(?:\.\d+)?")
WORD = re.compile(rb"[A-Za-z][\w.]*")
ODD_NUMBERS = b"""0 -0 1 -1 2 7 -7 0.5 0.0001 1e-9 1e-40 127 255 256 1000 65535 65536 100000 -100000 10000000 2147483647
    -2147483648 4294967295 99999999999999999999 1e30 -1e30 1e39 nan inf -inf 0x10 .""".split()
ODD_TEXTS = [b"", b"\0", b"\n", b"\xff\xfe", b"\xe3\x81", b"%s%n", b"..", b"../", b"//", b"A" * 3000,
             *(bytes([mark]) for mark in b"#:;,=[]<>/\\\"&*. ")]
ODD_INTEGERS = [0, 1, 2, 3, 4, 8, 16, 24, 32, 0x7F, 0x80, 0xFF, 0x100, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x7FFFFFFF,
                0x80000000, 0xFFFFFFFE, 0xFFFFFFFF]


def place(dice, data):
    """Headers stand at the ends of a file, so the ends get more than their share."""
    near = dice.randrange(min(len(data), 100) + 1)
    return dice.choice([near, near, len(data) - near, dice.randrange(len(data) + 1), dice.randrange(len(data) + 1)])


def replace_match(dice, data, pattern, replacements):
    if not (matches := list(pattern.finditer(data))):
        return data
    match = dice.choice(matches)
    return data[:match.start()] + dice.choice(replacements) + data[match.end():]


def change_number(dice, data):
    return replace_match(dice, data, NUMBER, ODD_NUMBERS)


def change_word(dice, data):
    return replace_match(dice, data, WORD, dice.choice([WORD.findall(data), ODD_TEXTS]))


def insert_text(dice, data):
    at = dice.randrange(len(data) + 1)
    return data[:at] + dice.choice(ODD_TEXTS) + data[at:]


def move_line(dice, data):
    lines = data.split(b"\n")
    line = lines.pop(dice.randrange(len(lines)))
    at = dice.randrange(len(lines) + 1)
    return b"\n".join(lines[:at] + [line] * dice.choice([0, 1, 2, 20]) + lines[at:])


def change_byte(dice, data):
    at = place(dice, data)
    return data[:at] + dice.randbytes(1) + data[at + 1:]


def change_integer(dice, data):
    at, size = place(dice, data), dice.choice([1, 2, 4])
    value = dice.choice(ODD_INTEGERS) % 256 ** size
    return data[:at] + value.to_bytes(size, dice.choice(["little", "big"])) + data[at + size:]


def repeat_or_drop(dice, data):
    at, size = place(dice, data), dice.randrange(1, 40)
    return data[:at] + data[at:at + size] * dice.choice([0, 0, 2, 50]) + data[at + size:]


def truncate(dice, data):
    return data[:place(dice, data)]


TEXT = {change_number: 12, change_word: 4, insert_text: 2, move_line: 3, change_byte: 1, repeat_or_drop: 1,
        truncate: 0.3}
BINARY = {change_byte: 6, change_integer: 8, repeat_or_drop: 1, truncate: 0.5}


def repair_png_checksums(data):
    """Otherwise the library would refuse nearly every case before the game sees it."""
    data, at = bytearray(data), 8
    while at + 12 <= len(data) and (end := at + 8 + struct.unpack_from(">I", data, at)[0]) + 4 <= len(data):
        struct.pack_into(">I", data, end, zlib.crc32(data[at + 4:end]))
        at = end + 4
    return bytes(data)


def mutate(dice, data, ways):
    for way in dice.choices(list(ways), list(ways.values()), k=dice.choice([1, 1, 2, 3, 5, 8])):
        data = way(dice, data)
    return repair_png_checksums(data) if data.startswith(b"\x89PNG") else data
