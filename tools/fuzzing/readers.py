"""Feeds the readers of outside data mutated samples. A case depends only on the seed, the reader and its number."""
import collections
import os
import random
import select
import signal
import subprocess
import tempfile
import time
from pathlib import Path

import mutation
import samples
from findings import SANITIZERS, Findings, processor_seconds
from harness import BUILD, Service

HANG_PROCESSOR_SECONDS = 15
HANG_SECONDS = 120

# The use that Reader.cpp puts a file to, what makes the samples, and how they are damaged.
Reader = collections.namedtuple("Reader", "use make_samples ways")
READERS = {
    "qn": Reader("song", samples.qn, mutation.TEXT),
    "dwi": Reader("song", samples.dwi, mutation.TEXT),
    "cache": Reader("cache", samples.cache, mutation.TEXT),
    "edits": Reader("edit", samples.edits, mutation.TEXT),
    "courses": Reader("course", samples.courses, mutation.TEXT),
    "lyrics": Reader("lyrics", samples.lyrics, mutation.TEXT),
    "ini": Reader("preferences", samples.preferences, mutation.TEXT),
    "data": Reader("data", samples.data_files, mutation.TEXT),
    "profiles": Reader("profile", samples.profiles, mutation.TEXT),
    "packages": Reader("package", samples.packages, mutation.BINARY),
    "images": Reader("actor", samples.images, mutation.BINARY),
    "sounds": Reader("sound", samples.sounds, mutation.BINARY),
    "movies": Reader("movie", samples.movies, mutation.BINARY),
    "models": Reader("actor", samples.models, mutation.TEXT),
    "animations": Reader("animation", samples.animations, mutation.TEXT),
    "conditionals": Reader("conditional", samples.conditionals, mutation.TEXT),
    "fonts": Reader("font", samples.fonts, mutation.TEXT),
    "themes": Reader("theme", samples.themes, mutation.TEXT),
    "noteskins": Reader("noteskin", samples.noteskins, mutation.TEXT),
    "packets": Reader("packets", samples.packets, mutation.BINARY | {mutation.move_line: 10, mutation.change_word: 2}),
}


class ReaderProgram(Service):
    """fuzz_reader, with its game folder inside a scratch folder."""

    def __init__(self, scratch):
        self.output = Path(scratch) / "output.txt"
        with open(self.output, "w") as output:
            self.process = subprocess.Popen(BUILD / "tools/fuzzing/fuzz_reader", bufsize=0, stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=output,
                                            env=os.environ | SANITIZERS | dict(TMPDIR=scratch))
        folder = self.process.stdout.readline().decode().strip()
        assert folder, self.report()
        self.folder = Path(folder)

    def report(self):
        return self.output.read_text(errors="replace")[-20000:]

    def ask(self, use, path):
        """Gives "accepted", "refused", or how the program ended."""
        work, asked = processor_seconds(self.process), time.monotonic()
        self.process.stdin.write(f"{use} {path.relative_to(self.folder)}\n".encode())
        while not select.select([self.process.stdout], [], [], 1)[0]:
            worked = processor_seconds(self.process) - work
            if worked > HANG_PROCESSOR_SECONDS or time.monotonic() - asked > HANG_SECONDS:
                self.process.send_signal(signal.SIGABRT)
                self.process.wait()
                return "hangs"
        return self.process.stdout.readline().decode().strip() or f"ended with status {self.process.wait()}"


def feed(name, seed, seconds):
    """Gives the number of findings. The program is started again after each."""
    reader, findings, answers = READERS[name], Findings(name), collections.Counter()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        with tempfile.TemporaryDirectory() as scratch, ReaderProgram(scratch) as program:
            intact = {path: path.read_bytes() for path in reader.make_samples(program.folder)}
            while time.monotonic() < deadline and program.process.poll() is None:
                case = f"{seed}-{answers.total()}"
                dice = random.Random(f"{name} {case}")
                path = dice.choice(sorted(intact))
                damaged = mutation.mutate(dice, intact[path], reader.ways)
                path.write_bytes(damaged)
                answer = program.ask(reader.use, path)
                path.write_bytes(intact[path])
                if answer not in ("accepted", "refused"):
                    findings.add(case, answer, program.report(), {path.name: damaged})
                    answer = "faults"
                answers[answer] += 1
    print(f"{name}: {answers.total()} cases, " + ", ".join(f"{count} {answer}" for answer, count in answers.items()))
    return len(findings)
