"""Plays the real program on random keys, weighted by the screen that the log says it is on.

The seed fixes the dice, but the game runs in real time, so a second run takes a similar path and not the same one. A
finding therefore comes with the keys that led to it, the way its session was started and the files that the sessions
before it had left, and `replay` plays those again."""
import collections
import io
import json
import random
import re
import signal
import tarfile
import tempfile
import time
from pathlib import Path

from findings import HEADLINE, SANITIZERS, Findings, processor_seconds
from harness import TEST_PREFERENCES, Desktop, Game, read_ini
from stage import PAD_1, PAD_2

COIN_MODES = {"home": 0, "pay": 1}
CAP_SYS_TIME = 25
# Random keys remap the controls and change the coin mode, so every so often the program starts afresh.
SESSION_SECONDS = 100
# After so long on one screen, the keys that leave it get their turn.
BORED_SECONDS = 25
HANG_PROCESSOR_SECONDS = 30
HANG_SECONDS = 120
MEASURES_KEPT = 4
# Memory cards are folders: those plugged in are in DRIVES, the others in CARDS. The program sees no other drive.
DRIVES, CARDS = "Drives", "Cards"
CARD_NAMES = ["card1", "card2"]
# What a session may change and the next one finds: settings, profiles, edited charts and courses, memory cards, but not
# the music.
KEPT_FOLDERS, KEPT_SIZE = ["Data", "Songs", "Courses", DRIVES, CARDS], 1 << 20
# A replay waits so long for each screen that the keys were pressed on.
REPLAY_SCREEN_SECONDS = 30

START, BACK, COIN, OPERATOR = ["Return"], ["Escape"], ["KP_Add"], ["Scroll_Lock"]
FAST_FORWARD = ["Tab"]
ARROWS = list(PAD_1)
PLAYER_2 = [*PAD_2, "KP_Enter", "KP_End", "KP_Next"]
FUNCTION_KEYS = [f"F{number}" for number in range(1, 13)]
DIGITS = list("1234567890")
TYPING = [*"abcdefghijklmnopqrstuvwxyz", *DIGITS, "space", "period", "comma", "slash", "semicolon", "minus", "equal",
          "bracketleft", "bracketright", "backslash", "apostrophe", "BackSpace"]
PAGING = ["Insert", "Delete", "Home", "End", "Prior", "Next"]
ANY_KEY = [*ARROWS, *PLAYER_2, *FUNCTION_KEYS, *TYPING, *PAGING, *START, *COIN, "KP_Insert", "grave", "Pause", "Print"]
MODIFIERS = ["Shift_L", "Shift_R", "Control_L", "Alt_L", "Alt_R", *ARROWS]

