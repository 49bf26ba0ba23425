"""What a side sees and hears of its own play: judgments, the combo, attacks, and the editor's beat bars."""
from kit import effects, svg
from kit.palette import ACCENT, DIM, GREEN, INK, JUDGMENTS, P2, PANEL, RED, TEXT, mix

# The attack notes that the game itself puts into charts: {modifiers: sign}.
ATTACK_NOTES = {"2x": "2x", "drunk": "~", "dizzy": "@"}
# What our characters throw. Each needs its commands under [AttackDisplay], and none may begin with another.
ATTACKS = ("1.5x", "2x", "dizzy", "wave", "drunk", "boost", "hidden", "tipsy", "brake", "blink", "reverse",
           "tornado", "sudden,mini", "bumpy,drunk", "mini,tornado")


def outlined(x, y, words, size, colour, anchor="middle"):
    """Stays readable over notes and movies."""
    edge = svg.text(x, y, words, size, INK, anchor, stroke=INK, stroke_width=size / 6, stroke_linejoin="round", opacity=0.85)
    return edge + svg.text(x, y, words, size, svg.down(mix(colour, "#FFFFFF", 0.45), colour, colour), anchor)


def judgment(name, colour):
    halo = svg.blur(svg.text(128, 32, name.upper(), 33, colour, opacity=0.55), 5) if name == "Marvelous" else ""
    return halo + outlined(128, 32, name.upper(), 33, colour)


def beat_bars():
    """Each is repeated across the field."""
    return [svg.rect(0, 2, 16, 4, TEXT, opacity=0.85), svg.rect(0, 3, 16, 2, DIM, opacity=0.7),
            svg.rect(2, 3, 12, 2, DIM, opacity=0.45), svg.rect(2, 3, 4, 2, DIM, opacity=0.45) + svg.rect(10, 3, 4, 2, DIM, opacity=0.45)]


def attack_note(sign):
    return (svg.circle(32, 32, 29, INK) + svg.circle(32, 32, 26, svg.down(mix(P2, PANEL, 0.4), PANEL), stroke=ACCENT, stroke_width=3)
            + svg.text(32, 31, sign, 30, TEXT, spacing=0))


def attack_banner(modifiers):
    return svg.panel(0, 0, 220, 32, 16, stroke=P2, stroke_width=2) + svg.text(110, 16, modifiers.upper().replace(",", " + "), 18, ACCENT)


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
    for modifiers, sign in ATTACK_NOTES.items():
        out.graphic(f"Graphics/NoteField attack {modifiers}", 64, 64, attack_note(sign))
    for modifiers in ATTACKS:
        out.graphic("Graphics/AttackDisplay attack " + modifiers.replace(".", "_"), 220, 32, attack_banner(modifiers))
    build_sounds(out)
