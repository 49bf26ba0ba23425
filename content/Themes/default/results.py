"""The results of a stage, a course and a game. metrics.ini.d/60-results.ini lays them out."""
from kit import effects, svg, theme
from kit.palette import ACCENT, DIM, GREEN, ICE, INK, JUDGMENTS, LINE, ORANGE, P1, P2, PLAYERS, RED, TEXT, mix

SCREEN = "ScreenEvaluation"
CARD_WIDTH, CARD_HEIGHT, CARD_Y = 192, 308, 286
CARD_XS = (112, 528)
TABLE_WIDTH = 208
BANNER_WIDTH, BANNER_HEIGHT = 208, 66

STAGES = ({str(number): f"STAGE {number}" for number in range(1, 10)}
          | dict(final="FINAL STAGE", extra1="EXTRA STAGE", extra2="ENCORE", event="EVENT", demo="DEMO",
                 nonstop="NONSTOP", oni="ONI", endless="ENDLESS"))
JUDGE_LINES = [*JUDGMENTS.items(), ("OK", TEXT), ("Max combo", TEXT), ("Error, ms", DIM)]
RADAR_AXES = ("Stream", "Voltage", "Air", "Freeze", "Chaos")
AWARDS = dict(FullComboGreats="FULL COMBO", SingleDigitGreats="UNDER TEN GREATS", OneGreat="JUST ONE GREAT",
              FullComboPerfects="PERFECT COMBO", SingleDigitPerfects="UNDER TEN PERFECTS", OnePerfect="JUST ONE PERFECT",
              FullComboMarvelouses="ALL MARVELOUS", Greats80Percent="80% GREATS", Greats90Percent="90% GREATS",
              Greats100Percent="ALL GREATS")
# Twice as many as the lists hold unless the operator lengthens them.
PLACES = dict(Machine=20, Personal=6)

FONTS = {"PlayerName": "_bold", "judge": "_heading", "stats": "_heading", "score": "_heading", "totalscore": "_heading",
         "time": "_heading", "stage": "_heading", "Percent text": "_large", "Percent remainder": "_large"}


def graphic(out, name, width, height, shapes):
    out.graphic(f"Graphics/{SCREEN} {name}", width, height, shapes)


def redirect(out, name, target):
    out.redirect(f"Graphics/{SCREEN} {name}", target)


def pill(out, name, words, colour):
    graphic(out, name, 172, 18, svg.panel(0, 0, 172, 18, 8.5, mix(colour, INK, 0.8), colour) + svg.text(86, 9, words, 11.5, colour))


def build_background(out):
    rules = "".join(svg.line([(10, y), (TABLE_WIDTH - 10, y)], LINE) for y in range(32, 216, 26))
    graphic(out, "table", TABLE_WIDTH, CARD_HEIGHT, svg.panel(0, 0, TABLE_WIDTH, CARD_HEIGHT) + rules)

    layers = [dict(File=theme.shared(f"{SCREEN} table"), OnCommand=f"x,320;y,{CARD_Y}")]
    for number, (colour, x) in enumerate(zip(PLAYERS, CARD_XS), 1):
        graphic(out, f"card p{number}", CARD_WIDTH, CARD_HEIGHT,
                svg.panel(0, 0, CARD_WIDTH, CARD_HEIGHT, stroke=mix(colour, LINE, 0.55)) + svg.glow(96, 62, 60, colour, 0.1))
        place = f"x,{x};y,{CARD_Y}"
        # A side where nobody played is left bare.
        layers.append(dict(File=theme.shared(f"{SCREEN} card p{number}"), Player=number, OnCommand=place))
    out.animation(f"BGAnimations/{SCREEN} background", theme.STAGE, *layers)
    out.redirect(f"BGAnimations/{SCREEN} overlay", "_nothing")


def build_top(out):
    theme.header(out, SCREEN, "RESULTS")
    theme.header(out, SCREEN + "Summary", "YOUR GAME")
    for stage, words in STAGES.items():
        graphic(out, f"stage {stage}", 130, 22, svg.text(129, 11, words, 17, ACCENT, "end"))
    graphic(out, "banner frame", BANNER_WIDTH + 4, BANNER_HEIGHT + 4,
            svg.rect(1.5, 1.5, BANNER_WIDTH + 1, BANNER_HEIGHT + 1, "none", 4, stroke=LINE, stroke_width=3))
    redirect(out, "difficulty icons", "_difficulty icons")
    pill(out, "disqualified", "NOT RANKED", RED)

    for number, words in enumerate(("EXTRA STAGE!", "ONE MORE: ENCORE!"), 1):
        graphic(out, f"try extra{number}", BANNER_WIDTH + 4, BANNER_HEIGHT + 4,
                svg.panel(0, 0, BANNER_WIDTH + 4, BANNER_HEIGHT + 4, 5, INK, ACCENT, 2, opacity=0.94)
                + svg.label(106, 22, "You have earned", 13, DIM) + svg.text(106, 44, words, 18, svg.across(ORANGE, ACCENT)))
        out.sound(f"Sounds/{SCREEN} try extra{number}.wav", effects.chime("A4 C5 E5 A5 C6 E6 A6", step=0.08, ring=0.6))