# The first pattern that is found in the screen's name gives the keys and their weights. "Control_L+Return" is a chord.
HABITS = [
    ("^ScreenGameplay", [(ARROWS, 70), (PLAYER_2, 20), (FUNCTION_KEYS, 4), (START, 1), (BACK, 0.3), (ANY_KEY, 3)]),
    ("^ScreenEdit$", [(ARROWS, 25), (DIGITS, 20), (["space"], 8), (START, 8), (BACK, 6), (FUNCTION_KEYS, 10),
                      (PAGING, 8), (["p", "r", "b"], 5), (ANY_KEY, 10)]),
    ("EditMenu|JukeboxMenu", [(ARROWS, 75), (START, 20), (BACK, 1), (ANY_KEY, 4)]),
    # Plain keys chat; a song is asked for and then started with Control and Start.
    ("^ScreenNetSelectMusic$", [(ARROWS, 40), (["Control_L+Return"], 15), (TYPING, 20), (START, 8), (BACK, 0.5),
                                (ANY_KEY, 5)]),
    ("TextEntry", [(TYPING, 75), (START, 15), (BACK, 3), (ANY_KEY, 7)]),
    ("PlayerOptions|SongOptions", [(["Left", "Right"], 25), (["Down"], 10), (START, 35), (PLAYER_2, 5),
                                   (["KP_Enter"], 22), (ANY_KEY, 3)]),
    ("Select|Evaluation", [(ARROWS, 55), (START, 20), (PLAYER_2, 8), (["KP_Enter"], 6), (COIN, 2), (BACK, 0.3),
                           (ANY_KEY, 8)]),
    ("Options", [(ARROWS, 40), (["Down"], 15), (START, 28), (PLAYER_2, 6), (["KP_Enter"], 5), (BACK, 2), (ANY_KEY, 5)]),
    ("Map|Center|Test|Bookkeeping|SetTime", [(ARROWS, 60), (START, 15), (BACK, 5), (ANY_KEY, 20)]),
    ("HowToPlay|Demonstration|Ranking|Unlock|MusicScroll|Credits", [(["Right"], 2), (["space"], 90), (ARROWS, 3)]),
    ("", [(ARROWS, 45), (START, 25), (PLAYER_2, 8), (["KP_Enter"], 6), (COIN, 15), (BACK, 1.5), (OPERATOR, 0.3),
          (ANY_KEY, 8)]),
]
WHEN_BORED = [(BACK, 30), (START, 20), (["KP_Enter"], 10), (ARROWS, 30), (COIN, 5), (OPERATOR, 5)]
TITLE_CHOICES = dict(Play=5, EditSteps=5, EditCourses=2, Jukebox=2, Options=9, Exit=0.3)
# On these a row is picked at once, so that the last rows get as many turns as the first.
LIST_ROWS = {"ScreenOptionsMenu": 21, "ScreenMiniMenu": 14}
# The arguments that lead through screens which the theme's own flow leaves out or reaches slowly, and their chances.
# Outside home mode the title menu has no choices, so only these reach the operator's screens and the editor.
DETOURS = [
    (0.2, "--metric=ScreenCaution::NextScreen=ScreenEz2SelectPlayer"),
    (0.2, "--metric=ScreenEz2SelectPlayer::NextScreen=ScreenSelectStyle5th",
     "--metric=ScreenCaution::NextScreen=ScreenEz2SelectPlayer"),
    (0.2, "--metric=ScreenBranchPlayMode::NextScreenLocal=screen,ScreenSelectMode"),
    (0.2, "--metric=ScreenBranchPlayMode::NextScreenLocal=screen,ScreenSelectDifficulty"),
    *((0.15, f"--metric=ScreenSelectPlayMode::ChoiceRegular=playmode,regular;screen,{screen}")
      for screen in ("ScreenSelectCharacter", "ScreenSelectGroup", "ScreenStyleSplash", "ScreenEz2SelectMusic")),
    (0.4, "--metric=ScreenBranchNameEntry::NextScreenRecords=screen,ScreenNameEntry"),
    (0.25, "--runserver=Trouble", "--netip=127.0.0.1"),
    # Each session is the game folder's first run, which starts on a screen of its own.
    *((chance, f"--metric=Common::InitialScreen={screen}", f"--metric=Common::FirstRunInitialScreen={screen}")
      for chance, screen in [(0.1, "ScreenDemonstration"), (0.1, "ScreenRanking"), (0.2, "ScreenOptionsMenu"),
                             (0.1, "ScreenEditMenu")]),
]
# Each session turns these on or off.
SWITCHES = ["EventMode", "MenuTimer", "ArcadeOptionsNavigation", "MusicWheelUsesSections", "ShowBeginnerHelper",
            "SoloSingle", "PickExtraStage", "PercentageScoring", "Caution", "HowToPlay", "MemoryCards"]
DRIVES_VARIABLE = "TORVELL_DRIVES"


class Trouble(Exception):
    pass


