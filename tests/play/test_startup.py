"""Starting, stopping and installing."""
import contextlib
import io
import os
import random
import re
import select
import shlex
import shutil
import signal
import socket
import struct
import subprocess
import threading
import time
import zipfile
from pathlib import Path

import pytest

from harness import SOURCE, TIMEOUT, WITHOUT_CLOCK, Game, plain_end_signals, wait_until
from results import LENIENT, empty_library, pass_through, read_stats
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


class VanishingDisplay(LoopbackDisplay):
    """Passes connections on until `gone()` is true when one comes: from then on it is a server that has gone away,
    which hangs up every connection it had and lets none in."""

    def __init__(self, desktop, gone):
        self.gone = gone
        self.vanished = False
        super().__init__(desktop)

    def take(self, client):
        if not self.vanished and self.gone():
            self.vanished = True
            for each in self.sockets[:-1]:
                with contextlib.suppress(OSError):
                    each.shutdown(socket.SHUT_RDWR)
        if self.vanished:
            client.close()
        else:
            self.pass_to_desktop(client)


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


END_SIGNALS = (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT)


def signal_mask(pid, kind="SigBlk"):
    """The signals that a process blocks ("SigBlk") or ignores ("SigIgn"); empty once it has gone."""
    with contextlib.suppress(FileNotFoundError):
        status = (Path("/proc") / str(pid) / "status").read_text()
        mask = int(re.search(rf"{kind}:\s*([0-9a-f]+)", status)[1], 16)
        return {number for number in signal.Signals if mask >> (number - 1) & 1}
    return set()


def blocks_end_signals(game):
    """True once the program has blocked them all for a thread of its own, which it does before its log opens."""
    return signal_mask(game.process.pid) >= set(END_SIGNALS)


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


# SIGTERM and SIGINT at every moment; the two that a terminal sends besides, where the start is earliest, busiest and
# in the window system.
START_SIGNALS = [(moment, sent) for moment in START_MOMENTS for sent in (signal.SIGTERM, signal.SIGINT)] + [
    (moment, sent) for moment in ("before the log", "loading songs", "opening the window")
    for sent in (signal.SIGHUP, signal.SIGQUIT)]


@pytest.mark.parametrize("moment, sent", START_SIGNALS, ids=[f"{moment}-{sent.name}" for moment, sent in START_SIGNALS])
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


@pytest.mark.parametrize("first, then", [(signal.SIGTERM, signal.SIGINT), (signal.SIGINT, signal.SIGINT)],
                         ids=["SIGTERM, SIGINT", "Ctrl+C twice"])
def test_told_to_end_twice_while_held_up_the_game_ends_once(game, first, then):
    with SilentDisplay(game.desktop) as silent:
        game.start(env=dict(DISPLAY=silent.name))
        first_connection(silent)
        game.process.send_signal(first)
        game.wait_for_log(f"Told to end by {first.name} while opening the loading window")
        game.process.send_signal(then)
        assert game.wait_for_exit() == 0
    assert f"Told to end by {then.name} again; the game is ending already" in game.log()
    assert game.log().count("The start is held up while") == 1 and not game.read("crashinfo.txt")


@pytest.mark.parametrize("first, then", [(signal.SIGTERM, signal.SIGINT), (signal.SIGHUP, signal.SIGQUIT)],
                         ids=["SIGTERM, SIGINT", "SIGHUP, SIGQUIT"])
def test_told_to_end_at_the_title_and_again_while_it_saves_the_game_keeps_what_quitting_keeps(game, first, then):
    game.start(CoinMode=1)
    game.wait_for_screen("ScreenLogo")
    game.press("KP_Add")
    game.wait_for_log("1 coins inserted")
    game.process.send_signal(first)
    game.wait_for_log(f"Told to end by {first.name}")
    game.process.send_signal(then)
    assert game.wait_for_exit() == 0, game.last_words()

    assert sum(map(int, game.read("Data/Coins.dat").split()[2:])) == 1
    assert game.preference("FirstRun") == "0"
    assert list(game.folder.rglob("new.*.new")) == [] and not game.read("crashinfo.txt")


