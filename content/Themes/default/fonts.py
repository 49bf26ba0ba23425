"""The theme's fonts. All are white, to be tinted, and vertically centred on their capitals.

    Common normal   Inter, 24 units        running text; 0.5 is the smallest zoom that can be read
    _bold           Inter Bold, 24         song titles and names
    _heading        Play Bold, 24          headings and numbers (also called Common title)
    _large          Play Bold, 48          large headings and numbers; ASCII only
    _figures        Play Bold, 16          numbers that the game shows at zoom 1; ASCII only
    _label          Inter Bold, 16         names that the game shows at zoom 1
    Common default  what every font falls back on: more Latin letters, kana, symbols and buttons
"""
from dataclasses import dataclass

from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

from kit import svg
from kit.output import SCALE

INTER = "/usr/share/fonts/opentype/inter/Inter-Medium.otf"
INTER_BOLD = "/usr/share/fonts/opentype/inter/Inter-Bold.otf"
PLAY = "/usr/share/fonts/truetype/play/Play-Bold.ttf"
MPLUS = "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf"

COLUMNS = 16
PAGE_SETTINGS = dict(AdvanceExtraPixels=0, DrawExtraPixelsLeft=1, DrawExtraPixelsRight=2, TextureHints="32bpp mipmaps")

ASCII = "".join(map(chr, range(128)))
WESTERN = bytes(range(256)).decode("cp1252", "replace").replace("\ufffd", "\0")
EASTERN = "".join(map(chr, range(0x100, 0x180)))
KANA = "".join(map(chr, range(0x3000, 0x3100)))
SYMBOLS = "Ω♡★☆←↑→↓♪♭♯♥●○◆◇▲▼■□×÷∞≠≤≥−✓！？～＊"


@dataclass
class Face:
    path: str
    size: int
    cell: int = 32
    tracking: float = 0

    @property
    def baseline(self):
        return self.cell * 3 // 4


