"""Starting, stopping and installing."""
import contextlib
import io
import os
import random
import re
import shutil
import signal
import socket
import struct
import threading
import time
import zipfile
from pathlib import Path

import pytest

from harness import SOURCE, Game, wait_until
from stage import PAD_1, Song, judged_steps, play_keys, start_stage


def scrambled(data):
    """An archive as packages under TVL/ store it."""
    table = bytes.fromhex("".join(re.findall(r"0x([0-9A-F]{2})", (SOURCE / "src/file/Scramble.cpp").read_text())))
    return bytes(byte ^ table[i % len(table)] for i, byte in enumerate(data))


class LoopbackDisplay(contextlib.AbstractContextManager):
    """An X display on the loopback address, in front of a real one, that does with each connection what `take` says."""

    def __init__(self, desktop):
        self.target = f"/tmp/.X11-unix/X{desktop.name.lstrip(':')}"
        self.taken = 0
        self.sockets = []
        self.listener = socket.socket()
        for number in range(100, 300):
            with contextlib.suppress(OSError):
                self.listener.bind(("127.0.0.1", 6000 + number))
                break
        self.name = f"127.0.0.1:{number}"
        self.listener.listen(16)
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            self.sockets.append(client)
            self.take(client)
            self.taken += 1

    def pass_to_desktop(self, client, server_to_client=None):
        server = socket.socket(socket.AF_UNIX)
        server.connect(self.target)
        self.sockets.append(server)
        for source, sink, passing in ((client, server, self.pass_on), (server, client, server_to_client or self.pass_on)):
            threading.Thread(target=passing, args=(source, sink), daemon=True).start()

    @staticmethod
    def pass_on(source, sink):
        with contextlib.suppress(OSError):
            while data := source.recv(65536):
                sink.sendall(data)
            sink.shutdown(socket.SHUT_WR)

    def __exit__(self, *_):
        for each in [self.listener, *self.sockets]:
            with contextlib.suppress(OSError):
                each.shutdown(socket.SHUT_RDWR)
            each.close()


class TurningAwayDisplay(LoopbackDisplay):
    """Closes its first connections and passes the rest on, as a desktop too busy to answer does now and then."""

    def __init__(self, desktop, refusals):
        self.refusals = refusals
        self.turned_away = 0
        super().__init__(desktop)

    def take(self, client):
        if self.turned_away < self.refusals:
            self.turned_away += 1
            client.close()
        else:
            self.pass_to_desktop(client)


class SilentDisplay(LoopbackDisplay):
    """Takes each connection and never answers."""

    def take(self, client):
        pass


class DroppingDisplay(LoopbackDisplay):
    """Passes the server's greeting on, and then drops the connection."""

    def take(self, client):
        self.pass_to_desktop(client, self.greet_and_drop)

    @staticmethod
    def greet_and_drop(server, client):
        def receive(count):
            data = b""
            while len(data) < count and (more := server.recv(count - len(data))):
                data += more
            return data

        with contextlib.suppress(OSError):
            head = receive(8)
            # Its length, in words of four bytes after the head, is in the order of the client's machine.
            client.sendall(head + receive(4 * struct.unpack_from("=H", head, 6)[0]))
        for each in (client, server):
            with contextlib.suppress(OSError):
                each.shutdown(socket.SHUT_RDWR)


def package(game, songs, damaged=None):
    """A ZIP archive of the song folders, which leave the disk. The start of the named chart's data is overwritten."""
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as files:
        for song in songs:
            for path in song.folder.iterdir():
                files.write(path, path.relative_to(game.folder).as_posix())
            shutil.rmtree(song.folder)
    data = bytearray(archive.getvalue())
    if damaged:
        entry = zipfile.ZipFile(archive).getinfo(damaged.chart.relative_to(game.folder).as_posix())
        start = entry.header_offset + 30 + len(entry.filename.encode()) + len(entry.extra)
        data[start:start + 40] = b"\xff" * 40
    return bytes(data)


