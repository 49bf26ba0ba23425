"""The widgets that several screens use. metrics.ini.d/20-widgets.ini lays them out and gives their sizes."""
import math

from kit import svg
from kit.palette import ACCENT, BLUE, DIFFICULTIES, DIM, GREEN, ICE, INK, LINE, ORANGE, PANEL, PLAYERS, PURPLE, RAISED, RED, TEXT, mix

WHITE = "#FFFFFF"
ROW_WIDTH, ROW_HEIGHT = 280, 26
GRAPH_WIDTH = 256
RADAR_INITIALS = "SVAFC"
COURSE_DIFFICULTIES = dict(Easy=GREEN, Regular=ACCENT, Difficult=RED)
GRADES = dict(AAAA=ICE, AAA=ACCENT, AA=ORANGE, A=GREEN, B=BLUE, C=PURPLE, D=DIM, E=RED)

# The record's holder stands under the record, with no heading of its own: without a record the row is empty.
PANE_HEADINGS = ("Steps", "Jumps", "Holds", "Record", "", "Your best")
PANE_CONTENTS = ("SongNumSteps SongJumps SongHolds SongMines SongHands MachineHighScore MachineNumPlays MachineRank "
                 "MachineHighName ProfileHighScore ProfileNumPlays ProfileRank CourseMachineHighScore "
                 "CourseMachineHighName CourseProfileHighScore CourseNumSteps CourseJumps CourseHolds CourseMines "
                 "CourseHands").split()

FONTS = {"DifficultyList description": "_heading", "DifficultyList number": "_figures", "DifficultyMeter meter": "_figures",
         "BPMDisplay": "_heading", "PaneDisplay text": "_heading", "TextBanner": "_bold",
         "SongCreditDisplay text": "Common normal", "CourseEntryDisplay number": "_heading", "OptionIcon": "Common normal"}


def build_difficulties(out):
    colours = list(DIFFICULTIES.values())
    out.sheet("Graphics/DifficultyMeter bar", 12, 14, [svg.rect(0.5, 2, 11, 10, colour, 2.5) for colour in colours + [LINE]], 7)
    names = [*DIFFICULTIES.items(), *COURSE_DIFFICULTIES.items()]
    out.sheet("Graphics/DifficultyMeter difficulty", 96, 16,
              [svg.text(95, 8, name.upper(), 14, colour, "end") for name, colour in names])
    out.sheet("Graphics/_difficulty icons", 96, 20,
              [svg.panel(1, 1, 94, 18, 9, mix(colour, INK, 0.8), colour) + svg.text(48, 10, name.upper(), 12, colour)
               for name, colour in DIFFICULTIES.items()])
    out.sheet("Graphics/DifficultyDisplay bar", 8, 16, [svg.rect(1, 1, 6, 14, colour, 3) for colour in colours], 6)
    out.graphic("Graphics/Select Music DifficultyRatingIcon", 18, 18, svg.star(9, 9.5, 8.5, ACCENT))

    # Each cursor is strongest on its player's side, so that both can be told apart on one row.
    for number, colour in enumerate(PLAYERS, 1):
        towards_player = 1 if number == 1 else -1
        outline = svg.across(*(colour, colour + "C0", colour + "30")[::towards_player])
        light = svg.across(*(colour + "48", colour + "08")[::towards_player])
        out.graphic(f"Graphics/DifficultyList cursor p{number}", ROW_WIDTH, ROW_HEIGHT,
                    svg.rect(1, 1, ROW_WIDTH - 2, ROW_HEIGHT - 2, light, 5, stroke=outline, stroke_width=1.5))


def build_radar(out):
    def corners(radius):
        angles = (2 * math.pi * i / 5 for i in range(5))
        return [(36 + radius * math.sin(angle), 40 - radius * math.cos(angle)) for angle in angles]

    rim = corners(37)
    spokes = "".join(svg.line([(36, 40), corner], LINE, 0.6) for corner in rim)
    out.graphic("Graphics/GrooveRadar base", 72, 80,
                svg.polygon(rim, INK, fill_opacity=0.45, stroke=mix(LINE, DIM, 0.25), stroke_width=1)
                + svg.polygon(corners(19), "none", stroke=LINE, stroke_width=0.6) + spokes)
    out.sheet("Graphics/GrooveRadar labels", 12, 12, [svg.text(6, 6, letter, 11, DIM, spacing=0) for letter in RADAR_INITIALS])
    out.graphic("Graphics/GrooveGraph base", 100, 96, svg.line([(1, 42), (99, 42)], LINE)
                + "".join(svg.text(12 + 19 * i, 89, letter, 11, DIM, spacing=0) for i, letter in enumerate(RADAR_INITIALS)))


