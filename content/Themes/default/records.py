"""Name entry, the ending and the ranking pages. metrics.ini.d/61-records.ini lays them out."""
from kit import effects, svg, theme
from kit.palette import ACCENT, DIFFICULTIES, DIM, GREEN, ICE, INK, LINE, ORANGE, PANEL, PLAYERS, RED, TEXT, mix

NAMES = "ScreenNameEntryTraditional"
COLUMN_WIDTH = 292
COLUMN_XS = (166, 474)

REDIRECTS = {
    "Fonts": {
        "_heading": (f"{NAMES} letters", "HighScoreWheelItem rank",
                     "HighScoreWheelItem name", "HighScoreWheelItem score", "ScreenEnding stats value",
                     *(f"ScreenRanking {name}" for name in ("category", "steps type", "name", "score", "points", "time",
                                                            "steps score", "course list score"))),
        "_large": (f"{NAMES} entry", "ScreenNameEntry letters"),
        "_bold": ("ScreenEnding player name", "ScreenRanking course title", "ScreenRanking song title",
                  "ScreenRanking course list title"),
        "Common normal": ("ScreenNameEntry category", "ScreenEnding stats title"),
    },
    "Sounds": {
        "_music results": (f"{NAMES} music", "ScreenNameEntry music", "ScreenEnding music"),
        "_move": (f"{NAMES} change",),
        "Common invalid": (f"{NAMES} invalid",),
        f"{NAMES} key": ("ScreenNameEntry step",),
    },
    "Graphics": {
        "_large grades": (f"{NAMES} grades",),
        "_difficulty icons": (f"{NAMES} difficulty icons",),
        "ScreenRanking song frame": ("ScreenRanking course frame",),
    },
}


HINT = f"x,320;y,464;zoom,0.5;diffuse,{DIM}"


def bars(title, hint=None, hints=()):
    """The layers that frame a screen which has no menu elements, with a hint or layers of hints at the foot."""
    return (dict(File=theme.shared("_bar top"), OnCommand="x,320;y,23"),
            theme.text_layer(title, f"horizalign,left;x,20;y,22;zoom,0.85;diffuse,{TEXT}"),
            dict(File=theme.shared("_bar bottom"), OnCommand="x,320;y,464"),
            *([theme.text_layer(hint, HINT, "Common normal")] if hint else hints))


def column(out, name, height, y, number, shapes):
    """Draws a player's panel, and gives the layer that shows it when they are playing."""
    outline = mix(PLAYERS[number - 1], LINE, 0.55)
    out.graphic(f"Graphics/{name} p{number}", COLUMN_WIDTH, height, svg.panel(0, 0, COLUMN_WIDTH, height, stroke=outline) + shapes)
    return dict(File=theme.shared(f"{name} p{number}"), Condition=f"IsHumanPlayer({number})",
                OnCommand=f"x,{COLUMN_XS[number - 1]};y,{y}")


def aside(out, name, height, title, lines):
    """Draws a note, and gives the layers that show it on a side where nobody is playing."""
    top = height / 2 - 12 * len(lines)
    out.graphic(f"Graphics/{name} aside", COLUMN_WIDTH, height,
                svg.panel(0, 0, COLUMN_WIDTH, height, opacity=0.45) + svg.text(146, top - 24, title, 22, svg.NEON)
                + "".join(svg.label(146, top + 18 + 24 * i, words, 14, DIM) for i, words in enumerate(lines)))
    return [dict(File=theme.shared(f"{name} aside"), Condition=f"not IsHumanPlayer({number})", OnCommand=f"x,{x};y,248")
            for number, x in enumerate(COLUMN_XS, 1)]


def build_name_entry(out):
    theme.header(out, NAMES, "ENTER YOUR NAME")
    out.sound(f"Sounds/{NAMES} key.wav", effects.chime("E5 A5", step=0.03, ring=0.2))

    drum = svg.rect(10, 196, 272, 182, svg.down(INK + "C0", INK + "30", INK + "C0"), 6)
    # A song's banner covers this one.
    banner = svg.rect(12, 129, 176, 54, svg.diagonal(PANEL, LINE)) + svg.text(100, 156, "TORVELL 2", 18, DIM)
    panels = [column(out, f"{NAMES} column", 388, 248, number, svg.line([(10, 116), (282, 116)], LINE) + banner + drum)
              for number in (1, 2)]
    panels += aside(out, NAMES, 388, "MAKE YOUR MARK", ("A record carries a name", "of up to four letters.",
                                                        "The arrow takes one back;", "the tick finishes."))
    out.animation(f"BGAnimations/{NAMES} background", theme.STAGE, *panels)

    for number, colour in enumerate(PLAYERS, 1):
        out.graphic(f"Graphics/{NAMES} name frame p{number}", 200, 54, svg.panel(0, 0, 200, 54, 8, INK, LINE))
        out.graphic(f"Graphics/{NAMES} cursor p{number}", 36, 36, svg.panel(1, 1, 34, 34, 7, colour, colour, 2, opacity=0.14))
        out.graphic(f"Graphics/{NAMES} banner frame p{number}", 180, 58,
                    svg.rect(1.5, 1.5, 177, 55, "none", 4, stroke=LINE, stroke_width=3))
        out.graphic(f"Graphics/{NAMES} OutOfRankingP{number}", 260, 60,
                    svg.text(130, 18, "NO RECORD THIS TIME", 19, DIM) + svg.label(130, 46, "These are the scores to beat", 13, DIM))


