"""The selection screens that our own flow leaves out. metrics.ini.d/45-alternatives.ini says where each one fits."""
from kit import effects, svg, theme
from kit.palette import ACCENT, DIM, INK, LINE, P1, PANEL, PLAYERS, RAISED, TEXT, mix

MODES = ("Regular", "Battle", "Rave", "Nonstop", "Oni", "Endless")
STYLES = ("Single", "Versus", "Double", "Couple", "Solo")
# The size of a banner as ScreenSelectMusic shows it.
BANNER_WIDTH, BANNER_HEIGHT = 284, 86


def chevron(x, y, direction, colour, size=8):
    return svg.place(x, y, svg.line([(-size, size / 2), (0, -size / 2), (size, size / 2)], colour, 3),
                     degrees=svg.DEGREES[direction])


def caption(x, y, words, anchor="start"):
    return svg.text(x, y, words, 12, DIM, anchor)


def figure(x, y, colour, scale):
    """Head and shoulders, 60 across."""
    return svg.place(x, y, svg.circle(0, -15, 15, colour)
                     + svg.element("path", d="M-28 30 Q-28 4 0 4 Q28 4 28 30 Z", fill=colour), scale)


def carousel_highlight(out, name, width, height, radius):
    """A lit outline for a picture of this size, with an arrow at each side."""
    outline = svg.rect(30, 10, width, height, "none", radius, stroke=P1, stroke_width=2.5)
    arrows = "".join(svg.circle(x, height / 2 + 10, 12, INK, stroke=P1, stroke_width=1.5)
                     + chevron(x, height / 2 + 10, direction, P1, 5.5)
                     for x, direction in ((14, "left"), (width + 46, "right")))
    out.graphic(name, width + 60, height + 20, svg.blur(outline, 3) + outline + arrows)


def carousel_band(out, name, height):
    """Lighter than the stage, so that the dimmed pictures on it keep their outlines."""
    edge = svg.across(LINE + "00", LINE, LINE + "00")
    out.graphic(name, 640, height, svg.rect(0, 0, 640, height, svg.across(RAISED, mix(LINE, DIM, 0.25), RAISED), opacity=0.8)
                + svg.rect(0, 0, 640, 1, edge) + svg.rect(0, height - 1, 640, 1, edge))


def build_player(out):
    screen = "ScreenEz2SelectPlayer"
    theme.header(out, screen, "JOIN IN")
    out.redirect("Sounds/ScreenSelectPlayer music", "_music menu")
    out.sheet(f"Graphics/{screen} join frame", 284, 340,
              [svg.panel(0, 0, 284, 340, 12, stroke=mix(LINE, colour, 0.6), stroke_width=1.5) + svg.glow(142, 140, 136, colour, 0.3)
               + svg.text(142, 40, f"PLAYER {number}", 30, svg.down(TEXT, colour))
               + figure(142, 140, svg.down(colour, mix(colour, INK, 0.5)), 1.9)
               + svg.label(142, 318, f"On a keyboard: {key}", 12, DIM)
               for number, (colour, key) in enumerate(zip(PLAYERS, ("Enter", "the keypad's Enter")), 1)])
    waiting = [svg.panel(1, 1, 218, 46, 23, INK, colour, 2) + svg.text(110, 24, "PRESS START", 22, colour) for colour in PLAYERS]
    joined = [svg.panel(1, 1, 218, 46, 23, colour, colour, opacity=1) + svg.text(110, 24, "READY", 24, INK) for colour in PLAYERS]
    out.sheet(f"Graphics/{screen} join message", 220, 48, waiting + joined, 2)


def build_mode(out):
    screen = "ScreenSelectMode"
    theme.header(out, screen, "SELECT MODE")
    for source, names in (("ScreenSelectPlayMode", MODES), ("ScreenSelectStyle5th", STYLES)):
        for name in names:
            out.redirect(f"Graphics/{screen} {name}", f"{source} Preview Part1 Choice{name}")
    carousel_band(out, f"Graphics/{screen} list frame", 314)
    carousel_highlight(out, f"Graphics/{screen} list highlight", 292, 296, 8)
    out.graphic("Graphics/select mode guide", 420, 44, svg.panel(0, 0, 420, 44, 10)
                + svg.text(210, 14, "YOUR DANCER", 13, ACCENT)
                + svg.label(210, 31, "Up and Down pick one. AUTO leaves it to the game.", 12))
    for name, words in (("nochar", "AUTO"), ("chariconmissing", "DANCER")):
        out.graphic(f"Graphics/{screen} {name}", 96, 96,
                    svg.panel(0, 0, 96, 96, 14, stroke_width=2) + figure(48, 36, DIM, 0.75) + svg.text(48, 77, words, 18))
    out.redirect(f"Sounds/{screen} modechange", "_move")
    out.redirect(f"Sounds/{screen} menustart", "Common start")
    out.sound(f"Sounds/{screen} modeconfirm.wav", effects.chime("A4 E5", step=0.05, ring=0.2, peak=0.2))