def test_starts_logs_saves_its_preferences_and_stops_cleanly(game):
    game.start("--test=hello", "--test2")
    game.wait_for_log("Test2")
    game.quit()

    for name in ("log.txt", "info.txt"):
        for line in ("Torvell 2 1.0", "(build 343)", "Log starting 20", "(count=2): [[--test=hello]] [[--test2]]",
                     'Test: "hello"', "Loading window: sdl"):
            assert line in game.read(name)
    assert game.warnings() == []
    assert "LEAK" not in game.log()
    assert game.preference("FirstRun") == "0"
    assert "Game=dance" in game.read("Data/GamePrefs.ini")
    assert list(game.folder.rglob("new.*.new")) == []


# The time that the game holds its temporary files at while it writes them.
TEMPORARY_MARK = 316785600


def test_the_start_removes_what_cut_short_saves_left_in_the_caches_and_nothing_a_link_leads_to(game, tmp_path):
    outside = tmp_path / "outside"
    left = [game.folder / "Cache/Songs/new.123.new", game.folder / "Cache/Banners/new.456.2.new"]
    beyond = [outside / "new.x.new", outside / "deeper/new.y.new"]
    for path in left + beyond:
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text("half a file")
        os.utime(path, (TEMPORARY_MARK, TEMPORARY_MARK))
    (game.folder / "Data/Linked").symlink_to(outside)
    (game.folder / "Courses/Linked").symlink_to(outside / "deeper")

    game.start_on_title_menu()
    game.quit()
    assert [path for path in left + beyond if path.exists()] == beyond
    assert "2 temporary files left by saves that were cut short removed." in game.log()


def test_a_mistyped_option_or_setting_is_named_with_what_was_meant_and_the_line_is_kept(game):
    with open(game.folder / "Data/Torvell.ini", "a") as ini:
        ini.write("[Options]\nGlobalOfsetSeconds=-0.040\n[options]\nnumarcadestages=8\n")
    game.start("--runsever=Hall")
    game.wait_for_screen("ScreenLogo")
    game.quit()

    printed = game.read("output.txt")
    for warning in ('The command line\'s "--runsever=Hall" is not an option of this game and does nothing; '
                    "did you mean --runserver?",
                    "Data/Torvell.ini: GlobalOfsetSeconds=-0.040 is not a setting of this game and does nothing; "
                    "did you mean GlobalOffsetSeconds?",
                    "Data/Torvell.ini: [options] numarcadestages=8 is not a setting of this game and does nothing; "
                    "did you mean [Options] NumArcadeStages? Sections and settings are told apart by case."):
        assert warning in game.warnings(), game.last_words()
        assert warning in printed
    saved = game.read("Data/Torvell.ini")
    assert "\nGlobalOfsetSeconds=-0.040\n" in saved
    assert "[options]\nnumarcadestages=8\n" in saved
    assert game.preference("NumArcadeStages") == "3"


def test_a_settings_file_of_a_huge_key_and_random_bytes_starts_and_is_kept(game):
    huge = "K" * 2**20
    with open(game.folder / "Data/Torvell.ini", "ab") as ini:
        ini.write(f"[Options]\n{huge}=1\n".encode() + random.Random(41).randbytes(2**20))
    for _ in range(2):
        game.start()
        game.wait_for_screen("ScreenLogo")
        game.quit()
        assert f"\n{huge}=1\n" in game.read("Data/Torvell.ini")
        assert any(re.fullmatch(r"Data/Torvell.ini: \d+ more lines name no setting of this game and do nothing.",
                                warning) for warning in game.warnings()), game.last_words()


