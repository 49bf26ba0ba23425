"""A stage in the real program: how it ends, what it draws, what it sounds like and what auto-sync does to the song's
file."""
import os
import re
import signal
import statistics
import subprocess
import time
import wave

import numpy as np
import pytest
from PIL import ImageStat
from Xlib import X

from stage import (HOLDS_AND_MINES, PAD_1, PAD_2, STEP, TAP_HIT_MINE, TAP_MISS, Song, judged_steps, play_holds_and_mines, play_keys,
                   sleep_until, start_stage, write_course, write_wav)

WALK = ["1000", "0100", "0010", "0001"]
# Four minutes with a note at each end: only a key held down ends it within a wait.
SPARSE = ["1000"] + ["0000"] * 478 + ["1000"]


def colour_at(image, box):
    return ImageStat.Stat(image.crop(box)).mean


def test_two_players_clear_a_song_after_the_stage_card(game):
    song = Song(game, "Short", WALK + ["2000", "0000", "3001", "0110"])
    start_stage(game, song, style="versus", screen="ScreenStage")
    song.play(game, PAD_1, PAD_2)

    game.wait_for_log("Stage cleared")
    game.wait_for_log("Loading screen ScreenEvaluationStage")
    assert len(judged_steps(game)) == 2 * 8


@pytest.mark.parametrize("threaded", [1, 0])
def test_steps_in_time_stay_in_time_while_the_main_thread_stalls(game, threaded):
    # Each frame outlasts the time that a note stays open after it is due. The input thread stamps the keys meanwhile;
    # without it, the X server's times of the keys read after the stall tell when they were made.
    song = Song(game, "Stalled", WALK * 3 + ["2000", "0000", "3000", "0001"])
    start_stage(game, song, ThreadedInput=threaded,
                env=dict(TORVELL_FRAME_STALL_SECONDS="0.4", TORVELL_LOG_TEXTS="1"))
    song.play(game)
    game.wait_for_log("Stage cleared")
    game.wait_for_log("Loading screen ScreenEvaluationStage")
    # Every step is judged, each against its own note: the next one in its column is four rows away.
    errors = judged_steps(game)
    assert len(errors) == 14 and max(map(abs, errors)) < song.row_seconds / 2, errors
    game.wait_for_log(r'Text OKNumberP1: " *1"')


def server_times_of_presses(desktop):
    """The X server's time, in seconds, of each key press that the game's window has had since the last call."""
    times = []
    while desktop.x.pending_events():
        if (event := desktop.x.next_event()).type == X.KeyPress:
            times.append(event.time / 1000)
    return times


@pytest.mark.parametrize("threaded", [1, 0])
def test_a_step_made_while_the_whole_game_is_stopped_is_judged_at_its_own_time(game, threaded):
    # The X server goes on and dates the key, as it would while the machine swaps or the game is stopped by a signal.
    song = Song(game, "Stopped", WALK * 3)
    start_stage(game, song, ThreadedInput=threaded)
    first_row = song.wait_for_music(game)
    game.desktop.windows()[-1].change_attributes(event_mask=X.KeyPressMask)
    stopped = 6
    for second, key, down in song.key_events(PAD_1):
        row = round(second / song.row_seconds)
        if row == stopped and down:
            sleep_until(first_row + second - 0.1)
            os.kill(game.process.pid, signal.SIGSTOP)
        sleep_until(first_row + second)
        game.desktop.set_key(key, down)
        if row == stopped and not down:
            sleep_until(first_row + second + 0.16)
            os.kill(game.process.pid, signal.SIGCONT)
    game.wait_for_log("Stage cleared")

    # How early each step was judged, and how late its key was made by the server's clock: the sum is the same for
    # every step but for the error of its stamp.
    made = server_times_of_presses(game.desktop)
    errors = [early + (when - made[0] - row * song.row_seconds)
              for row, (early, when) in enumerate(zip(judged_steps(game), made, strict=True))]
    others = errors[:stopped] + errors[stopped + 1:]
    # Read once a frame, a key that came within 3 ms of its read keeps that later stamp.
    tolerance = 0.002 if threaded else 0.005
    assert abs(errors[stopped] - statistics.median(others)) < tolerance, " ".join(f"{e * 1000:.2f}" for e in errors)


