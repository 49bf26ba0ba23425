"""Short made-up songs, and playing them with real key events.

    song = Song(game, "Short", ["1000", "0100", "0010", "0001"])
    start_stage(game, song)
    song.play(game)
    game.wait_for_log("Stage cleared")

Coming by the menus instead, choose the song there and call song.play just the same.
"""
import math
import re
import struct
import time
import wave

GROUP = "Tests"
SAMPLE_RATE = 44100
# From asking for a sound to its start, on the silent driver that the tests use.
SOUND_LEAD_SECONDS = 0.08

PAD_1 = ("Left", "Down", "Up", "Right")
PAD_2 = ("KP_Left", "KP_Down", "KP_Up", "KP_Right")
SOLO_PAD = ("Left", "Insert", "Down", "Up", "Prior", "Right")
STEPS_TYPES = {4: "dance-single", 6: "dance-solo", 8: "dance-double"}

# What the log says of each step that a human makes: the judgment's number, the column and the error in seconds.
STEP = re.compile(r"XXX: (\d+) col (\d+), .* off by (-?[\d.]+)")
# As the log numbers them.
TAP_HIT_MINE, TAP_MISS = 1, 2


class Song:
    """A song folder in the game. Each row, such as "1001", is a beat of the chart unless `rows_per_beat` says otherwise;
    2 starts a hold and 3 ends it. The music beeps on every beat. Further keywords become tags of the chart file."""

    def __init__(self, game, title, rows, bpm=120, rows_per_beat=1, difficulty="Medium", **tags):
        self.title, self.rows, self.difficulty = title, rows, difficulty
        self.row_seconds = 60 / bpm / rows_per_beat
        self.folder = game.folder / "Songs" / GROUP / title
        self.chart = self.folder / f"{title}.vk"
        self.folder.mkdir(parents=True)

        per_measure = 4 * rows_per_beat
        padded = rows + ["0" * len(rows[0])] * (-len(rows) % per_measure)
        measures = ",\n".join("\n".join(padded[i:i + per_measure]) + "\n" for i in range(0, len(padded), per_measure))
        tags = dict(TITLE=title, ARTIST="Testers", MUSIC="music.wav", OFFSET=0, BPMS=f"0={bpm}") | tags
        self.chart.write_text("".join(f"#{tag}:{value};\n" for tag, value in tags.items())
                              + f"#NOTES:{STEPS_TYPES[len(rows[0])]}:Test:{difficulty}:5::\n{measures};\n")
        self.write_music(60 / bpm, len(padded) // rows_per_beat + 4)

    def write_music(self, beat_seconds, beats):
        beep = [round(12000 * math.cos(2 * math.pi * 880 * i / SAMPLE_RATE) * (1 - i / 1000)) for i in range(1000)]
        beat = struct.pack(f"<{len(beep)}h", *beep).ljust(2 * round(beat_seconds * SAMPLE_RATE), b"\0")
        write_wav(self.folder / "music.wav", beat * beats)

    def wait_for_music(self, game):
        """Waits for the song to start, and gives the time.monotonic() of its first row, good to a few hundredths."""
        start = float(game.wait_for_log(rf'Playing "{re.escape(self.title)}" from second (\S+)')[1])
        return time.monotonic() + SOUND_LEAD_SECONDS - start

    def key_events(self, keys):
        """(second, key, down) for a flawless play, in order."""
        events = []
        for number, row in enumerate(self.rows):
            second = number * self.row_seconds
            for key, note in zip(keys, row):
                if note in "12":
                    events.append((second, key, True))
                if note in "13":
                    events.append((second + min(0.04, self.row_seconds / 2), key, False))
        return sorted(events)

    def play(self, game, *pads, first_row=None, late=0):
        """Steps on every note, on each of the pads (player 1's unless given), so many seconds late. It waits for the
        music unless `first_row` is the time that wait_for_music gave. Returns the times of the presses."""
        events = [(second + late, key, down) for keys in pads or [PAD_1] for second, key, down in self.key_events(keys)]
        return play_keys(game, first_row or self.wait_for_music(game), events)


def play_keys(game, first_row, events):
    """Presses and releases keys at their (second, key, down) from the first row on. Returns the times of the presses."""
    presses = []
    for second, key, down in sorted(events):
        sleep_until(first_row + second)
        if down:
            presses.append(time.monotonic())
        game.desktop.set_key(key, down)
    return presses


# Eight holds of four beats, and under the first three a mine in another column.
HOLDS_AND_MINES = [row for hold in range(8) for row in ("2000", "0000", "000M" if hold < 3 else "0000", "0000", "3000",
                                                        "0000")]


def play_holds_and_mines(game, song, let_go):
    """Plays HOLDS_AND_MINES, letting go of each hold once in its middle for so many seconds (None keeps it down), and
    holding the mine's panel down from a beat before it to a beat after. Returns how many holds were OK and how many
    mines went off."""
    beat = song.row_seconds
    heads = [number * beat for number, row in enumerate(song.rows) if row[0] == "2"]
    events = [(head, "Left", True) for head in heads] + [(head + 4 * beat + 0.04, "Left", False) for head in heads]
    if let_go is not None:
        events += [(head + 1.8 * beat, "Left", False) for head in heads]
        events += [(head + 1.8 * beat + let_go, "Left", True) for head in heads]
    events += [(head + beat, "Right", True) for head in heads[:3]] + [(head + 3 * beat, "Right", False) for head in heads[:3]]
    play_keys(game, song.wait_for_music(game), events)
    game.wait_for_log("Loading screen ScreenEvaluationStage")
    held = int(game.wait_for_log(r'Text OKNumberP1: " *(\d+)"')[1])
    steps = [(int(step[1]), int(step[2])) for step in STEP.finditer(game.log())]
    # Every head must have been stepped on, so that a hold that is not OK is NG.
    assert sum(column == 0 and score > TAP_MISS for score, column in steps) == len(heads), steps
    return held, steps.count((TAP_HIT_MINE, 3))


def write_wav(path, frames):
    """A mono sound file of 16-bit samples."""
    with wave.open(str(path), "wb") as file:
        file.setparams((1, 2, SAMPLE_RATE, 0, "NONE", ""))
        file.writeframes(frames)


def sleep_until(moment):
    time.sleep(max(0, moment - time.monotonic()))


def write_course(game, title, songs, **tags):
    text = "".join(f"#{tag}:{value};\n" for tag, value in (dict(COURSE=title) | tags).items())
    text += "".join(f"#SONG:{GROUP}/{song.title}:{song.difficulty};\n" for song in songs)
    (game.folder / "Courses").mkdir(exist_ok=True)
    (game.folder / "Courses" / f"{title}.crs").write_text(text)


def start_stage(game, song, *arguments, style="single", mode="regular", modifiers="", course=None,
                screen="ScreenGameplay", **preferences):
    """Starts the program on the gameplay screen or the stage card, past all menus. Does not wait."""
    players = ["--player=1"] + ["--player=2"] * (style not in ("single", "solo"))
    choices = [f"playmode,{mode}", f"style,{style}",
               f"course,{course}" if course else f"song,{GROUP}/{song.title};steps,{song.difficulty}"]
    choices += [f"mod,{modifiers}"] * bool(modifiers)
    game.start(*players, *(f"--mode={choice}" for choice in choices),
               *(f"--metric=Common::{key}={screen}" for key in ("InitialScreen", "FirstRunInitialScreen")),
               *arguments, **preferences)


def judged_steps(game):
    """The error, in seconds, of every step in the log so far."""
    return [float(step[3]) for step in STEP.finditer(game.log())]