def test_a_broken_package_and_a_doubled_chart_leave_out_only_themselves(game):
    (game.folder / "TVL").mkdir(exist_ok=True)
    (game.folder / "TVL/download.zip").write_bytes(random.Random(1).randbytes(5000))
    doubled = Song(game, "Doubled", ["1000", "0100"])
    shutil.copy(doubled.chart, doubled.folder / "copy.vk")
    good = Song(game, "Good", ["1000", "0100", "0010", "0001"])

    game.start_on_title_menu()
    assert any(warning.startswith('"TVL/download.zip" is left out: ')
               and warning.endswith("End-of-central-directory signature not found") for warning in game.warnings())
    assert "There is more than one QN file in 'Songs/Tests/Doubled/'.  There should be only one!" in game.warnings()

    start_stage(game, good)
    good.play(game)
    game.wait_for_log("Stage cleared")


def test_songs_that_cannot_be_read_leave_out_only_themselves_and_the_player_is_told(game):
    built_in = len(list(game.folder.glob("Songs/*/*/")))
    good = Song(game, "Good", ["1000", "0100", "0010", "0001"])
    for title in ("Dangling", "Folder", "Silent"):
        Song(game, title, ["1000"])
    (game.folder / "Songs/Tests/Dangling/Dangling.vk").unlink()
    (game.folder / "Songs/Tests/Dangling/Dangling.vk").symlink_to(game.folder / "nowhere.vk")
    (game.folder / "Songs/Tests/Folder/Folder.vk").unlink()
    (game.folder / "Songs/Tests/Folder/Folder.vk").mkdir()
    (game.folder / "Songs/Tests/Silent/music.wav").write_bytes(b"RIFF" + bytes(100))
    (game.folder / "Songs/Tests/unpacked here.ogg").write_bytes(b"")

    zipped = Song(game, "Zipped", ["0001", "0010", "0100", "1000"])
    damaged = Song(game, "Damaged", ["1000", "0100"] * 40)
    (game.folder / "TVL").mkdir()
    (game.folder / "TVL/songs.tvl").write_bytes(scrambled(package(game, [zipped, damaged], damaged=damaged)))
    (game.folder / "TVL/plain.zip").write_bytes(package(game, [Song(game, "Plain", ["1000"])]))

    game.start_on_title_menu()
    assert ("Left out of the library: 4 songs, 1 package and 1 music file outside a song folder. "
            "log.txt has the reasons.") in game.log()
    assert int(re.search(r"Found (\d+) songs", game.log())[1]) == built_in + 2
    warnings = game.warnings()
    for text in ('"TVL/plain.zip" is left out: it is a plain ZIP archive, not a scrambled package.',
                 "The folder 'Songs/Tests' contains music files.", "See docs/library.md for more info.",
                 'Error opening file "Songs/Tests/Damaged/Damaged.vk": Data error',
                 'Error opening file "Songs/Tests/Dangling/Dangling.vk": No such file or directory',
                 'Error opening file "Songs/Tests/Folder/Folder.vk": Is a directory',
                 'Error opening sound "Songs/Tests/Silent/music.wav"'):
        assert any(text in warning for warning in warnings), text
    # The guides that the warnings point to came with the game.
    for guide in re.findall(r"docs/[\w.-]+\.md", "\n".join(warnings)):
        assert (game.folder / guide).is_file(), guide

    for song in (zipped, good):
        start_stage(game, song)
        song.play(game)
        game.wait_for_log("Stage cleared")


def test_folders_that_no_path_reaches_are_told_of_on_the_first_screen(game):
    built_in = len(list(game.folder.glob("Songs/*/*/")))
    for group, title in (("Twins", "S01"), ("Twins", "s01"), ("Tests", "Reached"), ("tests", "Hidden"),
                         ("P\\Q", "Slashed")):
        song = Song(game, title, ["1000"])
        (game.folder / "Songs" / group).mkdir(exist_ok=True)
        song.folder.rename(game.folder / "Songs" / group / title)
    (game.folder / "Songs/Twins/again.include").write_text("#SONG:Songs/Twins/./S01;")

    game.start()
    game.wait_for_screen("ScreenLogo")
    assert "Left out of the library: 1 song and 2 groups. log.txt has the reasons." in game.log()
    assert int(re.search(r"Found (\d+) songs", game.log())[1]) == built_in + 2
    warnings = game.warnings()
    for text in ("The song folder 'Songs/Twins/s01' is left out: its name differs only in case from 'Songs/Twins/S01'",
                 "The group folder 'Songs/tests' is left out: its name differs only in case from 'Songs/Tests'",
                 "The group folder 'Songs/P\\Q' is left out: its name holds a backslash",
                 "names \"Songs/Twins/./S01\", which the group 'Twins' already holds."):
        assert any(text in warning for warning in warnings), text
    game.quit()


