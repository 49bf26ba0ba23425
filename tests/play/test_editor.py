"""A chart is made by keys in the step editor, and then played."""
import contextlib
import re
import shutil
import time

import pytest

import network
import stage

SAVE = 3
SONG_INFO = 7
EXIT = 11
SLOWEST_FRAME = 0.7


def open_editor(game):
    game.press("Return")
    game.wait_for_screen("ScreenEdit")


def choose_in_main_menu(game, row):
    game.press("Escape")
    game.wait_for_screen("ScreenMiniMenu")
    game.press(*["Down"] * row, "Return")


def press_while_holding(game, held, *keys):
    """The editor asks which number keys are held when a frame gets round to a key that moves the cursor, so slow
    frames need time on both sides."""
    time.sleep(SLOWEST_FRAME)
    with game.holding(held):
        game.press(*keys)
        time.sleep(SLOWEST_FRAME)


def only_song(game, rows, title="Draft", **options):
    """It is the first song of the first group, so the editor's menu opens on it."""
    for group in (game.folder / "Songs").iterdir():
        group.rename(game.folder / f"Unused {group.name}")
    return stage.Song(game, title, rows, difficulty="Easy", **options)


def edit_one_song(game, row):
    """Opens the editor on the only song, adds a step in the second row and chooses that row of the main menu."""
    game.start_on("ScreenEditMenu")
    open_editor(game)
    game.press("Down", "2")
    choose_in_main_menu(game, row)


def rows_of(song, difficulty):
    chart, = (text for text in song.chart.read_text().split("#NOTES:")[1:] if f"{difficulty}:" in text)
    return re.findall(r"^[0-3M]{4}(?=;?$)", chart, re.MULTILINE)


def test_a_new_chart_is_saved_and_can_be_played_after_a_restart(game):
    song = only_song(game, ["1000"] + ["0000"] * 7)
    game.start_on_title_menu()
    game.choose_on_title_menu("EditSteps")
    game.wait_for_screen("ScreenEditMenu")
    game.press("Down", "Down", "Down", "Right", "Down", "Down", "Down", "Right", "Right", "Return")
    game.wait_for_log("Blank Steps created")
    open_editor(game)

    game.press("1", "Down", "4", "Down")
    press_while_holding(game, "2", "Down", "Down")
    game.press("F8", "Down", "F10")
    # Shift counts as it was at the key, however soon it is let go.
    with game.holding("Shift_L"):
        game.press("3", seconds=0)
    choose_in_main_menu(game, SAVE)
    game.wait_for_log("Saved as QN and DWI")
    game.quit()

    assert rows_of(song, "Medium") == ["1000", "0001", "0200", "0000", "0300", "00M0", "0000", "0000"]
    text = "".join(song.chart.read_text().split())
    assert "#BPMS:0.000=120.000,4.000=120.020;#STOPS:5.000=0.020;" in text
    dwi = "".join(song.chart.with_suffix(".dwi").read_text().split())
    assert re.search(r"#SINGLE:ANOTHER:1:40602!2000200*;", dwi), dwi
    assert "#CHANGEBPM:16.000=120.020;" in dwi and "#FREEZE:20.000=20.000;" in dwi

    song.difficulty = "Medium"
    stage.start_stage(game, song, AutoPlay=1)
    game.wait_for_log("Stage cleared")


@pytest.mark.parametrize("bpm, stall, threaded", [(90, "0", 1), (240, "0.15", 1), (240, "0.15", 0)])
def test_recording_puts_presses_on_the_snap(game, bpm, stall, threaded):
    # Six frames a second are long beside a beat that lasts a quarter of a second: taps and both ends of each hold
    # must come from when their keys went down and up.
    song = only_song(game, ["0000"] * 16, bpm=bpm)
    game.start_on("ScreenEditMenu", ThreadedInput=threaded, env=dict(TORVELL_FRAME_STALL_SECONDS=stall))
    open_editor(game)
    game.press("space", *["Next"] * 4, "space")
    time.sleep(SLOWEST_FRAME)
    with game.holding("Control_L", "r"):
        first_row = -float(game.wait_for_log(r"Starting playback at (\S+)")[1]) + time.monotonic()
    first_row += stage.SOUND_LEAD_SECONDS

    song.rows = ["1000", "0100", "0011", "0000", "2000", "0000", "3200", "0000", "0300", "0000", "2002", "0000", "0000",
                 "3003", "0000", "0100"]
    song.play(game, first_row=first_row, late=-0.04)
    game.wait_for_log("Playback stopped")
    choose_in_main_menu(game, SAVE)
    game.wait_for_log("Saved as")
    assert rows_of(song, "Easy") == song.rows, (rows_of(song, "Easy"), song.rows)


