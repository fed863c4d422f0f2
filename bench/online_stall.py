#!/usr/bin/env python3
"""The game's frames while its server never answers.

Runs the game headless on the fixed step (frames back to back, so a frame's interval is its own work) through
the title, the rank page, a whole rank game and the exit, three ways: no server, a server on loopback that takes
connections and never answers, and a closed port. Prints each run's frame count, median, p99 and longest frame
interval and how many frames went over 16.7 ms. Loopback only, bounded in time (each run at most 300 s).

usage: bench/online_stall.py [build/brindle]
"""
import os
import socket
import statistics
import subprocess
import sys
import tempfile

SCRIPT = "title\ntab rank\nwait 100\nrank\nleave\ntab rank\nwait 50\nexit\n"


def run(program, server, work):
    data, cache = os.path.join(work, "data"), os.path.join(work, "cache")
    os.makedirs(data, exist_ok=True)
    os.makedirs(cache, exist_ok=True)
    script, frames = os.path.join(work, "script.txt"), os.path.join(work, "frames.log")
    with open(script, "w") as f:
        f.write(SCRIPT)
    args = [program, "--headless", "--fixed-step", "--size", "540x960", "--seed", "7", "--data-dir", data,
            "--cache-dir", cache, "--autoplay=" + script, "--frame-log", frames]
    if server:
        args += ["--server", server]
    subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300, check=False)
    times = []
    with open(frames) as f:
        for line in f:
            if line and line[0] != "#":
                times.append(int(line.split()[0]))
    gaps = sorted((b - a) / 1e6 for a, b in zip(times, times[1:]))
    return {
        "frames": len(times),
        "median": statistics.median(gaps),
        "p99": gaps[int(len(gaps) * 0.99)],
        "max": gaps[-1],
        "over": sum(1 for g in gaps if g > 16.7),
    }


def main():
    program = sys.argv[1] if len(sys.argv) > 1 else "build/brindle"
    silent = socket.socket()
    silent.bind(("127.0.0.1", 0))
    silent.listen(64)  # never accepted: every request waits for its timeout
    closed = socket.socket()
    closed.bind(("127.0.0.1", 0))
    closed_port = closed.getsockname()[1]
    closed.close()
    cases = [("no server (local back ends)", None),
             ("a server that never answers", "http://127.0.0.1:%d" % silent.getsockname()[1]),
             ("a closed port", "http://127.0.0.1:%d" % closed_port)]
    print("%-30s %7s %9s %9s %9s %12s" % ("case", "frames", "median", "p99", "longest", "over 16.7ms"))
    for name, server in cases:
        with tempfile.TemporaryDirectory(prefix="brindle-stall-") as work:
            r = run(program, server, work)
        print("%-30s %7d %7.2fms %7.2fms %7.2fms %12d" % (name, r["frames"], r["median"], r["p99"], r["max"], r["over"]))


if __name__ == "__main__":
    main()
