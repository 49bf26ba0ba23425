"""What a frame costs: the players alone (frame.cpp), then the whole gameplay screen of the real program under Xvfb."""
import os
import re
import statistics
import subprocess
import tempfile

from harness import BUILD, Desktop, Game
from stage import Song, sleep_until, start_stage

ROWS = ["1000", "0100", "0010", "0001", "2000", "0010", "3001", "0110"] * 24
SECONDS = 10


def frames_a_second(dancers):
    with tempfile.TemporaryDirectory() as folder, Desktop() as desktop, Game(folder, desktop) as game:
        song = Song(game, "Dense", ROWS, bpm=180, rows_per_beat=4)
        start_stage(game, song, style="versus", modifiers="2x", env=dict(LP_NUM_THREADS=str(os.cpu_count())),
                    AutoPlay=1, LogFPS=1, ShowDancingCharacters=dancers)
        sleep_until(song.wait_for_music(game) + SECONDS)
        return statistics.median(map(int, re.findall(r"FPS: (\d+),", game.log())[-SECONDS:]))


subprocess.run([f"{BUILD}/tools/benchmarks/bench_frame"], check=True)
print(f"{'the real program, versus':32} {frames_a_second(0):.0f} frames a second, {frames_a_second(1):.0f} with dancers"
      f" (load average {os.getloadavg()[0]:.1f})")
