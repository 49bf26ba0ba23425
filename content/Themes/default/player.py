"""What a side sees and hears of its own play: judgments, the combo, attacks, and the editor's beat bars."""
import math

from kit import effects, svg
from kit.palette import ACCENT, DIM, GREEN, INK, JUDGMENTS, P2, PANEL, RED, TEXT, mix

# What our characters throw. Each needs its commands under [AttackDisplay], and none may begin with another.
ATTACKS = ("1.5x", "2x", "dizzy", "wave", "drunk", "boost", "hidden", "tipsy", "brake", "blink", "reverse",
           "tornado", "sudden,mini", "bumpy,drunk", "mini,tornado")


def outlined(x, y, words, size, colour, anchor="middle"):
    """Stays readable over notes and movies."""
    edge = svg.text(x, y, words, size, INK, anchor, stroke=INK, stroke_width=size / 6, stroke_linejoin="round",
                    opacity=0.85)
    return edge + svg.text(x, y, words, size, svg.down(mix(colour, "#FFFFFF", 0.45), colour, colour), anchor)


def judgment(name, colour):
    halo = svg.blur(svg.text(128, 32, name.upper(), 33, colour, opacity=0.55), 5) if name == "Marvelous" else ""
    return halo + outlined(128, 32, name.upper(), 33, colour)


def beat_bars():
    """Each is repeated across the field."""
    def dashes(length, *starts):
        return "".join(svg.rect(x, 3, length, 2, DIM, opacity=0.6) for x in starts)

    return [svg.rect(0, 2, 16, 4, TEXT, opacity=0.85), dashes(16, 0), dashes(12, 2), dashes(4, 2, 10)]


def attack_signs():
    """{modifiers: sign} of the attack notes that the game itself puts into charts."""
    turns = [i / 4 for i in range(51)]
    return {"2x": svg.text(32, 32, "2x", 30, TEXT, spacing=0),
            "drunk": svg.line([(32 + 9 * math.sin(t * 0.75), 15 + t * 2.7) for t in turns], TEXT, 4),
            "dizzy": svg.line([(32 + 1.4 * t * math.cos(t), 33 + 1.4 * t * math.sin(t)) for t in turns], TEXT, 3.5)}


def attack_note(sign):
    face = svg.down(mix(P2, PANEL, 0.4), PANEL)
    return svg.circle(32, 32, 29, INK) + svg.circle(32, 32, 26, face, stroke=ACCENT, stroke_width=3) + sign


def attack_banner(modifiers):
    words = modifiers.upper().replace(",", " + ")
    return svg.panel(0, 0, 220, 32, 16, stroke=P2, stroke_width=2) + svg.text(110, 16, words, 18, ACCENT)


def build_sounds(out):
    thud = effects.sweep("A3", "A1", 0.3) + effects.puff(0.3, smoothing=14)
    out.sound("Sounds/Player mine.wav", effects.at_level(thud, 0.4))
    out.sound("Sounds/Player battle attack launch.wav", effects.sweep("E6", "A4", 0.35))
    out.sound("Sounds/Player battle attack ending.wav", effects.chime("E5 A5", ring=0.2, peak=0.15))
    out.sound("Sounds/Player course attack launch.wav", effects.sweep("A5", "E5", 0.2, peak=0.12))
    out.redirect("Sounds/Player course attack ending", "_silent")


def build(out):
    out.sheet("Graphics/Judgment", 256, 64, [judgment(*item) for item in JUDGMENTS.items()])
    out.sheet("Graphics/HoldJudgment", 64, 32, [outlined(32, 16, "OK", 22, GREEN), outlined(32, 16, "NG", 22, RED)])
    out.graphic("Graphics/Combo label", 64, 24, outlined(3, 12, "COMBO", 14, TEXT, "start"))
    out.graphic("Graphics/Combo misses", 64, 24, outlined(3, 12, "MISSES", 14, RED, "start"))
    out.redirect("Fonts/Combo", "_large")
    out.redirect("Fonts/ProTimingDisplay Judgment", "_large")

    out.sheet("Graphics/NoteField bars", 16, 8, beat_bars())
    for modifiers, sign in attack_signs().items():
        out.graphic(f"Graphics/NoteField attack {modifiers}", 64, 64, attack_note(sign))
    for modifiers in ATTACKS:
        out.graphic("Graphics/AttackDisplay attack " + modifiers.replace(".", "_"), 220, 32, attack_banner(modifiers))
    build_sounds(out)