def test_a_chart_whose_name_leaves_no_room_for_its_backups_suffix_is_still_backed_up_by_a_save(game):
    # The chart's name takes 254 of the 255 bytes that a name may have.
    song = only_song(game, ["1000"] + ["0000"] * 3, title="D" * 251)
    before = song.chart.read_text()
    edit_one_song(game, SAVE)
    game.wait_for_log("Saved as QN and DWI")
    game.quit()

    assert rows_of(song, "Easy") == ["1000", "0100", "0000", "0000"]
    backups = [path for path in song.folder.iterdir() if path.suffix == ".old"]
    assert [path.read_text() for path in backups] == [before]
    assert not [warning for warning in game.warnings() if "too long" in warning]


def test_leaving_with_work_that_was_not_saved_asks_first(game):
    song = only_song(game, ["1000"] + ["0000"] * 3)
    saved = song.chart.read_text()
    edit_one_song(game, EXIT)
    game.wait_for_screen("ScreenPrompt")
    game.press("Return")
    game.wait_for_screen("ScreenEdit")

    choose_in_main_menu(game, EXIT)
    game.wait_for_screen("ScreenPrompt")
    game.press("Right", "Return")
    game.wait_for_screen("ScreenEditMenu")
    assert song.chart.read_text() == saved


def test_held_keys_stop_at_what_a_song_file_holds_and_the_save_reads_back_quietly(game):
    # Beat 0 lies five minutes before the music, so the preview is worked out from before it too.
    song = only_song(game, ["1000"] + ["0000"] * 3, OFFSET=299.5, STOPS="0=299.5")
    game.start_on("ScreenEditMenu")
    open_editor(game)
    for key, what in (("F12", "The offset"), ("F10", "A stop")):
        with game.holding(key):
            game.wait_for_log(f"{what} goes no further than 300 seconds.")
    choose_in_main_menu(game, SAVE)
    game.wait_for_log("Saved as QN and DWI")
    game.quit()

    text = "".join(song.chart.read_text().split())
    assert "#OFFSET:300.000;" in text and "#STOPS:0.000=300.000;" in text
    assert "#SAMPLESTART:0.000;" in text
    game.start_on("ScreenEditMenu")
    assert [warning for warning in game.warnings() if "makes no sense" in warning] == []


@contextlib.contextmanager
def connected_on(game, screen):
    """Starts on that screen as the client of a server that the test speaks for."""
    with network.port_to_ourselves(), network.listen() as listener:
        game.start(*game.first_screen(screen), "--netip=127.0.0.1")
        with network.accept_game(listener) as server:
            assert server.receive() == b"\2\1Torvell 2 1.0\0"
            server.send(b"\x82\1Hall\0")
            game.wait_for_screen(screen)
            yield server
    assert "ScreenNetSelectMusic" not in game.log()


def call_to_selection(game, server):
    """The server calls every machine to its song selection, which would lose the work in hand."""
    server.send(b"\x8adance\0single\0")
    game.wait_for_log("staying on this screen, whose changes are not saved")


def test_the_servers_call_keeps_a_take_that_is_being_recorded(game):
    song = only_song(game, ["0000"] * 4, bpm=90)
    with connected_on(game, "ScreenEditMenu") as server:
        open_editor(game)
        game.press("space", "Next", "space")
        time.sleep(SLOWEST_FRAME)
        with game.holding("Control_L", "r"):
            first_row = -float(game.wait_for_log(r"Starting playback at (\S+)")[1]) + time.monotonic()
        stage.sleep_until(first_row + song.row_seconds)
        game.press("Left")
        call_to_selection(game, server)
        game.wait_for_log("Playback stopped")
        choose_in_main_menu(game, SAVE)
        game.wait_for_log("Saved as")
    assert "1000" in rows_of(song, "Easy")


def test_the_servers_call_keeps_a_title_being_typed(game):
    song = only_song(game, ["1000"] + ["0000"] * 3)
    with connected_on(game, "ScreenEditMenu") as server:
        open_editor(game)
        choose_in_main_menu(game, SONG_INFO)
        game.wait_for_screen("ScreenMiniMenu")
        game.press("Return")
        game.wait_for_screen("ScreenTextEntry")
        game.press("x")
        call_to_selection(game, server)
        game.press("Return")
        game.wait_for_screen("ScreenEdit")
        choose_in_main_menu(game, SAVE)
        game.wait_for_log("Saved as")
    assert "#TITLE:Draftx;" in song.chart.read_text()


def test_the_servers_call_keeps_a_choice_in_the_course_editors_menu(game):
    song = only_song(game, ["1000"] * 4)
    shutil.rmtree(game.folder / "Courses")
    stage.write_course(game, "Set", [song])
    with connected_on(game, "ScreenEditCoursesMenu") as server:
        game.press("Down", "Return")
        game.wait_for_screen("ScreenMiniMenu")
        game.press("Right")
        call_to_selection(game, server)
        game.press("Return")
        game.wait_for_screen("ScreenEditCoursesMenu")
        game.press("Down", "Return")
        game.wait_for_log("Course saved.")
    assert "#REPEAT:YES;" in (game.folder / "Courses/Set.crs").read_text()
