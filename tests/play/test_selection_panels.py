"""What the music selection and the player options show around the chosen chart, read off the real screens."""
import os
import re
import signal
import time
import wave

import numpy as np
import pytest
from Xlib import X

from harness import update_ini
from results import LENIENT, empty_library, go_to_wheel, pass_through
from stage import SAMPLE_RATE, Song, write_wav

TEXTS = dict(TORVELL_LOG_TEXTS="1")
# The banner of the music selection, and the strip under it inside its frame.
BANNER = (24, 54, 304, 104)
STRIP = (24, 107, 304, 123)
# The column under the banner, where the players' options stand above the Time line.
UNDER_BANNER = (24, 100, 304, 200)
# On the player options, where a box beside the Difficulty row would stand.
BESIDE_DIFFICULTY = (505, 86, 570, 117)


def last_text(game, name):
    """What the text shows last; a text that was never given one shows nothing."""
    return ([""] + re.findall(rf'Text {name}: "(.*)"', game.log()))[-1]


def is_bright(pixel):
    return min(pixel) > 140


def is_purple(pixel):
    red, green, blue = pixel
    return blue > 80 and blue - green > 40


def is_player_1(pixel):
    red, green, blue = pixel
    return red < 120 and green > 150 and blue > 150


def is_player_2(pixel):
    red, green, blue = pixel
    return red > 200 and green < 120 and blue > 120


def count(image, box, test):
    return sum(map(test, image.crop(box).getdata()))


def rows_where(image, box, test):
    left, top, right, bottom = box
    return [y for y in range(top, bottom) if any(test(image.getpixel((x, y))) for x in range(left, right))]


def test_an_unplayed_chart_says_so_once_and_the_song_options_stand_clear_of_the_banner(game):
    empty_library(game)
    song = Song(game, "Short", ["1000", "0100", "0010", "0001"] * 2, difficulty="Easy")
    go_to_wheel(game, NumArcadeStages=3, env=TEXTS)
    assert last_text(game, "MachineHighScoreText") == "None yet"
    assert last_text(game, "MachineHighNameText") == ""
    assert "0.00%" not in game.log()

    # An easy chart leaves the next stage failing at the end only, which the song options then say.
    game.press("Return")
    song.play(game)
    pass_through(game, "ScreenEvaluationStage")
    game.wait_for_screen("ScreenSelectMusic")
    assert last_text(game, "SongOptions") == "Fail at end"
    assert last_text(game, "MachineHighScoreText").endswith("%")
    time.sleep(1)
    screen = game.screenshot()
    assert count(screen, STRIP, is_bright) > 20
    assert count(screen, STRIP, is_purple) == 0
    assert count(screen, BANNER, is_purple) > 1000


def is_blank_stand_in(pixel):
    red, green, blue = pixel
    return red > 200 and green < 60 and blue > 200


def test_a_banner_that_is_no_picture_shows_as_no_banner_does_on_every_screen(game):
    empty_library(game)
    song = Song(game, "Words", ["1000", "0100", "0010", "0001"] * 2, BANNER="banner.png")
    (song.folder / "banner.png").write_text("This is where the banner will go.\n")
    go_to_wheel(game, "--metric=ScreenEvaluationStage::EndScreen=ScreenNameEntryTraditional")
    time.sleep(1)
    screens = [game.screenshot()]
    game.press("Return")
    song.play(game)
    for name in ("ScreenEvaluationStage", "ScreenNameEntryTraditional"):
        game.wait_for_screen(name)
        time.sleep(1)
        screens.append(game.screenshot())
        game.press("Return")

    # The fallback banner, as for a song without one.
    assert count(screens[0], BANNER, is_purple) > 1000
    for screen in screens:
        assert count(screen, (0, 0, 640, 480), is_blank_stand_in) == 0
    said = [warning for warning in game.warnings() if "banner.png" in warning]
    assert len(said) == 1 and "is not a picture that can be read" in said[0], said


def test_the_difficulty_row_of_the_player_options_shows_its_chart_once(game):
    go_to_wheel(game)
    # Chosen, then the options asked for at once.
    game.press("Return", "Return", seconds=0.05)
    game.wait_for_screen("ScreenPlayerOptions")
    time.sleep(0.5)
    assert count(game.screenshot(), BESIDE_DIFFICULTY, is_player_1) == 0
    game.press("Down")
    time.sleep(0.5)
    assert count(game.screenshot(), BESIDE_DIFFICULTY, is_player_1) == 0


def go_to_wheel_with_two_players(game):
    """The second player joins on the style's page."""
    game.start_on_title_menu(**LENIENT)
    game.press("Return")
    game.wait_for_screen("ScreenSelectStyle")
    game.press("KP_Enter", "Return")
    pass_through(game, "ScreenSelectPlayMode")
    game.wait_for_screen("ScreenSelectMusic")


