"""The music wheel, and the screens that choose a song or a course on it. metrics.ini.d/40-wheel.ini lays them out."""
from kit import effects, svg, theme
from kit.palette import ACCENT, BLUE, DIM, GREEN, ICE, INK, LINE, ORANGE, P1, PANEL, PLAYERS, RAISED, RED, TEXT, VIOLET, mix

SCREEN = "ScreenSelectMusic"
ROW_WIDTH, ROW_HEIGHT = 340, 40
COLUMN_WIDTH = theme.BANNER_WIDTH
# The banner as the column shows it (BannerHeight in metrics.ini.d/40-wheel.ini), and below it, inside its frame, a
# strip for the song options and the notices. The frame is kept low so that two players' options, each of two lines,
# fit between it and the Time line.
BANNER_SHOWN_HEIGHT = 54
BANNER_STRIP_HEIGHT = 18
FRAME_HEIGHT = BANNER_SHOWN_HEIGHT + BANNER_STRIP_HEIGHT + 4

GRADES = ("AAAA", "AAA", "AA", "A", "B", "C", "D", "E")
STAGES = ({str(number): f"STAGE {number}" for number in range(1, 10)}
          | dict(final="FINAL STAGE", extra1="EXTRA STAGE", extra2="ENCORE", event="EVENT", demo="DEMO",
                 nonstop="NONSTOP", oni="ONI", endless="ENDLESS"))

BLANKS = ("wheel under", "fallback cdtitle", "difficulty frame p1", "difficulty frame p2",
          "score frame p1", "score frame p2", "nonpresence p1", "nonpresence p2")
FONTS = {"MusicWheelItem section": "_label", "MusicWheelItem course": "_label", "MusicWheelItem sort": "_label",
         "MusicWheelItem roulette": "_heading", f"{SCREEN} num songs": "_heading", f"{SCREEN} total time": "_heading",
         f"{SCREEN} rank": "_heading", f"{SCREEN} score": "_heading", "ScreenUnlock text": "Common normal"}


def build_rows(out):
    def bar(fill, stroke):
        return svg.panel(0, 1, ROW_WIDTH, ROW_HEIGHT - 2, 8, fill, stroke, opacity=0.94)

    folder = svg.across(mix(RAISED, VIOLET, 0.25), RAISED, PANEL)
    for name, shape in dict(song=bar(PANEL, LINE),
                            unplayedsong=bar(PANEL, LINE) + svg.rect(4, 13, 2, 14, VIOLET, 1),
                            section=bar(folder, mix(LINE, VIOLET, 0.4))).items():
        out.graphic(f"Graphics/MusicWheelItem {name}", ROW_WIDTH, ROW_HEIGHT, shape)

    # It lies over the selected row, so it is little more than an outline.
    outline = dict(x=8, y=8.5, width=ROW_WIDTH, height=ROW_HEIGHT - 1, radius=8, stroke=P1)
    out.graphic("Graphics/MusicWheel highlight", ROW_WIDTH + 16, ROW_HEIGHT + 16,
                svg.blur(svg.rect(fill="none", stroke_width=3, opacity=0.55, **outline), 3)
                + svg.rect(fill=svg.across(BLUE + "2C", VIOLET + "20"), stroke_width=2, **outline))

    # Player 1's grade stands beside the title and player 2's under it.
    out.sheet("Graphics/MusicWheelItem grades", 48, 36,
              [svg.text(47, y, letters, 15, colour, "end", spacing=0)
               for letters in GRADES for y, colour in zip((10, 26), PLAYERS)], 2)


def build_notify_icons(out):
    def badge(colour, words):
        return svg.panel(1, 2, 18, 16, 5, colour, colour, opacity=1) + svg.text(10, 10, words, 12, INK, spacing=0)

    sprout = svg.polygon([(4, 3), (10, 7), (10, 18), (4, 13)], ACCENT) + svg.polygon([(16, 3), (10, 7), (10, 18), (16, 13)], GREEN)
    crown = svg.polygon([(2, 5), (6.5, 10), (10, 3), (13.5, 10), (18, 5), (16, 16), (4, 16)], ACCENT)
    out.sheet("Graphics/WheelNotifyIcon icons", 20, 20,
              [sprout, badge(ACCENT, 1), badge(ICE, 2), badge(ORANGE, 3),
               badge(DIM, "E"), badge(BLUE, "L"), badge(RED, "M"), crown], 4)