def require_confinement(pid):
    status = Path(f"/proc/{pid}/status").read_text()
    if any(int(mask, 16) >> CAP_SYS_TIME & 1 for mask in re.findall(r"^Cap\w+:\s*(\w+)", status, re.M)):
        raise SystemExit("The game would have the right to set the clock. Start this through tools/trouble.")
    routes = Path(f"/proc/{pid}/net/route").read_text().splitlines()[1:] + \
        Path(f"/proc/{pid}/net/if_inet6").read_text().splitlines()
    if any("lo" not in route.split() for route in routes):
        raise SystemExit("The game could reach the network. Start this through tools/trouble.")


def plug_cards(folder, names):
    """Those memory cards go into the drives folder, the others out of it."""
    for name in CARD_NAMES:
        for place in DRIVES, CARDS:
            (folder / place).mkdir(exist_ok=True)
        plugged, unplugged = folder / DRIVES / name, folder / CARDS / name
        here, there = (unplugged, plugged) if name in names else (plugged, unplugged)
        if here.exists():
            here.rename(there)
        there.mkdir(exist_ok=True)


def shorten_songs(game):
    """Stages of a few seconds leave time for the screens after them."""
    for chart in game.folder.glob("Songs/*/*/*.vk"):
        chart.write_text(re.sub(r"(#NOTES:(?:[^:]*:){5})([^:;]*)",
                                lambda tag: tag[1] + ",".join(tag[2].split(",")[:MEASURES_KEPT]), chart.read_text()))


class Session:
    """One run of the program, from its start to its exit."""

    def __init__(self, game, dice, visits):
        self.game, self.dice, self.visits = game, dice, visits
        self.history = []
        self.screen = ""
        self.is_new = False
        self.at_home = False
        self.log_size = 0
        self.entered = self.last_heard = time.monotonic()
        self.work_when_heard = 0

    def run(self, coin_mode, deadline):
        self.at_home = coin_mode == COIN_MODES["home"]
        switches = {name: self.dice.randrange(2) for name in SWITCHES}
        switches["NumArcadeStages"] = self.dice.choice([1, 1, 2])
        switches["ShowDancingCharacters"] = self.dice.randrange(3)  # the last lets players choose theirs
        arguments = [word for chance, *words in DETOURS if self.dice.random() < chance for word in words]
        self.plan = dict(arguments=arguments, preferences=dict(CoinMode=coin_mode, **switches),
                         holding=self.dice.choice([[], FAST_FORWARD, FAST_FORWARD]),
                         cards=[name for name in CARD_NAMES if self.dice.random() < 0.5])
        self.deadline = deadline
        self.perform()

    def finished(self):
        return time.monotonic() >= self.deadline

    def perform(self):
        """Starts the program as the plan says, acts until finished, and ends it."""
        self.history.append(" ".join(f"{key} {value}" for key, value in self.plan.items()))
        plug_cards(self.game.folder, self.plan["cards"])
        drives = {DRIVES_VARIABLE: str(self.game.folder / DRIVES)}
        self.game.start(*self.plan["arguments"], env=SANITIZERS | drives, LogFPS=1, **TEST_PREFERENCES,
                        **self.plan["preferences"])
        require_confinement(self.game.process.pid)
        while self.watch() and not self.screen:
            time.sleep(0.2)
        with self.game.holding(*self.plan["holding"]):
            while self.watch() and not self.finished():
                self.act()
        while self.watch():
            self.press("F4", "Alt_L")
            time.sleep(0.5)

    def read_news(self):
        try:
            with open(self.game.folder / "log.txt", "rb") as log:
                log.seek(self.log_size)
                lines = b"".join(log.read().rpartition(b"\n")[:2])
        except FileNotFoundError:
            return ""
        self.log_size += len(lines)
        return lines.decode(errors="replace")

    def watch(self):
        """Follows the log. False once the program has ended cleanly; any other end raises Trouble."""
        status = self.game.process.poll()
        news = self.read_news()
        for screen in re.findall(r"Screen (\w+) is ready", news):
            self.history.append(f"\n{screen}:")
            self.visits[screen] += 1
            self.screen, self.entered, self.is_new = screen, time.monotonic(), True

        if status or ": Dialog: " in news or self.game.read("crashinfo.txt") or \
                HEADLINE.search(self.game.read("output.txt")):
            time.sleep(3)  # for the report to be finished
            raise Trouble(f"stopped on {self.screen} with status {status}")
        if status is None:
            self.check_pulse(bool(news))
        return status is None

    def check_pulse(self, heard):
        """The frame rate is logged every second, so a silent program is stuck."""
        work = processor_seconds(self.game.process)
        if heard:
            self.last_heard, self.work_when_heard = time.monotonic(), work
        elif work - self.work_when_heard > HANG_PROCESSOR_SECONDS or time.monotonic() - self.last_heard > HANG_SECONDS:
            self.game.process.send_signal(signal.SIGABRT)
            time.sleep(5)
            raise Trouble(f"hangs on {self.screen}")

    def act(self):
        waited = time.monotonic() - self.entered
        is_new, self.is_new = self.is_new, False
        if is_new and self.screen == "ScreenTitleMenu" and self.at_home:
            return self.choose_on_title_menu()
        if is_new and self.screen in LIST_ROWS:
            return self.choose_row(self.dice.randrange(LIST_ROWS[self.screen]))

        habit = next(habit for pattern, habit in HABITS if re.search(pattern, self.screen))
        groups, weights = zip(*(WHEN_BORED if waited > BORED_SECONDS else habit))
        key = self.dice.choice(self.dice.choices(groups, weights)[0])
        modifier = self.dice.choice(MODIFIERS) if self.dice.random() < 0.08 else None
        if "+" in key:  # a chord of the habit, which keeps its own modifier
            modifier, key = key.split("+")
        if not (key == "F4" and modifier in ("Alt_L", "Alt_R")):
            self.press(key, modifier, seconds=self.dice.choices([0.01, 0.05, 0.6, 2], [30, 67, 2.5, 0.5])[0])

    def choose_on_title_menu(self):
        choices = read_ini(self.game.folder / "Themes/default/metrics.ini")["ScreenTitleMenu"]["ChoiceNames"].split(",")
        choice = self.dice.choices(choices, [TITLE_CHOICES.get(choice, 1) for choice in choices])[0]
        self.choose_row(choices.index(choice))

    def choose_row(self, row):
        for key in ["Down"] * row + START:
            self.press(key)

    def press(self, key, modifier=None, seconds=0.05):
        keys = [modifier, key] if modifier else [key]
        self.history.append("+".join(keys) + (f"({seconds} s)" if seconds > 0.1 else ""))
        with self.game.holding(*keys):
            time.sleep(seconds)
        time.sleep(0.05)


