"""The elements that suit any button of any game. A game's own skins add the notes' shapes."""
import math

from kit import notes, svg
from kit.notes import SIZE, WHITE, centred
from kit.palette import ACCENT, GREEN, INK, LINE, ORANGE, PANEL, RED, TEXT, mix

MINE_FRAMES = 8
MINE_SPIKES = 8


def mine(phase):
    """Dark, round and spiked, so that it is never taken for a note. It turns by one spike in each beat."""
    heat = (1 + math.cos(2 * math.pi * phase)) / 2
    spikes = svg.star(0, 0, 27, LINE, MINE_SPIKES, 0.62, stroke=TEXT, stroke_width=2)
    return (svg.place(0, 0, svg.star(0, 0, 27, INK, MINE_SPIKES, 0.62, stroke=INK, stroke_width=6) + spikes,
                      degrees=phase * 360 / MINE_SPIKES)
            + svg.circle(0, 0, 14, svg.outward(PANEL, INK), stroke=RED, stroke_width=2)
            + svg.glow(0, 0, 16, RED, 0.5 + heat / 2) + svg.circle(0, 0, 4.5 + 2 * heat, mix(RED, ACCENT, heat)))


def blast():
    return (svg.glow(0, 0, 62, WHITE) + svg.star(0, 0, 56, WHITE, 12, 0.35, opacity=0.85)
            + svg.circle(0, 0, 44, "none", stroke=WHITE, stroke_width=2, opacity=0.6))


def build(out):
    out.sheet("Fallback tap mine", SIZE, SIZE, [centred(mine(i / MINE_FRAMES)) for i in range(MINE_FRAMES)], 4)
    notes.hold_parts(out, "Fallback ", dict(active=mix(GREEN, WHITE, 0.25), inactive=mix(GREEN, INK, 0.3)))
    out.picture("_blank.png", 8, 8, "")
    for state in ("active", "inactive"):
        out.redirect(f"Fallback hold tail {state}", "_blank")

    # It hangs down from the receptor, or stands on it under Reverse, so it looks the same from both ends.
    beam = svg.blur(svg.rect(16, 22, 32, 52, WHITE, 14), 7)
    out.graphic("Fallback KeypressBlock", SIZE, 96, svg.group(beam, opacity=0.16))

    # Found by their prefix, these also stand in for the plain explosions of a skin that has none.
    out.graphic("_blast", 128, 128, centred(blast(), 128))
    for strength in ("dim", "bright"):
        out.redirect(f"Fallback tap explosion {strength} HitMine", "_blast")
    out.graphic("Fallback hold explosion", 128, 128, svg.glow(64, 64, 52, WHITE))

    out.graphic("_lamp note", SIZE, SIZE, centred(notes.solid_note(notes.LAMP, ORANGE)))
    for element in ("tap note", "tap addition", "hold head active", "hold head inactive"):
        out.redirect("Fallback " + element, "_lamp note")
    out.graphic("Fallback receptor waiting", SIZE, SIZE, centred(notes.receptor(notes.LAMP)))
    out.sheet("Fallback receptor go", SIZE, SIZE, notes.pulsing_receptor(notes.LAMP), 5)
