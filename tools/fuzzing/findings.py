"""Keeping what went wrong, and noticing a program that hangs."""
import os
import re
from pathlib import Path

from harness import SOURCE

SANITIZERS = dict(ASAN_OPTIONS="detect_leaks=0:handle_abort=1:hard_rss_limit_mb=3000:max_allocation_size_mb=1500",
                  UBSAN_OPTIONS="print_stacktrace=1")
HEADLINE = re.compile(r"\S+ runtime error: .*|SUMMARY: .*|Assertion .*|Crash reason: .*|Dialog: .*|^Error: .*", re.M)


class Findings:
    """The faults of one run. Only the first of a kind is kept."""

    def __init__(self, name):
        self.name = name
        self.kinds = set()

    def __len__(self):
        return len(self.kinds)

    def add(self, case, symptom, report, files):
        """`files` maps names to the bytes that are worth keeping beside the report."""
        headline = match[0] if (match := HEADLINE.search(report)) else symptom
        kind = re.sub(r"(?<![:\d])-?\d\w*", "", headline)
        if kind in self.kinds:
            return
        self.kinds.add(kind)
        folder = SOURCE / "build/trouble" / f"{self.name}-{case}"
        folder.mkdir(parents=True, exist_ok=True)
        for name, contents in (files | {"report.txt": f"{symptom}\n{report}".encode()}).items():
            (folder / name).write_bytes(contents)
        print(f"{self.name}: {headline[:300]}\n    see {folder}")


def processor_seconds(process):
    """What the main thread has used. Unlike the clock, this does not make a hang of a busy machine."""
    fields = Path(f"/proc/{process.pid}/task/{process.pid}/stat").read_text().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