def pack(folder):
    """The files of the game folder that a session may have changed, as a tar archive."""
    archive = io.BytesIO()
    with tarfile.open(fileobj=archive, mode="w") as tar:
        for path in sorted(path for name in KEPT_FOLDERS for path in (folder / name).rglob("*")):
            if path.is_file() and path.stat().st_size <= KEPT_SIZE:
                tar.add(path, path.relative_to(folder).as_posix())
    return archive.getvalue()


def unpack(archive, folder):
    """What pack() gave, back into a game folder. Only plain files inside the folder are written."""
    with tarfile.open(archive) as tar:
        for member in tar:
            path = Path(member.name)
            if not member.isfile() or path.is_absolute() or ".." in path.parts:
                raise SystemExit(f"{archive} holds {member.name}, which is not a file of the game folder")
            (folder / path).parent.mkdir(parents=True, exist_ok=True)
            (folder / path).write_bytes(tar.extractfile(member).read())


def keep_finding(findings, case, trouble, session, start):
    """`start` is what pack() gave before the session began."""
    game = session.game
    dialogs = "\n".join(re.findall(r"Dialog: .*", game.log()))
    report = "\n".join([game.read("output.txt"), game.read("crashinfo.txt"), dialogs])
    texts = {"log.txt": game.log(), "keys.txt": " ".join(session.history), "Torvell.ini": game.read("Data/Torvell.ini"),
             "plan.json": json.dumps(session.plan)}
    files = {name: text.encode() for name, text in texts.items()} | {"start.tar": start}
    findings.add(case, str(trouble), report, files)
    (game.folder / "crashinfo.txt").unlink(missing_ok=True)