class Orphan:
    """The program where a shell started it: known by its id alone, and its status unknown."""

    returncode = None

    def __init__(self, pid):
        self.pid = pid

    def poll(self):
        return None if not has_ended(self.pid) else "unknown"

    def send_signal(self, sent):
        with contextlib.suppress(ProcessLookupError):
            os.kill(self.pid, sent)

    def terminate(self):
        self.send_signal(signal.SIGTERM)

    def kill(self):
        self.send_signal(signal.SIGKILL)

    def wait(self, timeout=None):
        wait_until(lambda: self.poll() is not None, "the program to end", timeout or TIMEOUT)


class Terminal:
    """A terminal that the program is started in: as its own command, the program leading a session whose controlling
    terminal this is, or through an interactive shell that leads it. What it prints is read as a terminal reads it,
    until the terminal closes."""

    def __init__(self, game, shell=False):
        self.game, self.shell = game, shell
        self.own_end, self.program_end = os.openpty()
        self.reading = True
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def start(self, *arguments, env={}, ignored=(), **preferences):
        """Stands in for the game's own start. The end signals named in `ignored` ("HUP") are ignored, as nohup does."""
        game = self.game
        game.set_preferences(**preferences)
        (game.folder / "log.txt").unlink(missing_ok=True)
        game.log_position = 0
        env = dict(DISPLAY=game.desktop.name, WAYLAND_DISPLAY="", LP_NUM_THREADS="2",
                   ASAN_OPTIONS="detect_leaks=0") | env
        program = [*WITHOUT_CLOCK, *plain_end_signals(ignored), str(game.folder / "Program/torvell"), *arguments]
        leader = ["bash", "--norc", "--noprofile", "-i"] if self.shell else program
        started = subprocess.Popen(["setsid", "--ctty", *leader], cwd="/", env=os.environ | env,
                                   stdin=self.program_end, stdout=self.program_end, stderr=self.program_end)
        os.close(self.program_end)
        if not self.shell:
            game.process = started
            return
        os.write(self.own_end, shlex.join(program).encode() + b"\n")
        game.process = Orphan(wait_until(lambda: self.find_program(started.pid), "the program started by the shell"))

    def find_program(self, shell):
        program = self.game.folder / "Program/torvell"
        for pid in children_of(shell):
            with contextlib.suppress(OSError):
                if Path(os.readlink(f"/proc/{pid}/exe")) == program:
                    return pid

    def read(self):
        while self.reading:
            if select.select([self.own_end], [], [], 0.05)[0]:
                with contextlib.suppress(OSError):
                    os.read(self.own_end, 65536)

    def close(self):
        self.reading = False
        self.reader.join()
        os.close(self.own_end)


def close_the_terminal(game, terminal):
    terminal.close()
    return "SIGHUP"


def send(sent):
    def end(game, _):
        game.process.send_signal(sent)
        return sent.name
    return end


ENDS_ON_THE_RESULTS = {sent.name: send(sent) for sent in END_SIGNALS} | {"terminal closed": close_the_terminal,
                                                                         "shell's terminal closed": close_the_terminal}


@pytest.mark.parametrize("end", ENDS_ON_THE_RESULTS)
def test_told_to_end_on_the_results_the_game_keeps_the_song_and_a_coin_just_inserted(game, end):
    empty_library(game)
    song = Song(game, "Short", ["1000", "0100", "0010", "0001"] * 2)
    terminal = Terminal(game, shell="shell" in end) if "terminal" in end else None
    if terminal:
        game.start = terminal.start
    # A paid game of one song from the title, as a player comes to it.
    game.start(CoinMode=1, CoinsPerCredit=1, NumArcadeStages=1, **LENIENT)
    game.wait_for_screen("ScreenLogo")
    game.press("KP_Add")
    game.wait_for_log("1 coins inserted")
    game.press("Return")
    pass_through(game, "ScreenTitleMenu", "ScreenSelectStyle", "ScreenSelectPlayMode")
    game.wait_for_screen("ScreenSelectMusic")
    time.sleep(1)  # the wheel slides in
    game.press("Return")
    song.play(game)
    game.wait_for_screen("ScreenEvaluationStage")
    game.press("KP_Add")
    game.wait_for_log("1 coins inserted")
    told_by = ENDS_ON_THE_RESULTS[end](game, terminal)
    # A shell's program ends unseen by the test.
    assert game.wait_for_exit() == 0 or isinstance(game.process, Orphan), game.last_words()

    assert f"Told to end by {told_by}" in game.log()
    assert [song.get("Dir") for song in read_stats(game).find("SongScores")] == ["Songs/Tests/Short/"]
    assert sum(map(int, game.read("Data/Coins.dat").split()[2:])) == 2
    assert not game.read("crashinfo.txt")