def play_with_stops(game, first_row, events):
    """Presses and releases keys at their (second, key, down) from the first row on; where down is None, the key
    "stop" stops the whole game and any other lets it go on."""
    for second, key, down in sorted(events):
        sleep_until(first_row + second)
        if down is None:
            os.kill(game.process.pid, signal.SIGSTOP if key == "stop" else signal.SIGCONT)
        else:
            game.desktop.set_key(key, down)


@pytest.mark.parametrize("stopped, threaded, let_go, held", [(5, 0, 0.3, 0), (5, 1, 0.3, 0), (5, 0, None, 1), (2, 0, 0.3, 0)])
def test_a_hold_let_go_while_the_whole_game_is_stopped_is_lost_however_long_the_stop(game, stopped, threaded, let_go,
                                                                                     held):
    # One hold of 16 beats; the game stops a second into it, and the key is let go and pressed again during the stop.
    song = Song(game, "Stopped", ["2000"] + ["0000"] * 15 + ["3000"] + ["0000"] * 3)
    start_stage(game, song, ThreadedInput=threaded, env=dict(TORVELL_LOG_TEXTS="1"))
    first_row = song.wait_for_music(game)
    events = [(0, "Left", True), (16 * song.row_seconds + 0.04, "Left", False), (1, "stop", None),
              (1 + stopped, "go on", None)]
    if let_go is not None:
        events += [(1.5, "Left", False), (1.5 + let_go, "Left", True)]
    play_with_stops(game, first_row, events)
    game.wait_for_log("Loading screen ScreenEvaluationStage")
    assert int(game.wait_for_log(r'Text OKNumberP1: " *(\d+)"')[1]) == held
    assert [int(step[1]) > TAP_MISS for step in STEP.finditer(game.log())] == [True]


# Five mines on the left, two seconds apart, and nothing else.
MINES = ["0000"] * 4 + (["M000"] + ["0000"] * 3) * 5


@pytest.mark.parametrize("threaded", [1, 0])
@pytest.mark.parametrize("let_go, hit", [(-0.1, 0), (0.5, 5)])
def test_a_mine_is_judged_on_the_panel_as_it_was_when_the_mine_passed_through_a_stop(game, threaded, let_go, hit):
    # The panel goes down half a second before each mine and up so long after it (before it when negative), and the
    # whole game is stopped from 0.2 s before each mine to 0.1 s after.
    song = Song(game, "Mined", MINES)
    start_stage(game, song, ThreadedInput=threaded)
    first_row = song.wait_for_music(game)
    events = []
    for mine in (number * song.row_seconds for number, row in enumerate(MINES) if row[0] == "M"):
        events += [(mine - 0.5, "Left", True), (mine + let_go, "Left", False), (mine - 0.2, "stop", None),
                   (mine + 0.1, "go on", None)]
    play_with_stops(game, first_row, events)
    game.wait_for_log("Loading screen ScreenEvaluationStage")
    assert [int(step[2]) for step in STEP.finditer(game.log()) if int(step[1]) == TAP_HIT_MINE] == [0] * hit


def take_the_keys(desktop, how, window):
    """Gives another window the focus, or has it take the whole keyboard as a menu does; None gives them back."""
    if how == "grab" and window is None:
        desktop.x.ungrab_keyboard(X.CurrentTime)
    elif how == "grab":
        assert window.grab_keyboard(True, X.GrabModeAsync, X.GrabModeAsync, X.CurrentTime) == X.GrabSuccess
    else:
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
    desktop.x.sync()