def play(mode, seed, seconds):
    """Gives the number of findings. Profiles and edited songs are kept from one session to the next."""
    require_confinement("self")
    dice = random.Random(f"{mode} {seed}")
    findings, visits = Findings(mode), collections.Counter()
    sessions = 0
    with tempfile.TemporaryDirectory() as folder, Desktop() as desktop, Game(folder, desktop) as game:
        shorten_songs(game)
        settings = {path: path.read_bytes() for path in game.folder.glob("Data/*.ini")}
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            for path, contents in settings.items():
                path.write_bytes(contents)
            sessions += 1
            session, start = Session(game, dice, visits), pack(game.folder)
            try:
                session.run(COIN_MODES[mode], min(deadline, time.monotonic() + SESSION_SECONDS))
            except Trouble as trouble:
                keep_finding(findings, f"{seed}-{sessions}", trouble, session, start)
    print(f"{mode}: {sessions} starts, {len(findings)} findings, {len(visits)} screens: "
          + ", ".join(f"{screen} {count}" for screen, count in sorted(visits.items())))
    return len(findings)


class Replay(Session):
    """A session that presses the keys of a finding again, each after the screen that they were pressed on is ready."""

    def __init__(self, game, plan, keys, linger_seconds):
        super().__init__(game, None, collections.Counter())
        self.plan, self.linger_seconds = plan, linger_seconds
        # The history: the plan, then for each screen its name and the keys pressed on it, such as "Alt_L+Up(0.6 s)".
        self.steps = []
        for screen, pressed in re.findall(r"\n(\w+):([^\n]*)", keys):
            self.steps.append(screen)
            self.steps += [(names.split("+"), float(seconds or 0.05))
                           for names, seconds in re.findall(r"([\w+]+)(?:\(([\d.]+) s\))?", pressed)]
        self.screens_due = 0
        self.waiting_since = time.monotonic()

    def finished(self):
        """Some time after the last key, for what it set going to go wrong."""
        return not self.steps and time.monotonic() - self.waiting_since > self.linger_seconds

    def act(self):
        if not self.steps:
            return time.sleep(0.5)
        if isinstance(self.steps[0], str):
            self.steps.pop(0)
            self.screens_due += 1
            self.waiting_since = time.monotonic()
        elif sum(self.visits.values()) < self.screens_due and \
                time.monotonic() - self.waiting_since < REPLAY_SCREEN_SECONDS:
            time.sleep(0.02)
        else:
            self.press_step(*self.steps.pop(0))

    def press_step(self, keys, seconds):
        self.press(keys[-1], *keys[:-1], seconds=seconds)
        self.waiting_since = time.monotonic()


def replay(folder, linger_seconds=30):
    """Plays a finding's session again. Gives the number of findings: 1 when the fault showed again."""
    folder = Path(folder)
    require_confinement("self")
    plan, keys = json.loads((folder / "plan.json").read_text()), (folder / "keys.txt").read_text()
    findings = Findings(f"replay-{folder.name}")
    with tempfile.TemporaryDirectory() as scratch, Desktop() as desktop, Game(scratch, desktop) as game:
        unpack(folder / "start.tar", game.folder)
        session = Replay(game, plan, keys, linger_seconds)
        try:
            session.perform()
        except Trouble as trouble:
            keep_finding(findings, "again", trouble, session, (folder / "start.tar").read_bytes())
    print(f"{folder.name}: " + ("the fault showed again" if findings else "no fault this time") + ", on screens "
          + " ".join(screen.strip("\n:") for screen in session.history if screen.startswith("\n")))
    return len(findings)
