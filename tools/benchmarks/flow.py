"""The real program with our own songs: how soon it starts, how long a screen takes to load, and whether its memory
grows from song to song."""
import random
import re
import tempfile
import time
from pathlib import Path

from harness import Desktop, Game

SONGS = 50
# Twice round the library, by when every banner and background has been loaded.
WARM_UP = 16


def seconds_to_first_screen(game):
    started = time.monotonic()
    game.start()
    game.wait_for_log("Loaded ScreenLogo")
    seconds = time.monotonic() - started
    game.wait_for_screen("ScreenLogo")
    game.quit()
    return seconds


def resident_megabytes(game):
    return int(re.search(r"VmRSS:\s+(\d+)", Path(f"/proc/{game.process.pid}/status").read_text())[1]) / 1024


def play_the_start_of_a_song(game):
    game.press("Right", "Return")
    game.wait_for_screen("ScreenGameplay")
    game.press("Escape")
    game.wait_for_screen("ScreenSelectMusic")


with tempfile.TemporaryDirectory() as folder, Desktop() as desktop, Game(folder, desktop) as game:
    first, second = seconds_to_first_screen(game), seconds_to_first_screen(game)
    print(f"first screen after {second:.2f} s (the very first start: {first:.2f} s)")

    # Settings files with lines that are no settings, each started twice: the game writes those lines back.
    ini = game.folder / "Data/Torvell.ini"
    clean = ini.read_bytes()
    for what, lines in (("one 1 MB unknown key", b"[Options]\n" + b"K" * 2**20 + b"=1\n"),
                        ("1 MB of random bytes", random.Random(41).randbytes(2**20)),
                        ("20,000 unknown lines", b"".join(b"Unknown%05d=1\n" % i for i in range(20000)))):
        ini.write_bytes(clean + lines)
        print(f"first screen with {what} in the settings: {seconds_to_first_screen(game):.2f} s, "
              f"then {seconds_to_first_screen(game):.2f} s")
    ini.write_bytes(clean)

    # A wheel of songs alone, without headers or lotteries.
    game.start_on_title_menu("--metric=MusicWheel::ShowRoulette=0", "--metric=MusicWheel::ShowRandom=0",
                             MusicWheelUsesSections=0, EventMode=1, DelayedEscape=0, MenuTimer=0)
    for screen in ("ScreenSelectStyle", "ScreenSelectPlayMode", "ScreenSelectMusic"):
        game.press("Return")
        game.wait_for_screen(screen)

    memory = []
    # Tab hurries the transitions.
    with game.holding("Tab"):
        for _ in range(SONGS):
            play_the_start_of_a_song(game)
            memory.append(resident_megabytes(game))
    print(f"memory after song 1: {memory[0]:.0f} MB, {WARM_UP}: {memory[WARM_UP - 1]:.0f} MB, {SONGS}: {memory[-1]:.0f} MB")

    loads = {}
    for screen, seconds in re.findall(r"Loaded (Screen\w+) in ([\d.]+)", game.log()):
        loads.setdefault(screen, []).append(float(seconds))
    for screen, seconds in loads.items():
        print(f"{screen:24} loads in at most {max(seconds):.3f} s (at best {min(seconds):.3f})")

    # The attract loop's pages, each on a fresh start, so that none of their pictures is loaded yet.
    for screen in ("ScreenRanking", "ScreenUnlock", "ScreenMusicScroll", "ScreenCredits"):
        game.start_on(screen)
        seconds = float(re.search(rf"Loaded {screen} in ([\d.]+)", game.log())[1])
        game.quit()
        print(f"{screen:24} loads in {seconds:.3f} s on a fresh start")
