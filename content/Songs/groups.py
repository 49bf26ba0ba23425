"""The banners of the song groups."""
from kit.palette import ORANGE, P2, VIOLET
from kit.theme import banner


def build(out):
    banner(out, "Daybreak/banner", "DAYBREAK", P2, ORANGE)
    banner(out, "After Dark/banner", "AFTER DARK", "#141B66", VIOLET)