def build_table(out):
    out.sheet(f"Graphics/{SCREEN} judge labels", 100, 20,
              [svg.text(50, 10, words.upper(), 13, colour) for words, colour in JUDGE_LINES])
    for line in ("Jumps", "Holds", "Mines", "Hands"):
        graphic(out, f"label {line}", 60, 16, svg.label(30, 8, line, 12, DIM))
    # Each player's card has room for these, but they are one label for both.
    for line in ("score", "totalscore", "time"):
        redirect(out, f"{line} label", "_blank")


def build_card(out, number, colour):
    player = f"p{number}"
    for frame in ("grade", "percent", "win"):
        redirect(out, f"{frame} frame {player}", "_blank")
    graphic(out, f"graph frame {player}", 180, 74, svg.rect(0, 0, 180, 74, INK, 4, opacity=0.7))
    redirect(out, f"graph {player}", f"_life graph {player}")
    out.redirect(f"Fonts/{SCREEN}Stage combo {player}", "_figures")
    for kind in ("max", "normal"):
        out.redirect(f"Graphics/{SCREEN}Stage combo {player} {kind}", f"_combo bar {kind}")

    axes = "".join(svg.label(4, 9 + 18 * i, axis, 11.5, DIM, "start") + svg.rect(54, 5 + 18 * i, 116, 8, INK)
                   for i, axis in enumerate(RADAR_AXES))
    graphic(out, f"bonus frame {player}", 176, 90, axes)
    graphic(out, f"bar possible {player}", 116, 8, svg.rect(0, 0, 116, 8, LINE))
    graphic(out, f"bar actual {player}", 116, 8, svg.rect(0, 0, 116, 8, svg.across(mix(colour, INK, 0.4), colour)))

    graphic(out, f"survived frame {player}", 172, 18,
            svg.label(2, 9, "Songs", 12, DIM, "start") + svg.label(76, 9, "Time", 12, DIM, "start"))
    out.sheet(f"Graphics/{SCREEN} win {player}", 172, 60,
              [svg.text(86, 30, words, 44, shade) for words, shade in
               (("WIN", svg.down(TEXT, ACCENT, ORANGE)), ("LOSE", DIM), ("DRAW", ICE))])


def build_honours(out):
    redirect(out, "grades", "_large grades")
    # The strip above shows the grade; these would lie over it.
    for grade in [f"Tier{tier:02}" for tier in range(1, 21)] + ["Failed"]:
        redirect(out, f"grade {grade}", "_blank")

    for (kind, places), colour in zip(PLACES.items(), (ACCENT, GREEN)):
        for place in range(1, places + 1):
            words = f"NEW {kind.upper()} RECORD" if place == 1 else f"{kind.upper()} RANK {place}"
            graphic(out, f"{kind}Record {place:02}", 180, 16, svg.text(90, 8, words, 12.5, colour))
    for award, words in AWARDS.items():
        pill(out, f"PerDifficultyAward {award}", words, P1)
    for combo in range(1000, 10001, 1000):
        pill(out, f"PeakComboAward Peak{combo}Combo", f"{combo} COMBO", P2)


def build(out):
    for name, font in FONTS.items():
        out.redirect(f"Fonts/{SCREEN} {name}", font)
    out.redirect(f"Sounds/{SCREEN} music", "_music results")
    out.redirect(f"Sounds/{SCREEN} start", "Common start")
    out.sound(f"Sounds/{SCREEN} passed.wav", effects.chime("C5 E5 G5 C6", step=0.07, ring=0.6))
    out.sound(f"Sounds/{SCREEN} failed.wav", effects.chime("E5 C5 A4", step=0.14, ring=0.6))

    build_background(out)
    build_top(out)
    build_table(out)
    for number, colour in enumerate(PLAYERS, 1):
        build_card(out, number, colour)
    build_honours(out)
