"""How long after a key is sent it is stamped, while each frame takes 100 ms. The baseline is the frame's own time."""
import os
import statistics
import subprocess
import time

from harness import BUILD, Desktop

PRESSES = 400


def report(what, times, sent):
    delays = [(late - early) * 1000 for late, early in zip(times, sent, strict=True)]
    print(f"{what:28} median {statistics.median(delays):6.2f} ms   95 % under"
          f" {statistics.quantiles(delays, n=20)[-1]:6.2f} ms   worst {max(delays):6.2f} ms")


with Desktop() as desktop:
    reader = subprocess.Popen(BUILD / "tools/benchmarks/bench_input", env=os.environ | {"DISPLAY": desktop.name},
                              stdout=subprocess.PIPE, text=True)
    assert "ready\n" in reader.stdout

    sent = []
    for _ in range(PRESSES):
        sent.append(time.monotonic())
        for down in (True, False):
            desktop.set_key("a", down)
            time.sleep(0.006)
    desktop.set_key("Escape", True)
    stamped, seen = zip(*(map(float, line.split()[1:]) for line in reader.stdout if line.startswith("press ")))

report("stamp minus sending time", stamped, sent)
report("frame minus sending time", seen, sent)