def build_dancing_name_entry(out):
    lanes = [theme.quad_layer(x - 136, 46, x + 136, 448, f"diffuse,{INK}A0", Condition=f"IsHumanPlayer({number}) and not PlayerUsingBothSides()")
             for number, x in enumerate((160, 480), 1)]
    out.animation("BGAnimations/ScreenNameEntry background", theme.STAGE, *lanes,
                  *bars("DANCE YOUR NAME", "Step as a letter meets an arrow · Enter finishes"))


def build_ending(out):
    rules = svg.rect(16, 52, 260, 2, svg.NEON) + "".join(svg.line([(16, y), (276, y)], LINE) for y in range(96, 300, 38))
    layers = aside(out, "ScreenEnding", 376, "SEE YOU AGAIN", ("Bring a friend next time:", "two can dance side by side."))
    for number, (colour, x) in enumerate(zip(PLAYERS, COLUMN_XS), 1):
        human, has_profile = f"IsHumanPlayer({number})", f"IsPlayerUsingProfile({number})"
        advice = (svg.rect(16, 52, 260, 2, svg.NEON) + svg.star(146, 140, 34, ACCENT) + svg.text(146, 206, "WELL DANCED", 24, TEXT)
                  + "".join(svg.label(146, 248 + 22 * i, words, 14, DIM) for i, words in enumerate(
                      ("A profile keeps your progress", "from one game to the next.", "Make one under Options."))))
        layers += [column(out, "ScreenEnding statistics", 376, 248, number, rules) | dict(Condition=has_profile),
                   column(out, "ScreenEnding guest", 376, 248, number, advice) | dict(Condition=f"{human} and not {has_profile}")]
        out.graphic(f"Graphics/ScreenEnding remove card P{number}", 260, 28,
                    svg.panel(0, 0, 260, 28, 13.5, mix(colour, INK, 0.8), colour)
                    + svg.label(130, 14, "Using a memory card? Take it with you", 12.5, colour))
    out.animation("BGAnimations/ScreenEnding background", theme.STAGE, *layers, *bars("YOUR PROGRESS", "Enter continues"),
                  LengthSeconds=10)


def build_ranking(out):
    out.animation("BGAnimations/ScreenRanking background", theme.STAGE, *bars("RECORDS", hints=theme.invitations("Press Start to play", "Insert a coin to play", HINT, "Common normal")),
                  LengthSeconds=10)

    pages = dict(Category=svg.label(300, 66, "The best whole games, by how hard their songs were", 14, DIM),
                 Course="",
                 AllSteps=svg.text(12, 26, "SONGS", 18, TEXT, "start"),
                 AllCourses=svg.text(12, 26, "COURSES", 18, TEXT, "start"))
    for page, shapes in pages.items():
        out.graphic(f"Graphics/ScreenRanking PageType {page}", 600, 380, shapes)

    # A bullet is its place's whole row, so that a place nobody holds leaves no empty box.
    out.sheet("Graphics/ScreenRanking bullets", 480, 48,
              [svg.panel(0, 0, 480, 48) + svg.circle(32, 24, 15, mix(colour, INK, 0.8), stroke=colour, stroke_width=2)
               + svg.text(32, 24, place, 18, colour, spacing=0)
               for place, colour in enumerate((ACCENT, ICE, ORANGE, DIM, DIM), 1)])
    out.graphic("Graphics/ScreenRanking song frame", 600, 48, svg.panel(0, 0, 600, 48))

    for kind, colours in (("difficulty", DIFFICULTIES), ("CourseDifficulty", dict(Easy=GREEN, Regular=ACCENT, Difficult=RED))):
        for name, colour in colours.items():
            out.graphic(f"Graphics/ScreenRanking {kind} {name}", 78, 16, svg.text(39, 8, name.upper(), 12, colour))


def build(out):
    for folder, targets in REDIRECTS.items():
        for target, names in targets.items():
            for name in names:
                out.redirect(f"{folder}/{name}", target)
    build_name_entry(out)
    build_dancing_name_entry(out)
    build_ending(out)
    build_ranking(out)