def build_column(out):
    def explanation(second_word):
        return (svg.label(2, 13, "Time", 12, DIM, "start") + svg.label(104, 13, second_word, 12, DIM, "start")
                + svg.panel(0, 21, COLUMN_WIDTH, 144, opacity=1) + svg.panel(0, 171, COLUMN_WIDTH, 98, opacity=1))

    out.graphic(f"Graphics/{SCREEN} explanation", COLUMN_WIDTH, 270, explanation("Rank"))
    out.graphic("Graphics/ScreenSelectCourse explanation", COLUMN_WIDTH, 270, explanation("Songs"))

    # Its inner edge rounds off the banner's corners. The banner leaves it a strip at the foot, where the song's
    # options and notices stand clear of the picture.
    height = FRAME_HEIGHT
    strip = height - BANNER_STRIP_HEIGHT - 2
    out.graphic(f"Graphics/{SCREEN} banner frame", COLUMN_WIDTH, height,
                svg.rect(2, strip, COLUMN_WIDTH - 4, height - strip - 2, INK, 5.5)
                + svg.rect(2, strip, COLUMN_WIDTH - 4, 1, LINE)
                + svg.rect(1.5, 1.5, COLUMN_WIDTH - 3, height - 3, "none", 5.5, stroke=PANEL, stroke_width=3)
                + svg.panel(0, 0, COLUMN_WIDTH, height, 7, opacity=0))

    for number in (1, 2):
        out.graphic(f"Graphics/{SCREEN} meter frame p{number}", 100, 24, svg.rect(0, 0, 100, 24, PANEL))
    out.redirect(f"Graphics/{SCREEN} difficulty icons 1x6", "_difficulty icons")


def build_notices(out):
    def tag(name, width, words, colour):
        out.graphic(f"Graphics/{SCREEN} {name}", width, 18,
                    svg.panel(0, 0, width, 18, 8.5, INK, colour) + svg.text(width / 2, 9, words, 11, colour))

    tag("balloon long", 116, "LONG · 2 STAGES", BLUE)
    tag("balloon marathon", 146, "MARATHON · 3 STAGES", RED)
    tag("CourseHasMods", 84, "MODIFIERS", ORANGE)
    out.graphic(f"Graphics/{SCREEN} autogen", 34, 12, svg.text(17, 6, "AUTO", 11, TEXT, spacing=0))

    for stage, words in STAGES.items():
        out.graphic(f"Graphics/{SCREEN} stage {stage}", 140, 24,
                    svg.text(139, 12, words, 18, RED if stage.startswith("extra") else ACCENT, "end"))

    def message(first, second, colour):
        return (svg.panel(1, 1, 398, 94, 12, stroke=colour, stroke_width=1.5) + svg.text(200, 36, first, 28, colour)
                + svg.label(200, 68, second, 16))

    out.sheet(f"Graphics/{SCREEN} options message", 400, 96,
              [message("GET READY", "Press Start again for options", P1),
               message("OPTIONS", "Speed, arrows and more", ACCENT)])


def build_animations(out):
    # The bars are a little clear, and the wheel's outermost rows would show through them. On the way out the
    # whole screen goes dark behind the options message.
    out.animation(f"BGAnimations/{SCREEN} overlay",
                  theme.quad_layer(0, 0, 640, 46, f"diffuse,{INK}"),
                  theme.quad_layer(0, 448, 640, 480, f"diffuse,{INK}"),
                  theme.quad_layer(0, 0, 640, 480, f"diffuse,{INK}00", OffCommand="sleep,0.1;linear,0.25;diffusealpha,1"))
    out.animation(f"BGAnimations/{SCREEN} out", LengthSeconds=1.4)
    out.redirect(f"BGAnimations/{SCREEN} options out", "_fade out")
    out.redirect(f"BGAnimations/{SCREEN} no options out", "_fade out")


def build_sounds(out):
    sounds = {
        "MusicWheel sort": effects.sweep("E5", "A5", 0.2, 0.15),
        "MusicWheel expand": effects.chime("A4 C5 E5", step=0.03, ring=0.15, peak=0.2),
        f"{SCREEN} difficulty easier": effects.chime("E5 C5", step=0.05, ring=0.18, peak=0.2),
        f"{SCREEN} difficulty harder": effects.chime("C5 E5", step=0.05, ring=0.18, peak=0.2),
        f"{SCREEN} options": effects.chime("A5 E5 A5", step=0.04, ring=0.15, peak=0.2),
    }
    for name, samples in sounds.items():
        out.sound(f"Sounds/{name}.wav", samples)

    out.redirect("Sounds/MusicWheel change", "_move")
    for group in ("MusicWheel", SCREEN):
        out.redirect(f"Sounds/{group} locked", "Common invalid")
    for entry in ("section", "sort", "roulette", "random", "course"):
        out.redirect(f"Sounds/{SCREEN} {entry} music", "_music menu")


def build(out):
    theme.header(out, SCREEN, "SELECT MUSIC")
    theme.header(out, "ScreenSelectCourse", "SELECT COURSE")
    for name in BLANKS:
        out.redirect(f"Graphics/{SCREEN} {name}", "_blank")
    for name, font in FONTS.items():
        out.redirect("Fonts/" + name, font)
    build_rows(out)
    build_notify_icons(out)
    build_column(out)
    build_notices(out)
    build_animations(out)
    build_sounds(out)
