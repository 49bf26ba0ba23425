"""The character "default" is what a player has who chose none: it has pictures, but no dancer."""
from _faces import portraits
from kit.palette import DIM, TEXT


def build(out):
    portraits(out, "default", "NO DANCER", TEXT, DIM)