def test_a_damaged_cache_file_gives_way_to_the_songs_own_file(game):
    # Beat 0 comes half a second before the music; beat 2 stops for a quarter of a second.
    song = Song(game, "Cached", ["0000", "1000", "0000", "0000", "0100", "0010", "0001"], OFFSET=0.5, STOPS="2=0.25")
    game.start_on_title_menu()
    game.quit()
    cache = next(path for path in (game.folder / "Cache/Songs").iterdir()
                 if "#SONGFILENAME:Songs/Tests/Cached/Cached.vk;" in path.read_text())
    sound = cache.read_text()
    cache.write_text(sound.replace("#OFFSET:0.500;", "#OFFSET:nan;").replace("2.000=0.250", "2.000=inf"))

    start_stage(game, song)
    events = []
    for beat, row in enumerate(song.rows):
        second = beat * song.row_seconds - 0.5 + 0.25 * (beat > 2)
        events += [event for key, note in zip(PAD_1, row) if note == "1"
                   for event in ((second, key, True), (second + 0.04, key, False))]
    play_keys(game, song.wait_for_music(game), events)
    game.wait_for_log("Loading screen ScreenEvaluationStage")
    errors = judged_steps(game)
    assert len(errors) == 4 and all(abs(error) < 0.1 for error in errors), errors
    assert cache.read_text() == sound
    assert not [warning for warning in game.warnings() if "makes no sense; " in warning], game.warnings()
    assert any(f'The cache file "Cache/Songs/{cache.name}" is damaged: #OFFSET:nan makes no sense.' in warning
               for warning in game.warnings())


@contextlib.contextmanager
def held(game):
    """The program stopped, so that what is sent meanwhile meets it where it was."""
    game.process.send_signal(signal.SIGSTOP)
    try:
        yield
    finally:
        game.process.send_signal(signal.SIGCONT)


def blocks_end_signals(game):
    """True once the program has blocked SIGTERM for a thread of its own, which it does before its log opens."""
    with contextlib.suppress(FileNotFoundError):
        status = (Path("/proc") / str(game.process.pid) / "status").read_text()
        return int(re.search(r"SigBlk:\s*([0-9a-f]+)", status)[1], 16) >> (signal.SIGTERM - 1) & 1


def first_connection(display):
    wait_until(lambda: display.taken > 0, "the game's first connection")


# Where the start is, what shows it there, and what the log then says of the stop.
START_MOMENTS = {
    "before the log": (None, 1, lambda game, _: wait_until(lambda: blocks_end_signals(game), "the signals blocked"),
                       r"Told to end by (\w+)"),
    "loading songs": (None, 1, lambda game, _: game.wait_for_log("Starting thread: Song reader"),
                      r"Told to end by (\w+) while \w+"),
    "retrying video": (lambda desktop: TurningAwayDisplay(desktop, refusals=float("inf")), 0,
                       lambda game, _: game.wait_for_log("Video driver x11 didn't start on retry 1"),
                       r"Told to end by (\w+) while opening the window"),
    "silent display, loading window": (SilentDisplay, 1, lambda _, display: first_connection(display),
                                       r"The start is held up while opening the loading window and doesn't stop"),
    "silent display, window": (SilentDisplay, 0, lambda _, display: first_connection(display),
                               r"The start is held up while opening the window and doesn't stop"),
    "opening the window": (None, 0, lambda game, _: game.wait_for_log("Video renderers: "),
                           r"Told to end by (\w+) while opening the window"),
    "first screen": (None, 1, lambda game, _: game.wait_for_log("Loading screen ScreenLogo"), r"Told to end by (\w+)"),
}


