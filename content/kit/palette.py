"""The game's colours. Each difficulty, judgment and note length keeps its colour everywhere."""

INK = "#0B0A1F"
PANEL = "#1A1740"
RAISED = "#2A2466"
LINE = "#39336F"
TEXT = "#F4F2FF"
DIM = "#A39DD1"
P1 = "#2DE2E6"
P2 = "#FF4FA3"
ACCENT = "#FFC857"
PLAYERS = (P1, P2)

RED = "#FF5D6C"
ORANGE = "#FF9F45"
GREEN = "#4BE38B"
BLUE = "#4FA8FF"
VIOLET = "#A68BFF"
PURPLE = "#C77DFF"
ICE = "#C4FBFF"

DIFFICULTIES = dict(Beginner=VIOLET, Easy=GREEN, Medium=ACCENT, Hard=RED, Challenge=BLUE, Edit=DIM)
JUDGMENTS = dict(Marvelous=ICE, Perfect=ACCENT, Great=GREEN, Good=BLUE, Boo=PURPLE, Miss=RED)
NOTE_LENGTHS = {"4th": RED, "8th": BLUE, "12th": PURPLE, "16th": ACCENT, "24th": P2, "32nd": ORANGE, "48th": P1,
                "64th": GREEN}


def mix(first, second, amount):
    """The colour that lies `amount` of the way from the first to the second."""
    channels = ((int(first[i:i + 2], 16), int(second[i:i + 2], 16)) for i in (1, 3, 5))
    return "#" + "".join(f"{round(a + (b - a) * amount):02X}" for a, b in channels)
