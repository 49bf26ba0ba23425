"""Pieces that many screens of the theme share. The files that they name are made by Themes/default/common.py."""
from kit import svg
from kit.palette import TEXT

BANNER_WIDTH, BANNER_HEIGHT = 288, 90

# A layer that draws the dark stage, for out.animation("BGAnimations/...").
STAGE = dict(Import="../_stage")

# The conditions of layers that invite players: in pay mode, Start begins nothing until a credit is paid.
CAN_START = "EnoughCreditsToJoin()"
COIN_NEEDED = "not EnoughCreditsToJoin()"


def shared(name):
    """The File of a layer that shows one of the theme's graphics."""
    return f"../../Graphics/{name}"


def text_layer(words, commands, font="_heading", **keys):
    return dict(File=font, Text=words, OnCommand="shadowlength,0;" + commands, **keys)


def invitations(ready, coin_needed, commands, font="_heading"):
    """Two text layers, of which the one that fits the credits shows."""
    return (text_layer(ready, commands, font, Condition=CAN_START),
            text_layer(coin_needed, commands, font, Condition=COIN_NEEDED))


def quad_layer(left, top, right, bottom, commands, **keys):
    """A plain rectangle; give its colour with "diffuse"."""
    return dict(File=shared("_white"), OnCommand=f"stretchto,{left},{top},{right},{bottom};{commands}", **keys)


def header(out, screen, title):
    """The bar at the top of a menu screen, with its title."""
    out.animation(f"Graphics/{screen} header", dict(File="../_bar top"),
                  text_layer(title, f"horizalign,left;x,-300;y,-1;zoom,0.85;diffuse,{TEXT}"))


def banner(out, name, title, first, second):
    """A banner in the house style: a title over level meters, on a gradient between two colours."""
    heights = [14, 26, 18, 34, 22, 12, 30, 38, 20, 28, 16, 36, 24, 10, 32, 18, 26, 38, 14, 30, 22, 34]
    meters = "".join(svg.rect(8 + i * 12.5, BANNER_HEIGHT - height, 9, height + 2, TEXT, 1.5, opacity=0.16)
                     for i, height in enumerate(heights))
    size = min(30, 390 / max(len(title), 1))
    out.graphic(name, BANNER_WIDTH, BANNER_HEIGHT,
                svg.rect(0, 0, BANNER_WIDTH, BANNER_HEIGHT, svg.diagonal(first, second)) + meters
                + svg.text(BANNER_WIDTH / 2, 42, title, size))