@pytest.mark.parametrize("sent", [signal.SIGTERM, signal.SIGINT], ids=["SIGTERM", "SIGINT"])
@pytest.mark.parametrize("moment", START_MOMENTS)
def test_a_signal_at_any_moment_of_the_start_ends_the_game_and_says_so(game, moment, sent):
    make_display, splash, reach, told = START_MOMENTS[moment]
    with make_display(game.desktop) if make_display else contextlib.nullcontext() as display:
        game.start(env=dict(DISPLAY=display.name) if display else {}, ShowLoadingWindow=splash)
        reach(game, display)
        with held(game):
            game.process.send_signal(sent)
        assert game.wait_for_exit() == 0, game.last_words()

    log = game.log()
    assert f"Told to end by {sent.name}" in log and re.search(told, log), game.last_words()
    assert "Error: " not in game.read("output.txt") and not game.read("crashinfo.txt")
    # The retries stop at the next look, not when they run out.
    after = log[log.index("Told to end by"):]
    assert len(re.findall("didn't start on retry", after)) <= 1, after


def test_told_to_end_twice_while_held_up_the_game_ends_once(game):
    with SilentDisplay(game.desktop) as silent:
        game.start(env=dict(DISPLAY=silent.name))
        first_connection(silent)
        game.process.send_signal(signal.SIGTERM)
        game.wait_for_log("Told to end by SIGTERM while opening the loading window")
        game.process.send_signal(signal.SIGINT)
        assert game.wait_for_exit() == 0
    assert "Told to end by SIGINT again; the game is ending already" in game.log()
    assert game.log().count("The start is held up while") == 1 and not game.read("crashinfo.txt")


def test_told_to_end_at_the_title_and_again_while_it_saves_the_game_keeps_what_quitting_keeps(game):
    game.start(CoinMode=1)
    game.wait_for_screen("ScreenLogo")
    game.press("KP_Add")
    game.wait_for_log("1 coins inserted")
    game.process.send_signal(signal.SIGTERM)
    game.wait_for_log("Told to end by SIGTERM")
    game.process.send_signal(signal.SIGINT)
    assert game.wait_for_exit() == 0, game.last_words()

    assert sum(map(int, game.read("Data/Coins.dat").split()[2:])) == 1
    assert game.preference("FirstRun") == "0"
    assert list(game.folder.rglob("new.*.new")) == [] and not game.read("crashinfo.txt")


def lost_display_line(name):
    return f'Lost the X display "{name}": the X server closed the game\'s connection. The game ends.'


def reach_the_title_with_a_coin(game, **preferences):
    game.start(CoinMode=1, errors="errors.txt", **preferences)
    game.wait_for_screen("ScreenLogo")
    game.press("KP_Add")
    game.wait_for_log("1 coins inserted")


def reach_a_song(game):
    song = Song(game, "Long", ["1000", "0100"] * 20)
    start_stage(game, song, errors="errors.txt")
    song.wait_for_music(game)


def reach_the_loading_window(game):
    game.start(errors="errors.txt")
    game.wait_for_log("Loading window: sdl")


@pytest.mark.parametrize("reach, coins", [
    (reach_the_title_with_a_coin, 1),
    (lambda game: reach_the_title_with_a_coin(game, ThreadedInput=0), 1),
    (reach_a_song, 0),
    (reach_the_loading_window, 0),
], ids=["title", "title, unthreaded input", "song", "loading window"])
def test_the_x_server_going_away_ends_the_game_keeping_what_quitting_keeps(game, reach, coins):
    reach(game)
    with held(game):
        game.desktop.process.kill()
        game.desktop.process.wait()
    assert game.wait_for_exit() == 1, game.last_words()

    line = lost_display_line(game.desktop.name)
    assert line in game.read("errors.txt") and line in game.warnings(), game.last_words()
    assert not game.read("crashinfo.txt")
    if reach is not reach_the_loading_window:
        assert game.preference("FirstRun") == "0"
        assert sum(map(int, game.read("Data/Coins.dat").split()[2:])) == coins


