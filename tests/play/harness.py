"""Runs the real program in a game folder of its own, on a display of its own, and plays it from outside.

    with Desktop() as desktop, Game(folder, desktop) as game:
        game.start(EventMode=1)
        game.wait_for_screen("ScreenLogo")
        game.press("Return")

The program comes from build/release, or from the build folder that TORVELL_BUILD names.
"""
import configparser
import contextlib
import os
import re
import select
import signal
import socket
import struct
import subprocess
import tempfile
import time
from pathlib import Path

from PIL import Image
from Xlib import X, XK, Xatom, display, error
from Xlib.ext import xtest

SOURCE = Path(__file__).resolve().parents[2]
BUILD = SOURCE / os.environ.get("TORVELL_BUILD", "build/release")
TIMEOUT = 60

# Small and silent, with every log line on disk as soon as it is written.
TEST_PREFERENCES = dict(Windowed=1, DisplayWidth=640, DisplayHeight=480, SoundDrivers="Null", ForceLogFlush=1)
DEBUG_PREFERENCES = {"LogToDisk", "ForceLogFlush", "ShowLogOutput", "LogSkips", "LogCheckpoints", "LogFPS",
                     "ShowLoadingWindow"}


def wait_until(condition, what, timeout=TIMEOUT):
    """The first true answer of condition(). `what` describes it, and may be a function that does."""
    deadline = time.monotonic() + timeout
    while not (answer := condition()):
        if time.monotonic() > deadline:
            raise TimeoutError(f"waited {timeout} s for {what() if callable(what) else what}")
        time.sleep(0.02)
    return answer


def read_ini(path):
    ini = configparser.ConfigParser(delimiters="=", comment_prefixes="//", interpolation=None, strict=False)
    ini.optionxform = str
    ini.read(path, encoding="utf-8")
    return ini


def update_ini(path, sections):
    """Sets {section: {key: value}} in an INI file, keeping its other keys."""
    ini = read_ini(path)
    ini.read_dict(sections)
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        ini.write(file, space_around_delimiters=False)


def asking_window(question):
    """The answer, or None when the window has gone in the meantime."""
    try:
        return question()
    except (error.BadWindow, error.BadDrawable):
        return None


class Service(contextlib.AbstractContextManager):
    """A process that ends with the `with` block."""

    process = None

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(2)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def __exit__(self, *_):
        self.stop()


class LostServer(error.ConnectionClosedError):
    """The connection to a test's own X server broke: says how that server ended, so that this reads apart from a fault
    of the game's."""

    def __init__(self, whom, desktop):
        super().__init__(whom)
        self.account = desktop.account(wait=True)

    def __str__(self):
        return f"{super().__str__()}\n{self.account}"