def test_started_with_hang_ups_ignored_as_under_nohup_the_game_outlives_its_terminal(game):
    terminal = Terminal(game)
    terminal.start(CoinMode=1, ignored=["HUP"])
    game.wait_for_screen("ScreenLogo")
    terminal.close()
    # What the game prints from here on meets a terminal that has gone.
    game.press("KP_Add")
    game.wait_for_log("1 coins inserted")
    game.process.send_signal(signal.SIGHUP)
    game.quit()

    assert "Told to end" not in game.log(), game.last_words()
    assert sum(map(int, game.read("Data/Coins.dat").split()[2:])) == 1


def test_a_crash_while_the_game_ends_leaves_its_report_and_no_box(game):
    empty_library(game)
    song = Song(game, "Short", ["1000", "0100", "0010", "0001"] * 2)
    start_stage(game, song, NumArcadeStages=1)
    song.play(game)
    game.wait_for_screen("ScreenEvaluationStage")
    game.process.send_signal(signal.SIGTERM)
    # The saves of a game just played take a while.
    game.wait_for_log("GameState::EndGame")
    if game.process.poll() is not None:
        pytest.skip("the game had ended before the crash")
    game.process.send_signal(signal.SIGSEGV)
    # A crash box would wait for its answer in the game's own process.
    assert game.wait_for_exit() == 1
    assert "Crash reason: Access Violation" in game.read("crashinfo.txt")
    wait_until(lambda: not game.desktop.windows_titled("Torvell Error"), "no box")


def test_a_terminal_closed_during_the_start_stops_it_at_its_next_look_though_its_shell_tells_too(game):
    # The window's retries look for a request between each other, and are not held up.
    with TurningAwayDisplay(game.desktop, refusals=float("inf")) as busy:
        terminal = Terminal(game, shell=True)
        terminal.start(env=dict(DISPLAY=busy.name), ShowLoadingWindow=0)
        game.wait_for_log("Video driver x11 didn't start on retry 1")
        terminal.close()
        game.wait_for_exit()

    log = game.log()
    assert "Told to end by SIGHUP while opening the window" in log, game.last_words()
    assert "The start stops while opening the window" in log and "The start is held up" not in log, game.last_words()
    assert not game.read("crashinfo.txt")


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


def plant_coins(game, coins):
    """A count of coins from an earlier run, an hour ago. Gives the time that the file says it was written."""
    then = int(time.time()) - 3600
    hour = time.localtime(then)
    counts = [0] * (366 * 24)
    counts[(hour.tm_yday - 1) * 24 + hour.tm_hour] = coins
    (game.folder / "Data/Coins.dat").write_text("\n".join(map(str, [1, then, *counts])) + "\n")
    return then


# Where the start is when its X server is killed, with the loading window or without: the line the log has just
# written, and how long after it. From the loading window on the game has been in touch with the display; without it,
# from the window's connection. The window's opening is swept every 50 ms, as the GL driver's own requests lie in it.
LOSS_MOMENTS = [
    ("loading window", 1, r"Loading window: sdl", 0),
    ("loading songs", 1, r"Starting thread: Song reader", 0),
    ("between the windows", 1, r"Video renderers: ", 0),
    *[(f"window opening +{ms} ms", 1, r"CoreDisplay_OGL::CoreDisplay_OGL\(\)", ms / 1000) for ms in range(0, 301, 50)],
    *[(f"window opened +{ms} ms", 0, r"OGL Vendor: ", ms / 1000) for ms in (0, 50, 100)],
    ("first screen", 0, r"Loading screen ScreenLogo", 0),
]
# From the songs' loading on the coins are counted, and written as the game goes.
COINS_COUNTED = r"Starting thread: Song reader"


