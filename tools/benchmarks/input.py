"""How long after a key is sent it is stamped, while each frame takes 100 ms, with the input thread and without it.
The baseline is the frame's own time."""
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


def measure(*arguments):
    """The stamps of PRESSES presses, the times at which frames saw them, and the times at which they were sent."""
    with Desktop() as desktop:
        reader = subprocess.Popen([BUILD / "tools/benchmarks/bench_input", *arguments],
                                  env=os.environ | {"DISPLAY": desktop.name}, stdout=subprocess.PIPE, text=True)
        assert "ready\n" in reader.stdout

        sent = []
        for _ in range(PRESSES):
            sent.append(time.monotonic())
            for down in (True, False):
                desktop.set_key("a", down)
                time.sleep(0.006)
        desktop.set_key("Escape", True)
        stamped, seen = zip(*(map(float, line.split()[1:]) for line in reader.stdout if line.startswith("press ")))
        return stamped, seen, sent


stamped, seen, sent = measure()
report("stamp minus sending time", stamped, sent)
report("frame minus sending time", seen, sent)
stamped, _, sent = measure("--unthreaded")
report("the same, without the thread", stamped, sent)