class Desktop(Service):
    """An X server with a keyboard. Keys go by their X names: "Return", "Left", "Alt_L", "a".

    What the server prints goes to the file that `output` names (a scratch file by default). Where the connection to the
    server breaks, each call on `x` raises `LostServer`, which tells the server's exit status and last output."""

    def __init__(self, size="1280x960", output=None):
        self.scratch = None if output else tempfile.TemporaryDirectory(prefix="desktop-")
        self.output = Path(output or Path(self.scratch.name) / "xvfb.txt")
        self.name = None
        self.started_at = time.clock_gettime(time.CLOCK_MONOTONIC)
        with open(self.output, "w") as file:
            # -noreset: the server would close every connection, the harness's among them, when the game's last one
            # goes. No TCP: the display's number alone must be free.
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0", size + "x24"],
                stdout=subprocess.PIPE, stderr=file, text=True)
        try:
            number = wait_until(lambda: self.process.poll() is not None or self.started(),
                                lambda: f"the X server's number\n{self.account()}")
            assert isinstance(number, str), f"the X server did not start\n{self.account(wait=True)}"
            self.name = ":" + number
            try:
                self.x = display.Display(self.name)
            except error.DisplayConnectionError as failure:
                raise AssertionError(f"{failure}\n{self.account(wait=True)}") from failure
            # Xlib takes the socket's file before the abstract name, and the game the other way round: both must lead
            # to this server, or the keys and the screenshots would be another's.
            peer, _, _ = struct.unpack("3i", self.x.display.socket.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED,
                                                                           struct.calcsize("3i")))
            assert peer == self.process.pid, f"display {self.name} is served by pid {peer}\n{self.account()}"
        except BaseException:
            self.stop()
            raise
        self.watch_connection()

    def started(self):
        """The display's number, once the server has told it."""
        ready, _, _ = select.select([self.process.stdout], [], [], 0)
        return ready and self.process.stdout.readline().strip()

    def watch_connection(self):
        connection = self.x.display
        close = connection.close_internal

        def close_internal(whom):
            close(whom)
            if whom.startswith("server"):
                connection.socket_error = LostServer(whom, self)

        connection.close_internal = close_internal

    def account(self, wait=False):
        """How the server stands, and the end of what it printed. With `wait`, gives a server that is going a few
        seconds to be gone."""
        if wait:
            with contextlib.suppress(subprocess.TimeoutExpired):
                self.process.wait(5)
        status = self.process.poll()
        server = f"The X server {self.name + ' ' if self.name else ''}(Xvfb, pid {self.process.pid})"
        if status is None:
            state = "is still running: it closed this connection alone, or this side shut it"
        elif status < 0:
            state = f"was killed by {signal.Signals(-status).name}"
            # SIGKILL comes from the kernel when memory runs out, and then it says so.
            if status == -signal.SIGKILL and (kernel := self.kernel_lines()):
                state += "; the kernel logged:\n" + "\n".join(f"    {line}" for line in kernel)
        else:
            state = f"ended with status {status}"
        try:
            lines = self.output.read_text(errors="replace").splitlines()[-20:]
        except FileNotFoundError:
            lines = []
        said = "\n".join(f"    {line}" for line in lines) if lines else "    (nothing)"
        return f"{server} {state}.\nIts last output ({self.output}):\n{said}"

    def kernel_lines(self):
        """What the kernel logged of the server's process since it started, such as that it was killed for memory."""
        try:
            log = subprocess.run(["dmesg"], capture_output=True, text=True, timeout=10).stdout
        except (OSError, subprocess.SubprocessError):
            return []
        pid = self.process.pid
        about = re.compile(rf"^\[\s*([0-9.]+)\].*(process {pid}\b|pid={pid}\b|\[{pid}\])")
        # The kernel's stamps are seconds of the monotonic clock; an older process of the same number is left out.
        return [line for line in log.splitlines()
                if (match := about.match(line)) and float(match[1]) >= self.started_at - 5]

    def __exit__(self, *_):
        self.stop()
        if self.scratch:
            self.scratch.cleanup()

    def set_key(self, key, down):
        code = self.x.keysym_to_keycode(XK.string_to_keysym(key))
        assert code, f"no key named {key}"
        xtest.fake_input(self.x, X.KeyPress if down else X.KeyRelease, code)
        self.x.sync()

    def windows(self):
        """The visible windows, the topmost last. One that goes while they are looked at is left out."""
        children = self.x.screen().root.query_tree().children
        return [window for window in children
                if asking_window(lambda: window.get_attributes().map_state == X.IsViewable)]

    def windows_titled(self, title):
        def name(window):
            return asking_window(lambda: window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType))
        return [window for window in self.windows() if (found := name(window)) and found.value == title.encode()]

    def focus(self, window):
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()

    def screenshot(self):
        """The topmost window, as a PIL image."""
        window = self.windows()[-1]
        size = window.get_geometry()
        pixels = window.get_image(0, 0, size.width, size.height, X.ZPixmap, 0xFFFFFFFF).data
        return Image.frombytes("RGB", (size.width, size.height), pixels, "raw", "BGRX")