def start_a_hold_beside_another_window(game, threaded):
    """Starts a stage of one hold of 8 s, with a window of another program to take the keys; gives the moment of the
    first row, the game's window and the other one."""
    song = Song(game, "Unfocused", ["2000"] + ["0000"] * 15 + ["3000"] + ["0000"] * 3)
    start_stage(game, song, ThreadedInput=threaded, env=dict(TORVELL_LOG_TEXTS="1"))
    first_row = song.wait_for_music(game)
    ours = game.desktop.windows()[-1]
    other = game.desktop.x.screen().root.create_window(0, 0, 100, 100, 0, X.CopyFromParent, X.InputOnly,
                                                       override_redirect=True)
    other.map()
    return first_row, ours, other


@pytest.mark.parametrize("threaded", [1, 0])
@pytest.mark.parametrize("how", ["focus", "grab"])
@pytest.mark.parametrize("back", [None, 7.9])
def test_a_hold_let_go_while_another_window_has_the_keys_is_lost(game, threaded, how, back):
    # A second into the hold another window takes the keys, and the key goes up there half a second later.
    # They come back just before the hold ends, or not at all.
    first_row, ours, other = start_a_hold_beside_another_window(game, threaded)
    events = [(0, lambda: game.desktop.set_key("Left", True)), (1, lambda: take_the_keys(game.desktop, how, other)),
              (1.5, lambda: game.desktop.set_key("Left", False))]
    if back is not None:
        events.append((back, lambda: take_the_keys(game.desktop, how, None if how == "grab" else ours)))
    for second, act in events:
        sleep_until(first_row + second)
        act()
    game.wait_for_log("Loading screen ScreenEvaluationStage")
    assert int(game.wait_for_log(r'Text OKNumberP1: " *(\d+)"')[1]) == 0


@pytest.mark.parametrize("threaded", [1, 0])
@pytest.mark.parametrize("back", [None, 8.5])
def test_a_hold_let_go_in_another_window_while_the_whole_game_is_stopped_is_lost(game, threaded, back):
    # The same hold of 8 s; the game stops a second into it, and another window takes the keys before the key goes
    # up there. The game goes on only after the hold's end, with the keys given back just before, or not at all.
    first_row, ours, other = start_a_hold_beside_another_window(game, threaded)
    events = [(0, lambda: game.desktop.set_key("Left", True)),
              (1, lambda: os.kill(game.process.pid, signal.SIGSTOP)),
              (1.3, lambda: take_the_keys(game.desktop, "focus", other)),
              (1.5, lambda: game.desktop.set_key("Left", False)),
              (9, lambda: os.kill(game.process.pid, signal.SIGCONT))]
    if back is not None:
        events.append((back, lambda: take_the_keys(game.desktop, "focus", ours)))
    for second, act in sorted(events, key=lambda event: event[0]):
        sleep_until(first_row + second)
        act()
    game.wait_for_log("Loading screen ScreenEvaluationStage")
    assert int(game.wait_for_log(r'Text OKNumberP1: " *(\d+)"')[1]) == 0


# A hold across one toggle, and two toggles in a row; each Alt+Enter comes 0.35 s before a step, so that the step is
# made while the window is made anew.
TOGGLED = WALK * 2 + ["2000", "0100", "3000", "0001"] + WALK
TOGGLED_BEFORE_ROWS = [4, 9, 13]


