"""The command line of tools/trouble."""
import argparse
import random
import sys
from concurrent.futures import ProcessPoolExecutor

import guided
import keys
import readers

# What each activity can work on, how, and for how many minutes each unless told otherwise.
ACTIVITIES = {"readers": (readers.READERS, readers.feed, 2), "keys": (keys.COIN_MODES, keys.play, 15),
              "fuzz": (guided.TARGETS, guided.fuzz, 10)}


def main():
    parser = argparse.ArgumentParser(prog="tools/trouble")
    parser.add_argument("activity", choices=ACTIVITIES)
    parser.add_argument("names", nargs="*", help="the readers, coin modes or fuzz targets; all unless given")
    parser.add_argument("--minutes", type=float, help="for each reader, coin mode or fuzz target")
    parser.add_argument("--seed", type=int, default=random.randrange(10 ** 6))
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--replay", metavar="FINDING", help="a folder of build/trouble to play again (keys only)")
    options = parser.parse_intermixed_args()
    if options.replay:
        return bool(keys.replay(options.replay))

    known, run, minutes = ACTIVITIES[options.activity]
    if not set(options.names) <= set(known):
        parser.error("choose from " + ", ".join(known))
    print(f"Seed {options.seed}")
    with ProcessPoolExecutor(options.jobs) as pool:
        runs = [pool.submit(run, name, options.seed, 60 * (options.minutes or minutes))
                for name in options.names or known]
        findings = sum(run.result() for run in runs)
    print(f"{findings} findings")
    return bool(findings)


if __name__ == "__main__":
    sys.exit(main())