class SoundCard(Service):
    """PulseAudio with a null sink: a sound device with a true clock, whose output can be recorded."""

    def __init__(self):
        self.folder = tempfile.TemporaryDirectory()
        self.env = dict(XDG_RUNTIME_DIR=self.folder.name, HOME=self.folder.name)
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--exit-idle-time=-1", "-L", "module-native-protocol-unix",
             "-L", "module-null-sink rate=44100 norewinds=1"], env=os.environ | self.env, stderr=subprocess.DEVNULL)
        wait_until(lambda: b"null" in self.run("pactl", "list", "short", "sinks").communicate()[0], "PulseAudio")

    def run(self, *command):
        return subprocess.Popen(command, env=os.environ | self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    @contextlib.contextmanager
    def recording(self, wav_path):
        with Service() as recorder:
            recorder.process = self.run("parecord", "--device=null.monitor", "--latency-msec=20", str(wav_path))
            yield


CAP_SYS_TIME = 25


def may_set_clock():
    effective = re.search(r"CapEff:\s*([0-9a-f]+)", Path("/proc/self/status").read_text())[1]
    return int(effective, 16) >> CAP_SYS_TIME & 1


# No key that a test presses may set the machine's clock. setpriv execs, so the process is still the program's.
WITHOUT_CLOCK = ["setpriv", "--bounding-set=-sys_time", "--inh-caps=-sys_time"] if may_set_clock() else []

END_SIGNAL_NAMES = ("HUP", "INT", "QUIT", "TERM")


def plain_end_signals(ignored=()):
    """The game keeps an end signal ignored that it was started with ignored, as under nohup; it starts here as from a
    terminal, with those alone ignored, whatever the tests run under. env execs, so the process is still the program's."""
    default = [name for name in END_SIGNAL_NAMES if name not in ignored]
    return ["env", f"--default-signal={','.join(default)}", *[f"--ignore-signal={name}" for name in ignored]]


class Game(Service):
    """A freshly installed game folder, and the program in it once started."""

    def __init__(self, folder, desktop=None):
        self.folder = Path(folder)
        self.desktop = desktop
        self.log_position = 0
        self.install()
        self.set_preferences(**TEST_PREFERENCES)

    def install(self):
        subprocess.run(["cmake", "--install", BUILD, "--prefix", self.folder], check=True, stdout=subprocess.DEVNULL)

    def set_preferences(self, **preferences):
        for key, value in preferences.items():
            section = "Debug" if key in DEBUG_PREFERENCES else "Options"
            update_ini(self.folder / "Data/Torvell.ini", {section: {key: value}})

    def preference(self, key):
        return read_ini(self.folder / "Data/Torvell.ini")["Options"][key]

    def start(self, *arguments, sound_card=None, env={}, errors=None, **preferences):
        """Starts the program with command-line arguments, after setting preferences. Does not wait.

        What it prints goes to "output.txt", or what it prints on standard error to the file that `errors` names."""
        self.stop()
        if sound_card:
            env = sound_card.env | env
            preferences.setdefault("SoundDrivers", "")
        self.set_preferences(**preferences)
        (self.folder / "log.txt").unlink(missing_ok=True)
        self.log_position = 0

        # The software renderer would otherwise take every core from the tests that run beside this one.
        env = dict(DISPLAY=self.desktop.name if self.desktop else "", WAYLAND_DISPLAY="", LP_NUM_THREADS="2",
                   ASAN_OPTIONS="detect_leaks=0") | env
        with contextlib.ExitStack() as files:
            output = files.enter_context(open(self.folder / "output.txt", "w"))
            error = files.enter_context(open(self.folder / errors, "w")) if errors else output
            self.process = subprocess.Popen([*WITHOUT_CLOCK, *plain_end_signals(), self.folder / "Program/torvell",
                                             *arguments], cwd="/",
                                            env=os.environ | env, stdout=output, stderr=error)

    def read(self, name):
        """A text file of the game folder; empty when it is missing. "output.txt" holds what the program printed."""
        try:
            return (self.folder / name).read_text(errors="replace")
        except FileNotFoundError:
            return ""

    def log(self):
        return self.read("log.txt")

    def warnings(self):
        return re.findall(r"WARNING: (.*)", self.log())

    def last_words(self):
        words = f"\n--- log\n{self.log()[-1500:]}\n--- output\n{self.read('output.txt')[-2500:]}"
        if self.desktop and self.desktop.process.poll() is not None:
            words += f"\n--- X server\n{self.desktop.account()}"
        return words

    def wait_for_log(self, pattern, timeout=TIMEOUT):
        """The next match of a regular expression in the log, after the one waited for last."""
        expression = re.compile(pattern)

        def find():
            running = self.process.poll() is None
            log = self.log()
            if match := expression.search(log, self.log_position):
                return match
            crash = self.read("crashinfo.txt")
            stuck = log.find(": Dialog: ", self.log_position) >= 0 or "\nError: " in self.read("output.txt")
            assert running and not crash and not stuck, f"stopped before {pattern!r}\n{crash[:3000]}{self.last_words()}"

        match = wait_until(find, lambda: repr(pattern) + self.last_words(), timeout)
        self.log_position = match.end()
        return match

    def wait_for_screen(self, name, timeout=TIMEOUT):
        """Waits until that screen is next on top and done coming in, so that it takes keys.

        A screen is ready again when a pop-up over it has closed."""
        self.wait_for_log(rf"Screen {name} is ready", timeout)

    @staticmethod
    def first_screen(screen):
        """The arguments that start the program on that screen in place of the first one."""
        return [f"--metric=Common::{metric}={screen}" for metric in ("InitialScreen", "FirstRunInitialScreen")]

    def start_on(self, screen, *arguments, **options):
        """Starts with that screen in place of the first one, and waits for it."""
        self.start(*self.first_screen(screen), *arguments, **options)
        self.wait_for_screen(screen)

    def start_on_title_menu(self, *arguments, **options):
        self.start(*arguments, **options)
        self.wait_for_screen("ScreenLogo")
        self.press("Return")
        self.wait_for_screen("ScreenTitleMenu")

    def choose_on_title_menu(self, choice):
        """From a fresh title menu. Does not wait for the next screen."""
        choices = read_ini(self.folder / "Themes/default/metrics.ini")["ScreenTitleMenu"]["ChoiceNames"].split(",")
        self.press(*["Down"] * choices.index(choice), "Return")

    def wait_for_exit(self):
        wait_until(lambda: self.process.poll() is not None, lambda: "the program to end" + self.last_words())
        return self.process.returncode

    @contextlib.contextmanager
    def holding(self, *keys):
        for key in keys:
            self.desktop.set_key(key, True)
        try:
            yield
        finally:
            for key in reversed(keys):
                self.desktop.set_key(key, False)

    def press(self, *keys, seconds=0.06):
        """Presses the keys one after another."""
        for key in keys:
            with self.holding(key):
                time.sleep(seconds)
            time.sleep(seconds)

    def quit(self):
        """Ends the program as a player would, and checks that it stopped cleanly."""
        with self.holding("Alt_L", "F4"):
            assert self.wait_for_exit() == 0, self.last_words()

    def screenshot(self, path=None):
        image = self.desktop.screenshot()
        if path:
            image.save(path)
        return image