@pytest.mark.parametrize("splash", [0, 1])
def test_a_display_that_drops_the_game_after_its_greeting_is_named_with_what_happened(game, splash):
    with DroppingDisplay(game.desktop) as dropping:
        game.start(env=dict(DISPLAY=dropping.name), errors="errors.txt", ShowLoadingWindow=splash)
        assert game.wait_for_exit() == 1, game.last_words()
    line = lost_display_line(dropping.name)
    assert line in game.read("errors.txt") and line in game.warnings(), game.last_words()
    assert not game.read("crashinfo.txt")


@pytest.mark.parametrize("closed_by", ["Return", "SIGTERM"])
def test_a_fatal_error_is_shown_and_gives_a_failing_status(game, closed_by):
    shutil.rmtree(game.folder / "NoteSkins/dance")
    game.start()
    wait_until(lambda: 'Error: Default note skin for "dance" missing' in game.read("output.txt"), "the error")
    dialog = wait_until(lambda: game.desktop.windows_titled("Torvell Error"), "its dialog")
    if closed_by == "SIGTERM":
        game.process.terminate()
    else:
        game.desktop.focus(dialog[0])
        wait_until(lambda: game.press("Return") or game.process.poll() is not None, "the dialog to close")
    assert game.wait_for_exit() == 1


def test_without_a_display_the_error_is_printed(tmp_path):
    with Game(tmp_path) as game:
        game.start()
        assert game.wait_for_exit() == 1
        # As the window's own start would say, where the loading window is off.
        assert ("Error: Couldn't open any loading windows.\nDISPLAY is not set.\nVideo drivers tried:\n    x11: "
                in game.read("output.txt"))


@pytest.mark.parametrize("splash", [0, 1])
def test_a_display_that_turns_the_game_away_at_first_still_gets_its_window(game, splash):
    with TurningAwayDisplay(game.desktop, refusals=2) as busy:
        game.start(env=dict(DISPLAY=busy.name), ShowLoadingWindow=splash)
        game.wait_for_screen("ScreenLogo")
        assert busy.turned_away == 2
        # Whichever window opens first, the splash or the game's own, is seen.
        log = game.log()
        assert "Video driver x11 didn't start on retry 1: " in log
        opened = log.find("Loading window: " if splash else "OGL Vendor: ")
        assert 0 <= log.find("Video driver x11 started on retry 2") < opened
        game.quit()


def test_a_display_that_never_answers_gets_a_few_tries_and_then_the_error(game):
    with TurningAwayDisplay(game.desktop, refusals=float("inf")) as dead:
        game.start(env=dict(DISPLAY=dead.name), ShowLoadingWindow=0)
        assert game.wait_for_exit() == 1
    assert "There was an error while initializing your video card" in game.read("output.txt")
    tries = re.findall(r"Video driver x11 didn't start on retry (\d+)", game.log())
    assert 2 <= len(tries) <= 40 and "started on retry" not in game.log()


def test_installing_again_keeps_what_the_player_changed(game):
    edited, removed = sorted(game.folder.glob("Songs/*/*/*.vk"))[:2]
    edited.write_text("my own chart")
    removed.unlink()
    (game.folder / "Data/Keymaps.ini").write_text("my own keys")
    (game.folder / "Data/AI.ini").unlink()

    game.install()

    assert edited.read_text() == "my own chart"
    assert not removed.exists()
    assert game.read("Data/Keymaps.ini") == "my own keys"
    assert "[Skill0]" in game.read("Data/AI.ini")