def test_two_players_options_of_two_lines_lie_one_under_the_other_above_the_time_line(game):
    # Each level stands above its option's name.
    options = "50% Boost, 50% Drunk, 50% Hidden, 50% Tipsy, 50% Dark, 50% Reverse, 50% Bumpy"
    update_ini(game.folder / "Data/GamePrefs.ini", {"dance": {"DefaultModifiers": options}})
    go_to_wheel_with_two_players(game)
    time.sleep(1)
    screen = game.screenshot().convert("RGB")
    first = rows_where(screen, UNDER_BANNER, is_player_1)
    second = rows_where(screen, UNDER_BANNER, is_player_2)
    assert first and second
    assert first[-1] < second[0]
    left, _, right, bottom = UNDER_BANNER
    time_line = rows_where(screen, (left, second[-1] + 1, right, bottom), is_bright)
    assert time_line and time_line[0] - second[-1] >= 3, (second[-1], time_line[:1])


def test_both_players_cursors_show_on_a_choice_that_they_share(game):
    go_to_wheel_with_two_players(game)
    game.press("Return", "Return", seconds=0.05)
    game.wait_for_screen("ScreenPlayerOptions")
    # Both come down to the arrows, where each has chosen the first.
    game.press("Down", "KP_2", "Down", "KP_2")
    time.sleep(0.8)
    screen = game.screenshot().convert("RGB")
    # Above the choice's underlines, around its text.
    around_the_choice = (158, 112, 224, 135)
    assert count(screen, around_the_choice, is_player_1) > 20
    assert count(screen, around_the_choice, is_player_2) > 20


def test_a_chart_much_longer_than_its_music_gets_a_preview_that_plays_the_end_of_the_music(game, sound_card, tmp_path):
    # 32 s of chart and no preview tags, on 14 s of a rising tone whose pitch tells how far into it the wheel plays.
    empty_library(game)
    song = Song(game, "Long", ["1000"] * 64)
    t = np.arange(SAMPLE_RATE * 14) / SAMPLE_RATE
    write_wav(song.folder / "music.wav", (np.sin(2 * np.pi * (300 * t + 25 * t * t)) * 9000).astype("<i2").tobytes())
    go_to_wheel(game, sound_card=sound_card)
    with sound_card.recording(tmp_path / "heard.wav"):
        time.sleep(8)

    with wave.open(str(tmp_path / "heard.wav")) as file:
        left = np.frombuffer(file.readframes(file.getnframes()), "<i2")[::file.getnchannels()].astype(float)
    block = SAMPLE_RATE // 4
    blocks = left[:len(left) // block * block].reshape(-1, block)
    # The second of the music that each sounding block holds, from its pitch (300 Hz at 0 s, 50 Hz more each second).
    heard = [(abs(np.fft.rfft(samples)).argmax() * SAMPLE_RATE / block - 300) / 50
             for samples in blocks if samples.std() > 2000]
    assert len(heard) >= 16, heard
    # The preview is the last 12 s of the music, from 2 s to its end, however late the recording began.
    assert 1.5 < min(heard) and max(heard) < 14.5, heard


@pytest.mark.parametrize("threaded", [1, 0])
def test_a_held_wheel_stops_as_another_window_takes_the_focus(game, threaded):
    # At two songs a second, Right is held for 0.9 s, and then for 3 s more with another window in front; it goes up
    # there, and the focus comes back: the wheel moved as far as in the first 0.9 s alone, and no further.
    empty_library(game)
    for number in range(30):
        Song(game, f"Song {number:02}", ["1000"] * 4)
    go_to_wheel(game, env=TEXTS, MusicWheelSwitchSpeed=2, ThreadedInput=threaded)
    time.sleep(1)
    first = int(last_text(game, "Title").split()[1])
    ours = game.desktop.windows()[-1]
    other = game.desktop.x.screen().root.create_window(0, 0, 100, 100, 0, X.CopyFromParent, X.InputOnly,
                                                       override_redirect=True)
    other.map()
    game.desktop.set_key("Right", True)
    time.sleep(0.9)
    game.desktop.focus(other)
    time.sleep(3)
    game.desktop.set_key("Right", False)
    game.desktop.focus(ours)
    time.sleep(1.5)
    assert 1 <= int(last_text(game, "Title").split()[1]) - first <= 4


def test_a_stop_of_the_whole_game_is_no_time_for_a_held_wheel_to_move(game):
    # At two songs a second, Right held for 1.5 s moves three songs, and Left held as long brings the wheel back, though
    # a stop of 5 s comes into the hold of Right.
    empty_library(game)
    for number in range(30):
        Song(game, f"Song {number:02}", ["1000"] * 4)
    go_to_wheel(game, env=TEXTS, MusicWheelSwitchSpeed=2)
    time.sleep(1)
    first = last_text(game, "Title")
    for key, stop in (("Right", 5), ("Left", 0)):
        start = time.monotonic()
        game.desktop.set_key(key, True)
        if stop:
            time.sleep(0.5)
            os.kill(game.process.pid, signal.SIGSTOP)
            time.sleep(stop)
            os.kill(game.process.pid, signal.SIGCONT)
        time.sleep(max(0, start + stop + 1.5 - time.monotonic()))
        game.desktop.set_key(key, False)
        time.sleep(1)
        if stop:
            assert last_text(game, "Title") != first
    assert last_text(game, "Title") == first