@pytest.mark.parametrize("threaded", [1, 0])
@pytest.mark.parametrize("windowed", [1, 0])
def test_steps_made_while_alt_enter_makes_a_new_window_are_judged_at_their_own_times(game, windowed, threaded):
    song = Song(game, "Toggled", TOGGLED)
    start_stage(game, song, Windowed=windowed, ThreadedInput=threaded, env=dict(TORVELL_LOG_TEXTS="1"))
    toggles = [row * song.row_seconds - 0.35 for row in TOGGLED_BEFORE_ROWS] + [13 * song.row_seconds - 0.2]
    events = song.key_events(PAD_1)
    for second in toggles:
        events += [(second - 0.03, "Alt_L", True), (second, "Return", True), (second + 0.03, "Return", False),
                   (second + 0.05, "Alt_L", False)]
    first_row = song.wait_for_music(game)
    presses = play_keys(game, first_row, events)
    game.wait_for_log("Loading screen ScreenEvaluationStage")
    # Two toggles that wait for the same frame, as the last two may on a busy machine, come to no new window.
    rebuilt = len(re.findall('Text Message: "(Windowed|Fullscreen) 640x480', game.log()))
    merged = sum(int(n) - int(n) % 2 for n in re.findall(r"Alt\+Enter pressed (\d+) times in one frame", game.log()))
    assert rebuilt + merged == len(toggles)
    assert game.wait_for_log(r'Text OKNumberP1: " *(\d+)"')[1] == "1", "the hold kept down through a toggle"

    # How early each step was judged, and how late its key was sent: the sum is the same for every step but for the
    # error of its stamp.
    downs = [(second, key) for second, key, down in sorted(events) if down]
    lateness = [when - first_row - second for when, (second, key) in zip(presses, downs) if key in PAD_1]
    judged = judged_steps(game)
    assert len(judged) == len(lateness), judged
    errors = [early + late for early, late in zip(judged, lateness)]
    assert max(abs(error - statistics.median(errors)) for error in errors) < 0.02, " ".join(
        f"{error * 1000:.1f}" for error in errors)


@pytest.mark.parametrize("stall, threaded", [("0.2", 1), ("0.4", 1), ("0.4", 0)])
@pytest.mark.parametrize("let_go, held", [(0.1, 8), (0.3, 0)])
def test_holds_and_mines_keep_their_time_while_the_main_thread_stalls(game, stall, threaded, let_go, held):
    song = Song(game, "Held", HOLDS_AND_MINES)
    start_stage(game, song, ThreadedInput=threaded, env=dict(TORVELL_FRAME_STALL_SECONDS=stall, TORVELL_LOG_TEXTS="1"))
    assert play_holds_and_mines(game, song, let_go) == (held, 3)


@pytest.mark.parametrize("add", [0, -0.01])
@pytest.mark.parametrize("let_go, held", [(None, 8), (0.25, 0)])
def test_an_ok_window_of_nothing_keeps_the_holds_kept_down_and_loses_those_let_go(game, add, let_go, held):
    song = Song(game, "Held", HOLDS_AND_MINES)
    start_stage(game, song, env=dict(TORVELL_LOG_TEXTS="1"), JudgeWindowSecondsOK=0, JudgeWindowAdd=add)
    assert play_holds_and_mines(game, song, let_go) == (held, 3)


def test_a_song_finished_by_autoplay_is_graded_on_the_steps_taken_by_hand(game):
    song = Song(game, "Handed over", WALK * 4)
    start_stage(game, song, JudgeWindowScale=4)
    first_row = song.wait_for_music(game)
    for second, key, down in song.key_events(PAD_1)[:8]:
        sleep_until(first_row + second)
        game.desktop.set_key(key, down)
    game.press("F1")
    game.wait_for_log("Loading screen ScreenEvaluationStage")
    game.wait_for_log(r"GetGrade: Actual: 8\.000000, Possible: 32\.000000")
    assert game.wait_for_log(r"GetGrade: Grade: (\w+)")[1] == "Tier07"


def test_standing_still_fails(game):
    # Four minutes long, so that only leaving at the failure ends it within the wait.
    song = Song(game, "Long", WALK * 240, rows_per_beat=2)
    start_stage(game, song, "--metric=ScreenGameplay::ShowEvaluationOnFail=0")
    game.wait_for_log("Player 0 failed")
    game.wait_for_log("Loading screen ScreenGameOver")


def test_a_battery_asked_for_no_lives_still_runs_out(game):
    song = Song(game, "Long", WALK * 240, rows_per_beat=2)
    start_stage(game, song, "--metric=ScreenGameplay::ShowEvaluationOnFail=0", modifiers="battery,0 lives")
    game.wait_for_log("Player 0 failed")
    game.wait_for_log("Loading screen ScreenGameOver")
    told = '"0 lives" asks for fewer lives than a battery holds; 1 is used.'
    assert len([warning for warning in game.warnings() if told in warning]) == 1