def build_panes(out):
    headings = "".join(svg.label(4, 10 + 16 * row, heading, 11.5, DIM, "start") for row, heading in enumerate(PANE_HEADINGS))
    for side, colour in enumerate(PLAYERS):
        column = svg.rect(60 + 62 * side, 1, 59, 98, svg.down(colour + "28", colour + "0C"), 5)
        out.graphic(f"Graphics/PaneDisplay under p{side + 1}", 184, 100, headings + column)
        out.redirect(f"Graphics/PaneDisplay over p{side + 1}", "_blank")
    for content in PANE_CONTENTS:
        out.redirect(f"Graphics/PaneDisplay {content} label", "_blank")


def build_course_entries(out):
    out.graphic("Graphics/CourseEntryDisplay bar", ROW_WIDTH, ROW_HEIGHT,
                svg.panel(0, 1, ROW_WIDTH, ROW_HEIGHT - 2, 5, mix(PANEL, RAISED, 0.5)))
    out.sheet("Graphics/CourseEntryDisplay difficulty", 8, 12, [svg.rect(1, 2, 6, 8, colour, 2) for colour in (WHITE, LINE)], 2)


def build_results(out):
    def large(letters, colour):
        size = min(108, 330 / len(letters))
        halo = svg.group(svg.blur(svg.text(128, 64, letters, size, colour, spacing=0), 7), opacity=0.45)
        return halo + svg.text(128, 64, letters, size, svg.down(WHITE, mix(colour, WHITE, 0.4), colour, colour), spacing=0)

    # The sides are powers of two, so that the strip fills its texture and repeats without a gap as it spins.
    out.sheet("Graphics/_large grades", 256, 128, [large(letters, colour) for letters, colour in GRADES.items()])
    out.sheet("Graphics/_small grades", 48, 16,
              [svg.text(47, 8, letters, 15, colour, "end", spacing=0) for letters in GRADES for colour in PLAYERS], 2)

    for number, colour in enumerate(PLAYERS, 1):
        fill = svg.down(colour + "F0", colour + "80", mix(colour, INK, 0.4) + "50")
        out.picture(f"Graphics/_life graph p{number}.png", GRAPH_WIDTH, 64, svg.rect(0, 0, GRAPH_WIDTH, 64, fill))
    for kind, colour in (("max", mix(ORANGE, INK, 0.3)), ("normal", mix(LINE, DIM, 0.3))):
        out.graphic(f"Graphics/_combo bar {kind}", GRAPH_WIDTH, 14, svg.rect(0, 0, GRAPH_WIDTH, 14, colour))


CURSOR_CAP_WIDTH = 10


def three_pieces(width, shape):
    """A shape of three times the width, cut into a left cap, a middle and a right cap."""
    return [svg.place(-width * piece, 0, shape) for piece in range(3)]


def build_options(out):
    icons, cursors, underlines = [], [], []
    # Player 2's cursor rings player 1's, so that both show on a choice that the players share.
    cursor_boxes = ((3, 4, 24, 20, 6), (0.5, 1, 29, 26, 7.5))
    for number, colour in enumerate(PLAYERS, 1):
        icons += ["", "", svg.panel(0.5, 0.5, 47, 15, 5, mix(colour, INK, 0.75), colour)]
        cursors += three_pieces(CURSOR_CAP_WIDTH, svg.panel(*cursor_boxes[number - 1], colour, colour, 1.5, opacity=0.16))
        # One lies under the other, so that both show on a choice that the players share.
        underlines += three_pieces(2, svg.rect(0.5, 20 + 2.5 * (number - 1), 5, 2, colour, 1))
        out.graphic(f"Graphics/DualScrollBar thumb p{number}", 12, 12, svg.circle(6, 6, 5, colour))
    out.sheet("Graphics/OptionIcon frame", 48, 16, icons, 3)
    out.sheet("Graphics/OptionsCursor cursor", CURSOR_CAP_WIDTH, 28, cursors, 3)
    out.sheet("Graphics/OptionsCursor underline", 2, 26, underlines, 3)


def build_scroll_bar(out):
    track = svg.rect(2, 2, 4, 20, LINE, 2)
    out.sheet("Graphics/ScrollBar parts", 8, 8, [svg.place(0, -8 * piece, track) for piece in range(3)])
    out.graphic("Graphics/ScrollBar thumb", 8, 8, svg.rect(2, 0, 4, 8, ACCENT))


def build(out):
    for name, font in FONTS.items():
        out.redirect("Fonts/" + name, font)
    out.graphic("Graphics/BPMDisplay label", 32, 16, svg.text(32, 8, "BPM", 14, WHITE, "end"))

    build_difficulties(out)
    build_radar(out)
    build_panes(out)
    build_course_entries(out)
    build_results(out)
    build_options(out)
    build_scroll_bar(out)