def build_character(out):
    screen = "ScreenSelectCharacter"
    theme.header(out, screen, "SELECT DANCER")
    out.redirect(f"Sounds/{screen} change", "_move")
    titles = zip(("PLAYER 1", "PLAYER 2", "COMPUTER", "COMPUTER"), PLAYERS * 2)
    out.sheet(f"Graphics/{screen} title", 168, 28,
              [svg.panel(1, 1, 166, 26, 13, mix(colour, INK, 0.8), colour) + svg.text(84, 14, words, 17, colour)
               for words, colour in titles], 2)

    # Around the card and the selected icon; the figure shows until a card covers it. It is white, to be tinted, and
    # mirrored for player 2.
    outlines = (svg.rect(40, 4, 166, 238, "none", 10, stroke=TEXT, stroke_width=2.5)
                + svg.rect(250, 104, 38, 38, "none", 6, stroke=TEXT, stroke_width=2.5))
    out.graphic(f"Graphics/{screen} card arrows", 294, 246,
                outlines + figure(123, 123, TEXT + "40", 1.6) + chevron(20, 123, "left", TEXT, 11) + chevron(227, 123, "right", TEXT, 11))

    levels = "".join(caption(10, 34 + 22 * level, f"LV {level + 1}") for level in range(3))
    out.sheet(f"Graphics/{screen} attack frame", 240, 94,
              [svg.panel(0, 0, 240, 94) + svg.text(10, 13, "ATTACKS", 12, colour, "start") + levels for colour in PLAYERS])
    out.graphic(f"Graphics/{screen} explanation", 600, 16, svg.label(300, 8, "Your dancer takes the stage behind the arrows.", 12, DIM))


def build_group(out):
    screen = "ScreenSelectGroup"
    theme.header(out, screen, "SELECT GROUP")
    out.redirect(f"Sounds/{screen} change", "_move")
    out.redirect(f"Graphics/{screen} frame", "ScreenSelectMusic banner frame")
    out.graphic(f"Graphics/{screen} explanation", 288, 110,
                svg.panel(0, 0, 288, 110) + caption(60, 84, "SONGS", "middle") + svg.rect(120, 16, 1, 78, LINE)
                + "".join(svg.label(136, 36 + 19 * row, words, 13, TEXT, "start")
                          for row, words in enumerate(("Play from one group,", "or keep all the music", "within reach."))))
    out.graphic(f"Graphics/{screen} contents", 600, 164,
                svg.panel(0, 0, 600, 164) + svg.text(14, 15, "IN THIS GROUP", 12, ACCENT, "start") + svg.rect(14, 28, 572, 1, LINE))
    out.graphic("Graphics/GroupList bar", 272, 28, svg.panel(0, 0, 272, 28, 8, svg.across(RAISED, PANEL)))
    for name, font in {"GroupList label": "_heading", "MusicList titles": "Common normal", f"{screen} num songs": "_large"}.items():
        out.redirect("Fonts/" + name, font)


def build_music(out):
    screen = "ScreenEz2SelectMusic"
    theme.header(out, screen, "SELECT MUSIC")
    carousel_band(out, f"Graphics/{screen} list frame", 118)
    carousel_highlight(out, f"Graphics/{screen} list highlight", BANNER_WIDTH, BANNER_HEIGHT, 8)
    # What it covers is cut from a banner: the corners.
    out.graphic("Graphics/ScreenSelectMusic banner mask", BANNER_WIDTH, BANNER_HEIGHT,
                svg.rect(-4, -4, BANNER_WIDTH + 8, BANNER_HEIGHT + 8, "none", 11, stroke=TEXT, stroke_width=7))
    out.graphic(f"Graphics/{screen} infoframe", 420, 92, svg.panel(0, 0, 420, 92, 10))
    # The level is centred on it, and the stars stand to its right.
    empty_stars = "".join(svg.star(364 + 24 * i, 28.5, 8.5, LINE) for i in range(10))
    out.graphic(f"Graphics/{screen} difficulty frame", 604, 56,
                svg.panel(184, 0, 420, 56, 10) + caption(200, 28, "CHART") + empty_stars)
    out.graphic(f"Graphics/{screen} guide", 420, 44, svg.panel(0, 0, 420, 44, 10)
                + "".join(svg.text(70 + 140 * i, 14, words, 12, ACCENT) + svg.label(70 + 140 * i, 31, code, 12)
                          for i, (words, code) in enumerate((("EASIER", "Up, Up"), ("HARDER", "Down, Down"),
                                                             ("NEXT GROUP", "Up + Down")))))
    for option in ("speed", "mirror", "shuffle", "hidden", "vanish"):
        out.graphic(f"Graphics/{screen} {option}icon", 78, 22,
                    svg.panel(0, 0, 78, 22, 11, mix(ACCENT, INK, 0.8), ACCENT) + svg.text(39, 11, option.upper(), 12, ACCENT))

    for name, direction in (("nexticon", "right"), ("previcon", "left")):
        out.graphic(f"Graphics/ModeSwitcher {name}", 24, 24, chevron(12, 12, direction, ACCENT))
    for name, font in {f"{screen} difficulty": "_heading", f"{screen} GroupName": "_bold", "ModeSwitcher stylenames": "_heading"}.items():
        out.redirect("Fonts/" + name, font)
    for name, sound in dict(options="ScreenSelectMusic options", change="_move", cycle="_move", buttonpress="_silent").items():
        out.redirect(f"Sounds/{screen} {name}", sound)


def build(out):
    build_player(out)
    build_mode(out)
    build_character(out)
    build_group(out)
    build_music(out)