@pytest.mark.parametrize("key, outcome, screen", [("Return", "Stage failed", "ScreenEvaluationStage"),
                                                  ("Escape", "Player 1 went back", "ScreenSelectMusic")])
def test_holding_start_gives_up_and_holding_back_leaves(game, key, outcome, screen):
    song = Song(game, "Sparse", SPARSE)
    start_stage(game, song)
    game.wait_for_log("ScreenGameplay is ready")
    with game.holding(key):
        game.wait_for_log(outcome)
    game.wait_for_log("Loading screen " + screen)


def test_back_held_on_after_leaving_a_song_leaves_nothing_else(game):
    song = Song(game, "Sparse", SPARSE)
    start_stage(game, song)
    game.wait_for_log("ScreenGameplay is ready")
    with game.holding("Escape"):
        game.wait_for_log("Player 1 went back")
        game.wait_for_screen("ScreenSelectMusic")
        # Long enough for its repeats to have taken the music selection back to the title menu.
        time.sleep(3)
    assert "Loading screen" not in game.log()[game.log_position:]


def bright_pixels_between_the_pads(image):
    """Over the field and in the gap between the helper's two pads, where only a dancer of the song's own would stand.
    The song's progress line, the judgment's and the helper's own dancer are left out."""
    return sum(sum(pixel) > 400 for box in ((260, 55, 400, 185), (290, 240, 350, 400))
               for pixel in image.convert("RGB").crop(box).getdata())


def test_a_beginners_course_runs_through_with_the_helper_and_its_dancer_alone(game):
    songs = [Song(game, title, WALK * 4, difficulty="Beginner") for title in ("One", "Two")]
    write_course(game, "Pair", songs)
    # A character with a model, and no notes or receptors in the way.
    start_stage(game, None, course="Pair", mode="nonstop", modifiers="stealth,dark", ShowBeginnerHelper=1,
                ShowDancingCharacters=1, AutoPlay=1)
    for song in songs:
        first_row = song.wait_for_music(game)
        for moment in (3, 4, 5):
            sleep_until(first_row + moment)
            assert bright_pixels_between_the_pads(game.screenshot()) < 100
    game.wait_for_log("Stage cleared")
    game.wait_for_log("Stage finished at index 1/2")


@pytest.mark.parametrize("answer", ["yes", "no"])
def test_auto_sync_saves_the_offset_only_when_asked(game, answer):
    song = Song(game, "Late", WALK * 5, rows_per_beat=2)
    before = song.chart.read_text()
    start_stage(game, song, modifiers="autosync,failoff")
    song.play(game, late=0.06)
    game.wait_for_log("ScreenPrompt is ready")
    if answer == "yes":
        game.press("Left")
    game.press("Return")
    game.wait_for_log("Loading screen ScreenEvaluationStage")

    if answer == "no":
        assert song.chart.read_text() == before
    elif "Offset NOT corrected" in game.log():
        pytest.skip("the machine is too busy to step evenly")
    else:
        offset = float(re.search(r"#OFFSET:(.*);", song.chart.read_text())[1])
        assert offset == pytest.approx(statistics.mean(judged_steps(game)[:16]), abs=0.002)
        assert offset < -0.02