@pytest.mark.parametrize("moment, splash, line, delay", LOSS_MOMENTS, ids=[moment[0] for moment in LOSS_MOMENTS])
def test_a_display_lost_at_any_moment_of_the_start_ends_the_game_as_after_the_start(game, moment, splash, line, delay):
    planted = plant_coins(game, 3)
    game.start(errors="errors.txt", CoinMode=1, ShowLoadingWindow=splash)
    game.wait_for_log(line)
    time.sleep(delay)
    game.desktop.process.kill()
    game.desktop.process.wait()
    assert game.wait_for_exit() == 1, game.last_words()

    # A library's complaint may come before it, but the game says this one thing.
    said = lost_display_line(game.desktop.name)
    errors = game.read("errors.txt")
    assert errors.endswith(said + "\n") and "Error: " not in errors, game.last_words()
    assert said in game.warnings() and not game.read("crashinfo.txt"), game.last_words()
    coins = game.read("Data/Coins.dat").split()
    assert sum(map(int, coins[2:])) == 3 and not [line for line in game.warnings() if "Coins.dat" in line]
    # Written again on the way out, which only the main thread does.
    if re.search(COINS_COUNTED, game.log()):
        assert int(coins[1]) > planted, game.last_words()


def test_a_server_gone_between_the_loading_window_and_the_games_own_is_the_display_lost(game):
    planted = plant_coins(game, 3)
    # The splash has closed its connection; the game's window is about to open one.
    with VanishingDisplay(game.desktop, lambda: "Video renderers: " in game.log()) as vanishing:
        game.start(env=dict(DISPLAY=vanishing.name), errors="errors.txt", CoinMode=1, ShowLoadingWindow=1)
        assert game.wait_for_exit() == 1, game.last_words()
        assert vanishing.vanished

    said = lost_display_line(vanishing.name)
    assert game.read("errors.txt").endswith(said + "\n") and said in game.warnings(), game.last_words()
    assert "didn't start on retry 2" not in game.log() and not game.read("crashinfo.txt")
    coins = game.read("Data/Coins.dat").split()
    assert sum(map(int, coins[2:])) == 3 and int(coins[1]) > planted
    assert not [line for line in game.warnings() if "Coins.dat" in line]


@pytest.mark.parametrize("splash", [0, 1])
def test_a_display_that_drops_the_game_after_its_greeting_is_named_with_what_happened(game, splash):
    with DroppingDisplay(game.desktop) as dropping:
        game.start(env=dict(DISPLAY=dropping.name), errors="errors.txt", ShowLoadingWindow=splash)
        assert game.wait_for_exit() == 1, game.last_words()
    line = lost_display_line(dropping.name)
    assert line in game.read("errors.txt") and line in game.warnings(), game.last_words()
    assert not game.read("crashinfo.txt")


def has_ended(pid):
    """Gone, or dead and waiting for its parent to see it."""
    try:
        return (Path("/proc") / str(pid) / "stat").read_text().rsplit(")", 1)[1].split()[0] in "ZX"
    except FileNotFoundError:
        return True


def children_of(pid):
    def parent(stat):
        with contextlib.suppress(FileNotFoundError):
            return int(stat.read_text().rsplit(")", 1)[1].split()[1])
    return [int(stat.parent.name) for stat in Path("/proc").glob("[0-9]*/stat") if parent(stat) == pid]


@pytest.mark.parametrize("closed_by", ["Return", *END_SIGNALS], ids=lambda by: getattr(by, "name", by))
def test_a_fatal_error_is_shown_gives_a_failing_status_and_goes_with_the_game(game, closed_by):
    shutil.rmtree(game.folder / "NoteSkins/dance")
    game.start()
    wait_until(lambda: 'Error: Default note skin for "dance" missing' in game.read("output.txt"), "the error")
    dialog = wait_until(lambda: game.desktop.windows_titled("Torvell Error"), "its dialog")
    if closed_by == "Return":
        game.desktop.focus(dialog[0])
        wait_until(lambda: game.press("Return") or game.process.poll() is not None, "the dialog to close")
        assert game.wait_for_exit() == 1
        return

    # The box is drawn by a process of its own, which must neither block the signals nor keep them ignored.
    (box,) = children_of(game.process.pid)
    assert not signal_mask(box) & set(END_SIGNALS) and not signal_mask(box, "SigIgn"), signal_mask(box)
    game.process.send_signal(closed_by)
    assert game.wait_for_exit() == 1
    assert f"Told to end by {closed_by.name}" in game.read("output.txt")
    # Nothing is left to restart the game from.
    wait_until(lambda: not game.desktop.windows_titled("Torvell Error"), "the box to go")
    wait_until(lambda: has_ended(box), "the box's process to end")
    assert not game.read("crashinfo.txt")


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
