#!/usr/bin/env python3
"""A long headless session's memory: the autoplayer plays and leaves 4 x 4 puzzles, opens the help and turns the
main scene's pages (999 steps, a new picture each round), and the resident memory is sampled twice a second.

Prints the peak, the median and the medians of the first and last quarters (flat when they are close).
Bounded by --timeout; scratch data and cache folders are removed at the end.
Usage: bench/soak_bench.py [--build build] [--timeout 1500]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def script(path):
    steps = ["title"]
    n = 1
    while len(steps) < 990:
        steps += [f"new 4 {n}", "solve", "leave", "help", "tab complete", "tab ing", "tab settings", "tab ing"]
        n += 1
    with open(path, "w") as f:
        f.write("\n".join(steps[:999]) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build")
    ap.add_argument("--timeout", type=float, default=1500, help="seconds before the run is ended (default 1500)")
    a = ap.parse_args()
    game = os.path.join(a.build, "brindle")
    if not os.path.exists(game):
        sys.exit(f"soak_bench: no {game}; build first (make build)")
    scratch = tempfile.mkdtemp(prefix="brindle-soak-")
    try:
        script(os.path.join(scratch, "soak.script"))
        os.makedirs(os.path.join(scratch, "data"))
        os.makedirs(os.path.join(scratch, "cache"))
        log = open(os.path.join(scratch, "soak.log"), "w")
        p = subprocess.Popen([game, "--headless", "--fixed-step", "--seed", "1",
                              "--autoplay=" + os.path.join(scratch, "soak.script"), "--data-dir",
                              os.path.join(scratch, "data"), "--cache-dir", os.path.join(scratch, "cache")],
                             stdout=log, stderr=subprocess.STDOUT)
        rss, start = [], time.monotonic()
        while p.poll() is None and time.monotonic() - start < a.timeout:
            try:
                with open(f"/proc/{p.pid}/status") as f:
                    for line in f:
                        if line.startswith("VmRSS:"):
                            rss.append(int(line.split()[1]) / 1000)
            except FileNotFoundError:
                break
            time.sleep(0.5)
        if p.poll() is None:
            p.kill()
            print("soak_bench: ended at the time limit", file=sys.stderr)
        code = p.wait()
        if not rss:
            sys.exit("soak_bench: no samples")
        q = max(1, len(rss) // 4)
        print(f"exit status {code}, {time.monotonic() - start:.0f} s, {len(rss)} samples")
        print(f"peak {max(rss):.1f} MB, median {statistics.median(rss):.1f} MB, first quarter median "
              f"{statistics.median(rss[:q]):.1f} MB, last quarter median {statistics.median(rss[-q:]):.1f} MB")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