def test_the_life_bars_fill_from_opposite_ends_over_a_movie_and_lyrics(game):
    song = Song(game, "Show", ["1000"] + ["0000"] * 38 + ["1000"], BGCHANGES="0=clip.avi=1=0=0=1", LYRICSPATH="words.lrc")
    subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "color=lime:64x64:d=2", song.folder / "clip.avi"], check=True)
    (song.folder / "words.lrc").write_text("[COLOUR]0xFF0000\n[00:01.00]" + "M" * 20 + "\n[00:15.00]end\n")
    start_stage(game, song, style="versus", AutoPlay=1, ShowDancingCharacters=0)
    sleep_until(song.wait_for_music(game) + 2.5)
    image = game.screenshot()

    for full, empty in ((60, 260), (580, 380)):
        assert max(colour_at(image, (full, 12, full + 4, 18))) > 150
        assert max(colour_at(image, (empty, 12, empty + 4, 18))) < 20
    red, green, _ = colour_at(image, (300, 280, 340, 320))
    assert green > 80 > red
    assert colour_at(image, (200, 392, 440, 404))[0] > red + 40


def onsets(samples, hertz, rate=44100):
    """The seconds at which a tone of that pitch begins to sound, to the millisecond."""
    hop, window = rate // 1000, rate // 100
    t = np.arange(window) / rate
    probe = np.exp(-2j * np.pi * hertz * t)
    level = np.array([abs(np.dot(samples[i:i + window], probe)) for i in range(0, len(samples) - window, hop)])
    loud = level > level.max() / 2
    return [i / 1000 for i in np.flatnonzero(loud[1:] & ~loud[:-1]) + 1]


def test_the_assist_tick_is_heard_with_every_row_of_notes(game, sound_card, tmp_path):
    # The music beeps at 880 Hz on every beat, so on every row, every 0.6 s; the tick is a higher tone.
    song = Song(game, "Ticks", ["1000", "0000", "0110", "0001", "0000", "1000", "M000", "0001"], bpm=100)
    t = np.arange(441) / 44100
    with wave.open(str(game.folder / "Themes/default/Sounds/ScreenGameplay assist tick.wav"), "wb") as file:
        file.setparams((1, 2, 44100, 0, "NONE", ""))
        file.writeframes((np.sin(2 * np.pi * 3000 * t) * 9000).astype("<i2").tobytes())

    with sound_card.recording(tmp_path / "heard.wav"):
        start_stage(game, song, modifiers="assisttick", sound_card=sound_card, AutoPlay=1)
        song.wait_for_music(game)
        game.wait_for_log("Loading screen ScreenEvaluationStage")

    with wave.open(str(tmp_path / "heard.wav")) as file:
        left = np.frombuffer(file.readframes(file.getnframes()), "<i2")[::file.getnchannels()].astype(float)
    beats, ticks = onsets(left, 880), onsets(left, 3000)
    assert [round((tick - ticks[0]) / 0.6) for tick in ticks] == [0, 2, 3, 5, 7]
    assert all(min(abs(tick - beat) for beat in beats) < 0.01 for tick in ticks), (ticks, beats)


def test_the_announcer_comments_on_the_stage_and_its_result(game):
    occasions = ["gameplay ready", "gameplay here we go normal", "gameplay comment good", "gameplay comment hot",
                 "gameplay 100 combo", "gameplay cleared", "evaluation new record"]
    for occasion in occasions:
        folder = game.folder / "Announcers/Voice" / occasion
        folder.mkdir(parents=True)
        write_wav(folder / "voice.wav", bytes(4000))
    (game.folder / "Data/GamePrefs.ini").write_text("[dance]\nAnnouncer=Voice\n")

    # A comment 6 s into the dance, the 100 combo 3 s later, and the song over before the next comment is due.
    song = Song(game, "Fast", WALK * 35, bpm=240, rows_per_beat=4)
    start_stage(game, song, "--metric=ScreenGameplay::SecondsBetweenComments=6", JudgeWindowScale=4)
    song.play(game)
    game.wait_for_screen("ScreenEvaluationStage")
    spoken = re.findall(r"LoadSound\( 'Announcers/Voice/(.*)/voice.wav' \)", game.log())
    assert len(spoken) == 6 and spoken[2].startswith("gameplay comment")
    del spoken[2]
    assert spoken == ["gameplay ready", "gameplay here we go normal", "gameplay 100 combo", "gameplay cleared",
                      "evaluation new record"]
