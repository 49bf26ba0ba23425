"""Plays the real program with real key events, timed by the beeps that come out of the sound card, and compares the
error that it judges for each step with the true one. The baseline is how well this script keeps time itself. It plays
once more while other programs keep every core busy at the normal priority. The script, the X server and the sound
server run in real time where that is allowed, as a player's hands and a desktop's sound server would, so that the
figures are the game's own. Then how holds and mines come out through frames that stall, beside frames that don't, and
the frame rate of two players on a dense chart, beside that of the title menu."""
import contextlib
import os
import statistics
import subprocess
import tempfile
import threading
import time
from pathlib import Path

import numpy as np

from harness import Desktop, Game, Service, SoundCard, wait_until
from stage import HOLDS_AND_MINES, SAMPLE_RATE, Song, judged_steps, play_holds_and_mines, start_stage

BPM = 180
BEAT_SECONDS = 60 / BPM
COUNT_IN, STEPS = 4, 180
PATTERN = ["1000", "0100", "0010", "0001"]

# Makes every frame take 50 ms, as a slow graphics card would.
SLOW_FRAMES = """
#define _GNU_SOURCE
#include <dlfcn.h>
#include <unistd.h>
void SDL_GL_SwapWindow(void* window)
{
    ((void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"))(window);
    usleep(45000);
}
"""


class Ear(Service):
    """Listens to the sound card, and knows when each sample was played."""

    def __init__(self, sound_card):
        self.process = sound_card.run("parec", "--device=null.monitor", "--latency-msec=2", "--channels=1",
                                      f"--rate={SAMPLE_RATE}", "--format=s16le")
        self.chunks = []
        threading.Thread(target=self.listen, daemon=True).start()

    def listen(self):
        while chunk := self.process.stdout.read1():
            self.chunks.append((time.monotonic(), chunk))

    def beeps(self):
        """When each beep began. Chunks can arrive late but never early, so the earliest nearby one sets the clock."""
        chunks = self.chunks[:]
        samples = np.frombuffer(b"".join(chunk for _, chunk in chunks), "<i2")
        starts = np.cumsum([0] + [len(chunk) // 2 for _, chunk in chunks])[:-1]
        origins = np.array([arrival for arrival, _ in chunks]) - starts / SAMPLE_RATE
        loud = np.flatnonzero(abs(samples) > 1000)
        onsets = loud[np.diff(loud, prepend=-SAMPLE_RATE) > SAMPLE_RATE // 10]
        return [onset / SAMPLE_RATE + np.percentile(origins[abs(starts - onset) < SAMPLE_RATE], 10) for onset in onsets]


REAL_TIME = 30


@contextlib.contextmanager
def busy_machine():
    """As many busy loops as the machine has cores, at the normal priority."""
    loops = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(os.cpu_count())]
    try:
        yield
    finally:
        for loop in loops:
            loop.kill()
            loop.wait()


def in_real_time(*pids):
    """Raises every thread of these processes, where the system allows it. What they start later, the game among it,
    starts at the normal priority."""
    for pid in pids:
        with contextlib.suppress(OSError):
            for thread in os.listdir(f"/proc/{pid}/task"):
                os.sched_setscheduler(int(thread), os.SCHED_RR | os.SCHED_RESET_ON_FORK, os.sched_param(REAL_TIME))


def report(what, errors):
    errors = np.array(errors) * 1000
    median, third = np.median(errors), len(errors) // 3
    print(f"{what:34} median {median:+6.2f} ms   95 % within {np.percentile(abs(errors - median), 95):5.2f} ms of it"
          f"   drift {np.median(errors[-third:]) - np.median(errors[:third]):+5.2f} ms")


def measure_timing(what, game, song, env):
    with SoundCard() as sound_card, Ear(sound_card) as ear:
        in_real_time(sound_card.process.pid, ear.process.pid, os.getpid())
        start_stage(game, song, modifiers="failoff", sound_card=sound_card, env=env)
        song.wait_for_music(game)
        first_beep = wait_until(ear.beeps, "the first beep")[0]
        presses = song.play(game, first_row=first_beep)
        time.sleep(BEAT_SECONDS)
        beeps = np.array(ear.beeps())
        truly_late = np.array([min(press - beeps, key=abs) for press in presses])
        game.stop()

    judged_late = -np.array(judged_steps(game))
    assert len(judged_late) == STEPS, f"only {len(judged_late)} of {STEPS} steps were judged"
    report(f"{what}: judged minus true", judged_late - truly_late)
    report("    baseline: press minus beep", truly_late)
    if gaps := np.count_nonzero(abs(np.diff(beeps) - BEAT_SECONDS) > 0.002):
        print(f"    the sound broke off {gaps} times: the machine is too busy for these figures to count")


def holds_and_mines(game):
    """Eight holds let go once for 0.1 s, which they survive, and eight for 0.3 s, which they don't, with a panel held
    across three mines each time."""
    song = Song(game, "Held", HOLDS_AND_MINES)

    def play(env):
        figures = []
        for let_go in (0.1, 0.3):
            start_stage(game, song, env=dict(TORVELL_LOG_TEXTS="1") | env)
            figures.append(play_holds_and_mines(game, song, let_go))
            game.stop()
        (kept, first_mines), (lost, second_mines) = figures
        return f"OK {kept}/8, NG {8 - lost}/8, mines {first_mines + second_mines}/6"

    baseline = play({})
    for stall in ("0.2", "0.4"):
        print(f"holds and mines, {stall} s stalls: {play(dict(TORVELL_FRAME_STALL_SECONDS=stall)):26}"
              f"   baseline, no stalls: {baseline}")


def frame_rate(game):
    rates = [int(game.wait_for_log(r"FPS: (\d+)")[1]) for _ in range(10)]
    game.stop()
    return statistics.median(rates[5:])


def main(folder, desktop, game):
    in_real_time(desktop.process.pid)
    song = Song(game, "Timing", ["0000"] * COUNT_IN + PATTERN * (STEPS // 4), BPM)
    subprocess.run(["cc", "-shared", "-fPIC", "-xc", "-", "-o", folder / "slow.so"], input=SLOW_FRAMES, text=True, check=True)
    measure_timing("full speed", game, song, {})
    measure_timing("20 frames/s", game, song, dict(LD_PRELOAD=str(folder / "slow.so")))
    with busy_machine():
        measure_timing(f"under load ({os.cpu_count()} busy loops)", game, song, {})
    holds_and_mines(game)

    options = dict(SoundDrivers="Null", LogFPS=1, ForceLogFlush=1, env=dict(LP_NUM_THREADS="8"))
    dense = Song(game, "Dense", ["1001", "0100", "0010", "0100"] * 64, BPM, rows_per_beat=4)
    start_stage(game, dense, style="versus", AutoPlay=1, **options)
    dense.wait_for_music(game)
    playing = frame_rate(game)
    game.start("--metric=Common::InitialScreen=ScreenTitleMenu", "--metric=Common::FirstRunInitialScreen=ScreenTitleMenu", **options)
    game.wait_for_log("ScreenTitleMenu is ready")
    print(f"two players at 640x480: {playing:.0f} frames/s   baseline, the title menu: {frame_rate(game):.0f}")


with tempfile.TemporaryDirectory() as name, Desktop() as desktop, Game(Path(name) / "game", desktop) as game:
    main(Path(name), desktop, game)