def lettered_page(out, font, page, face, characters):
    """Draws a page, and gives the keys of its section."""
    typeface = ImageFont.truetype(face.path, face.size * SCALE)
    known = TTFont(face.path).getBestCmap()
    rows = -(-len(characters) // COLUMNS)
    coverage = Image.new("L", (COLUMNS * face.cell * SCALE, rows * face.cell * SCALE))
    cap_height = round(-typeface.getbbox("H", anchor="ls")[1] / SCALE)
    keys = dict(Baseline=face.baseline, Top=face.baseline - cap_height, LineSpacing=round(face.size * 1.25))

    for frame, character in enumerate(characters):
        if ord(character) not in known or character < " ":
            continue
        # Digits share one width, so that a running number stands still.
        natural = max(map(typeface.getlength, "0123456789" if character.isdecimal() else character)) / SCALE
        width = min(round(natural + face.tracking), face.cell)
        # The game cuts an even margin from each side of the frame.
        middle = (face.cell - width) // 2 + width / 2
        glyph = Image.new("L", (face.cell * SCALE, face.cell * SCALE))
        ImageDraw.Draw(glyph).text((middle * SCALE, face.baseline * SCALE), character, 255, typeface, anchor="ms")
        coverage.paste(glyph, (frame % COLUMNS * glyph.width, frame // COLUMNS * glyph.height))
        keys[f"MAP U+{ord(character):04X}"] = frame
        keys[frame] = width

    picture = Image.new("RGBA", coverage.size, "white")
    picture.putalpha(coverage)
    size = f"{COLUMNS * face.cell}x{rows * face.cell}"
    picture.save(out.path(f"Fonts/{font} [{page}] (32bpp) {COLUMNS}x{rows} (res {size}).png"))
    return keys


def drawn_glyphs():
    """{character: (width, shape around the middle of the capitals)}, for what no typeface of ours has."""
    white = "#FFFFFF"

    def outline(points):
        return svg.line(points, white, 2)

    def note(x, flags=""):
        return svg.circle(x, 6, 3.6, white) + outline([(x + 2.7, 6), (x + 2.7, -9)]) + flags

    pad = {direction: svg.place(0, 0, svg.polygon(svg.ARROW, white), 0.42, degrees)
           for direction, degrees in svg.DEGREES.items()}
    menu = {direction: svg.place(0, 0, svg.polygon([(0, -8), (9, 7), (-9, 7)], white), 1, degrees)
            for direction, degrees in svg.DEGREES.items()}
    order = ("up", "down", "left", "right")
    beamed = note(-6) + note(5) + svg.line([(-3, -8), (7.5, -8)], white, 3)
    box = svg.rect(-6, -8, 12, 16, "none", 2, stroke=white, stroke_width=1.6)

    return ({chr(0xE000 + i): (26, pad[direction]) for i, direction in enumerate(order)}
            | {chr(0xE004 + i): (22, menu[direction]) for i, direction in enumerate(order)}
            | {"\ue008": (26, svg.circle(0, 0, 10, "none", stroke=white, stroke_width=2) + svg.circle(0, 0, 6, white)),
               "\ue009": (24, svg.line([(-8, 0), (-2, 7), (9, -7)], white, 3.5)),
               "\ue00a": (24, svg.line([(-8, -4), (0, 5), (8, -4)], white, 3.5)),
               "∀": (18, outline([(-7, -8), (0, 8), (7, -8)]) + outline([(-4, -2), (4, -2)])),
               "♩": (14, note(0)),
               "♪": (18, note(-3, outline([(0, -9), (6, -4), (5, 0)]))),
               "♫": (22, beamed),
               "♬": (22, beamed + outline([(-3, -3), (7.5, -3)])),
               "♭": (14, outline([(-4, -10), (-4, 8), (4, 2), (3, -2), (-4, 0)])),
               "♮": (14, outline([(-3, -10), (-3, 5), (3, 3)]) + outline([(3, 10), (3, -5), (-3, -3)])),
               "♯": (16, "".join(outline([(x, -9), (x, 9)]) + outline([(-6, x + 1), (6, x - 1)]) for x in (-3, 3))),
               "\ufffd": (16, box),
               "\uf8ff": (16, box)})


def drawn_page(out, font, page, cell=32, baseline=24, middle=15.5):
    glyphs = drawn_glyphs()
    rows = -(-len(glyphs) // COLUMNS)
    keys = dict(Baseline=baseline, Top=7, LineSpacing=30)
    shapes = ""
    for frame, (character, (width, shape)) in enumerate(glyphs.items()):
        shapes += svg.place((frame % COLUMNS + 0.5) * cell, frame // COLUMNS * cell + middle, shape)
        keys[f"MAP U+{ord(character):04X}"] = frame
        keys[frame] = width
    out.picture(f"Fonts/{font} [{page}] (32bpp) {COLUMNS}x{rows} (res {COLUMNS * cell}x{rows * cell}).png",
                COLUMNS * cell, rows * cell, shapes, SCALE)
    return keys


def lettered_font(out, font, face, characters=WESTERN):
    out.ini(f"Fonts/{font}.ini", dict(common=PAGE_SETTINGS, main=lettered_page(out, font, "main", face, characters)))


def build(out):
    lettered_font(out, "Common normal", Face(INTER, 24))
    lettered_font(out, "_bold", Face(INTER_BOLD, 24))
    lettered_font(out, "_heading", Face(PLAY, 24, tracking=1))
    lettered_font(out, "_large", Face(PLAY, 48, cell=64, tracking=2), ASCII)
    lettered_font(out, "_figures", Face(PLAY, 16, cell=24), ASCII)
    lettered_font(out, "_label", Face(INTER_BOLD, 16, cell=24), WESTERN + EASTERN)
    out.redirect("Fonts/Common title", "_heading")
    out.redirect("Fonts/_missing", "Common normal")
    out.redirect("Numbers/_missing", "_digits")
    out.sheet("Numbers/_digits", 16, 24, [svg.text(8, 12, sign, 20, spacing=0) for sign in "0123456789%. :x"], 5)

    # Where two pages have a character, the one whose name sorts last is used.
    default = "Common default"
    out.ini(f"Fonts/{default}.ini", dict(
        common=PAGE_SETTINGS,
        eastern=lettered_page(out, default, "eastern", Face(INTER, 24), EASTERN + SYMBOLS),
        kana=lettered_page(out, default, "kana", Face(MPLUS, 22), KANA),
        signs=lettered_page(out, default, "signs", Face(MPLUS, 22), SYMBOLS),
        symbols=drawn_page(out, default, "symbols")))
