#!/usr/bin/env python3
"""The game measured in a real window, beside a GTK puzzle game from Debian (sgt-puzzles) in the same run.

Starts a private Xvfb (no TCP, its own display number), then for each round, interleaved with the peer:
exec -> window mapped and exec -> first frame presented (the game's --frame-log), resident and private memory
and threads 3 s after exec, CPU over 20 s idle on the main scene (the peer: its puzzle), and for the game also
CPU over 20 s idle on a 10 x 10 board, the frame intervals while a piece is dragged on it for 10 s, and while
the picture list is flung for 10 s over thumbnails not cached yet. Input goes through the X server (XTest), so
it takes the player's path. Everything is bounded in time; every process started is ended by its id.

Needs only Python 3, Xvfb and the X11/XTest client libraries (ctypes); the peer is skipped when sgt-puzzles is
not installed. Usage: bench/window_bench.py [--build build] [--rounds 3] [--quick] [--json FILE]
"""
import argparse
import ctypes
import json
import math
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SCREEN = (1080, 1920)
WINDOW = (540, 960)
CLK_TCK = os.sysconf("SC_CLK_TCK")


# ---------------------------------------------------------------- X11 through ctypes (no extra packages)
class X:
    MAP_NOTIFY = 19
    SUBSTRUCTURE_NOTIFY_MASK = 1 << 19

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        x11, xtst = self.x11, self.xtst
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x11.XPending.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
        xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = None
        for _ in range(100):  # the server may still be settling after it named its display
            self.dpy = x11.XOpenDisplay(display.encode())
            if self.dpy:
                break
            time.sleep(0.05)
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)
        self.root = x11.XDefaultRootWindow(self.dpy)
        x11.XSelectInput(self.dpy, self.root, self.SUBSTRUCTURE_NOTIFY_MASK)
        x11.XSync(self.dpy, 0)
        self.fd = x11.XConnectionNumber(self.dpy)

    def drain(self):
        ev = (ctypes.c_long * 24)()
        while self.x11.XPending(self.dpy):
            self.x11.XNextEvent(self.dpy, ev)

    def wait_map(self, timeout):
        """Monotonic ns at which a top-level window was mapped, and the window; (None, None) on timeout."""
        ev = (ctypes.c_long * 24)()
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            while self.x11.XPending(self.dpy):
                self.x11.XNextEvent(self.dpy, ev)
                raw = ctypes.cast(ev, ctypes.POINTER(ctypes.c_int))
                override = ctypes.cast(ctypes.addressof(ev) + 48, ctypes.POINTER(ctypes.c_int))[0]
                if raw[0] == self.MAP_NOTIFY and not override:
                    return time.monotonic_ns(), ev[5]
            select.select([self.fd], [], [], max(0.0, min(0.05, end - time.monotonic())))
        return None, None

    def origin(self, window):
        attrs = (ctypes.c_int * 64)()
        self.x11.XGetWindowAttributes(self.dpy, window, attrs)
        return attrs[0], attrs[1]

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, 0, int(x), int(y), 0)
        self.x11.XFlush(self.dpy)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


# ---------------------------------------------------------------- process figures from /proc
def memory(pid):
    rss = threads = None
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
            elif line.startswith("Threads:"):
                threads = int(line.split()[1])
    private = 0
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith(("Private_Clean:", "Private_Dirty:")):
                private += int(line.split()[1])
    return {"rss_mb": rss / 1000, "private_mb": private / 1000, "threads": threads}


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def cpu_percent(pid, seconds):
    a, t0 = cpu_ticks(pid), time.monotonic()
    time.sleep(seconds)
    b, t1 = cpu_ticks(pid), time.monotonic()
    return 100.0 * (b - a) / CLK_TCK / (t1 - t0)


def sleep_until(t):
    time.sleep(max(0.0, t - time.monotonic()))


# ---------------------------------------------------------------- frame log
def read_frames(path):
    out = []
    try:
        with open(path) as f:
            for line in f:
                if line.startswith("#"):
                    continue
                parts = line.split()
                if len(parts) == 3:
                    out.append((int(parts[0]), parts[2]))
    except FileNotFoundError:
        pass
    return out


def first_present(path, timeout):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for ns, kind in read_frames(path):
            if kind == "p":
                return ns
        time.sleep(0.002)
    return None


def intervals(frames, start_ns, end_ns):
    """Intervals between frames presented one after the other (a loop frame that changed nothing breaks a run)."""
    sel = [(ns, k) for ns, k in frames if start_ns <= ns <= end_ns]
    gaps = [(b[0] - a[0]) / 1e6 for a, b in zip(sel, sel[1:]) if a[1] == "p" and b[1] == "p"]
    shown = sum(1 for _, k in sel if k == "p")
    if not gaps:
        return {"fps": 0, "p50_ms": None, "p99_ms": None, "max_ms": None, "over_25ms": 0}
    gaps.sort()
    return {
        "fps": round(shown / ((end_ns - start_ns) / 1e9), 1),
        "p50_ms": round(gaps[len(gaps) // 2], 1),
        "p99_ms": round(gaps[min(len(gaps) - 1, int(len(gaps) * 0.99))], 1),
        "max_ms": round(gaps[-1], 1),
        "over_25ms": sum(1 for g in gaps if g > 25),
    }


# ---------------------------------------------------------------- runs
class Bench:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.game = os.path.join(self.build, "brindle")
        self.scratch = tempfile.mkdtemp(prefix="brindle-window-bench-")
        self.xvfb = None
        self.procs = []

    def start_xvfb(self):
        r, w = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        ready, _, _ = select.select([r], [], [], 10)
        if not ready:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + os.read(r, 64).decode().strip()
        os.close(r)
        self.x = X(self.display)

    def env(self):
        e = dict(os.environ)
        e["DISPLAY"] = self.display
        e["HOME"] = os.path.join(self.scratch, "home")
        os.makedirs(e["HOME"], exist_ok=True)
        e.pop("WAYLAND_DISPLAY", None)
        return e

    def launch(self, cmd, log_name):
        self.x.drain()
        log = open(os.path.join(self.scratch, log_name), "w")
        t0 = time.monotonic_ns()
        p = subprocess.Popen(cmd, env=self.env(), stdout=log, stderr=subprocess.STDOUT)
        self.procs.append(p)
        return p, t0

    def stop(self, p):
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait(timeout=10)
        if p in self.procs:
            self.procs.remove(p)

    def game_cmd(self, data, cache, frame_log, extra=()):
        return [self.game, "--data-dir", data, "--cache-dir", cache, "--frame-log", frame_log,
                "--size", f"{WINDOW[0]}x{WINDOW[1]}", *self.args.game_args, *extra]

    def dirs(self, name):
        d = os.path.join(self.scratch, name)
        os.makedirs(d + "/data", exist_ok=True)
        os.makedirs(d + "/cache", exist_ok=True)
        return d + "/data", d + "/cache"

    # start-up, memory, threads and CPU idle on the main scene
    def game_start(self, data, cache, idle_seconds, name):
        fl = os.path.join(self.scratch, name + ".frames")
        p, t0 = self.launch(self.game_cmd(data, cache, fl), name + ".log")
        mapped, _ = self.x.wait_map(10)
        shown = first_present(fl, 10)
        sleep_until(t0 / 1e9 + 3)
        r = {"map_ms": (mapped - t0) / 1e6 if mapped else None, "first_frame_ms": (shown - t0) / 1e6 if shown else None}
        r.update(memory(p.pid))
        sleep_until(t0 / 1e9 + 6)  # the title hands over to the main scene
        r["idle_cpu"] = cpu_percent(p.pid, idle_seconds)
        self.stop(p)
        return r

    def peer_start(self, idle_seconds, name):
        p, t0 = self.launch([self.args.peer], name + ".log")
        mapped, _ = self.x.wait_map(10)
        sleep_until(t0 / 1e9 + 3)
        r = {"map_ms": (mapped - t0) / 1e6 if mapped else None, "first_frame_ms": None}
        r.update(memory(p.pid))
        sleep_until(t0 / 1e9 + 6)
        r["idle_cpu"] = cpu_percent(p.pid, idle_seconds)
        self.stop(p)
        return r

    # A save with an unfinished 10 x 10 puzzle, played headless by the autoplayer (ten sizes open after seven clears).
    def prepare_board_save(self):
        data, cache = self.dirs("board")
        steps = ["title"]
        for pic in range(1, 8):
            steps += [f"new 3 {pic}", "solve", "leave"]
        steps += ["new 10 12", "moves 1", "leave"]
        script = os.path.join(self.scratch, "board.script")
        with open(script, "w") as f:
            f.write("\n".join(steps) + "\n")
        subprocess.run([self.game, "--headless", "--fixed-step", "--seed", "1", f"--autoplay={script}", "--data-dir",
                        data, "--cache-dir", cache], env=self.env(), stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300, check=True)
        resume = os.path.join(self.scratch, "resume.script")
        with open(resume, "w") as f:
            f.write("title\nresume\nwait 120\n")
        return data, cache, resume

    def game_board(self, data, cache, resume, idle_seconds, drag_seconds, name):
        fl = os.path.join(self.scratch, name + ".frames")
        p, t0 = self.launch(self.game_cmd(data, cache, fl, [f"--autoplay={resume}"]), name + ".log")
        _, win = self.x.wait_map(10)
        ox, oy = self.x.origin(win) if win else (0, 0)
        sleep_until(t0 / 1e9 + 8)  # title, main scene, the board opened and dealt
        r = {"board_idle_cpu": cpu_percent(p.pid, idle_seconds)}
        # A piece held near the middle of the board and swung around a circle, as a player hunting for its place.
        cx, cy = ox + WINDOW[0] * 0.5, oy + WINDOW[1] * 0.47
        self.x.move(cx, cy)
        self.x.button(True)
        time.sleep(0.15)
        a, s0 = cpu_ticks(p.pid), time.monotonic_ns()
        end = time.monotonic() + drag_seconds
        k = 0
        while time.monotonic() < end:
            ang = k * 0.05
            self.x.move(cx + 140 * math.cos(ang), cy + 140 * math.sin(ang))
            k += 1
            time.sleep(1 / 120)
        b, s1 = cpu_ticks(p.pid), time.monotonic_ns()
        self.x.button(False)
        r["drag_cpu"] = 100.0 * (b - a) / CLK_TCK / ((s1 - s0) / 1e9)
        time.sleep(1.5)
        self.stop(p)
        r["drag"] = intervals(read_frames(fl), s0, s1)
        return r

    def game_fling(self, data, fling_seconds, name):
        # A cache with no thumbnails: every row the fling brings in is painted for the first time.
        cache = os.path.join(self.scratch, name + "-cache")
        os.makedirs(cache, exist_ok=True)
        fl = os.path.join(self.scratch, name + ".frames")
        p, t0 = self.launch(self.game_cmd(data, cache, fl), name + ".log")
        _, win = self.x.wait_map(10)
        ox, oy = self.x.origin(win) if win else (0, 0)
        sleep_until(t0 / 1e9 + 6)
        x = ox + WINDOW[0] * 0.5
        a, s0 = cpu_ticks(p.pid), time.monotonic_ns()
        end = time.monotonic() + fling_seconds
        n = 0
        while time.monotonic() < end:
            # A quick upward flick: 420 px in 70 ms, released while moving; the next one before the list rests.
            y0, y1 = oy + WINDOW[1] * 0.78, oy + WINDOW[1] * 0.34
            self.x.move(x, y0)
            self.x.button(True)
            steps = 14
            for i in range(1, steps + 1):
                time.sleep(0.07 / steps)
                self.x.move(x, y0 + (y1 - y0) * i / steps)
            self.x.button(False)
            n += 1
            time.sleep(0.45)
        b, s1 = cpu_ticks(p.pid), time.monotonic_ns()
        time.sleep(0.5)
        self.stop(p)
        r = {"fling_cpu": 100.0 * (b - a) / CLK_TCK / ((s1 - s0) / 1e9), "flings": n}
        r["fling"] = intervals(read_frames(fl), s0, s1)
        return r

    def run(self):
        a = self.args
        idle = 5 if a.quick else 20
        motion = 4 if a.quick else 10
        # Debian puts games in /usr/games, which a root shell's PATH often leaves out.
        a.peer = shutil.which(a.peer) or shutil.which(a.peer, path="/usr/games") or a.peer
        peer = os.path.exists(a.peer)
        self.start_xvfb()
        results = {"display": self.display, "rounds": a.rounds, "game": [], "peer": [], "board": [], "fling": []}
        data, cache = self.dirs("main")
        # Warm-up: the first start makes the save and caches the thumbnails on screen; the peer's libraries load.
        self.game_start(data, cache, 1, "warmup")
        if peer:
            self.peer_start(1, "peer-warmup")
        for i in range(a.rounds):
            results["game"].append(self.game_start(data, cache, idle, f"game-{i}"))
            if peer:
                results["peer"].append(self.peer_start(idle, f"peer-{i}"))
            print(f"round {i + 1}: game {results['game'][-1]}" + (f"\n         peer {results['peer'][-1]}" if peer else ""),
                  file=sys.stderr)
        bdata, bcache, resume = self.prepare_board_save()
        for i in range(a.rounds):
            # Each round resumes the same unfinished puzzle: the copy keeps the prepared save untouched.
            d = os.path.join(self.scratch, f"board-{i}")
            shutil.copytree(bdata, d)
            results["board"].append(self.game_board(d, bcache, resume, idle, motion, f"board-{i}"))
            results["fling"].append(self.game_fling(data, motion, f"fling-{i}"))
            print(f"round {i + 1}: board {results['board'][-1]}\n         fling {results['fling'][-1]}", file=sys.stderr)
        return results

    def close(self):
        for p in list(self.procs):
            self.stop(p)
        if self.xvfb:
            try:
                self.x.close()
            except Exception:
                pass
            self.xvfb.terminate()
            try:
                self.xvfb.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
        if not self.args.keep:
            shutil.rmtree(self.scratch, ignore_errors=True)
        else:
            print("kept " + self.scratch, file=sys.stderr)


def med(rows, key, sub=None):
    vals = [(r[key][sub] if sub else r[key]) for r in rows]
    vals = [v for v in vals if v is not None]
    return statistics.median(vals) if vals else None


def fmt(v, unit="", nd=0):
    return "—" if v is None else f"{v:.{nd}f}{unit}"


def summary(res):
    g, p, b, f = res["game"], res["peer"], res["board"], res["fling"]
    lines = ["| figure (median of %d) | peer | game | game / peer |" % res["rounds"], "| --- | --- | --- | --- |"]

    def row(name, key, unit, nd=0, sub=None, rows_g=g, rows_p=p):
        gv, pv = med(rows_g, key, sub) if rows_g else None, med(rows_p, key, sub) if rows_p else None
        ratio = f"{gv / pv:.2f}" if gv is not None and pv else "—"
        lines.append(f"| {name} | {fmt(pv, unit, nd)} | {fmt(gv, unit, nd)} | {ratio} |")

    row("exec → window mapped", "map_ms", " ms")
    row("exec → first frame presented", "first_frame_ms", " ms")
    row("resident memory 3 s after exec", "rss_mb", " MB", 1)
    row("private memory 3 s after exec", "private_mb", " MB", 1)
    row("threads", "threads", "")
    row("CPU idle on the main scene, 20 s (% of one core)", "idle_cpu", " %", 1)
    row("CPU idle on a 10 × 10 board, 20 s", "board_idle_cpu", " %", 1, rows_g=b, rows_p=[])
    row("CPU dragging a piece on it, 10 s", "drag_cpu", " %", 1, rows_g=b, rows_p=[])
    for label, rows, key in (("drag", b, "drag"), ("fling", f, "fling")):
        row(f"{label}: frames shown a second", key, "", 1, "fps", rows_g=rows, rows_p=[])
        row(f"{label}: median frame interval", key, " ms", 1, "p50_ms", rows_g=rows, rows_p=[])
        row(f"{label}: p99 frame interval", key, " ms", 1, "p99_ms", rows_g=rows, rows_p=[])
        row(f"{label}: longest frame interval", key, " ms", 1, "max_ms", rows_g=rows, rows_p=[])
        row(f"{label}: intervals over 25 ms", key, "", 0, "over_25ms", rows_g=rows, rows_p=[])
    row("CPU flinging the list, 10 s", "fling_cpu", " %", 1, rows_g=f, rows_p=[])
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--build", default="build", help="the build folder holding brindle (default build)")
    ap.add_argument("--rounds", type=int, default=3, help="interleaved rounds (default 3)")
    ap.add_argument("--peer", default="sgt-fifteen", help="the peer program (default sgt-fifteen, from sgt-puzzles)")
    ap.add_argument("--quick", action="store_true", help="5 s idle and 4 s motion phases instead of 20 and 10")
    ap.add_argument("--keep", action="store_true", help="keep the scratch folder (logs, frame logs)")
    ap.add_argument("--json", help="also write the raw figures here")
    ap.add_argument("game_args", nargs="*", help="after --: more arguments for the game (e.g. --renderer accelerated)")
    a = ap.parse_args()
    a.rounds = max(1, min(a.rounds, 10))
    if not os.path.exists(os.path.join(a.build, "brindle")):
        sys.exit(f"window_bench: no {a.build}/brindle; build first (make build)")
    bench = Bench(a)
    # Bounded: a stuck run is ended rather than left behind.
    signal.signal(signal.SIGALRM, lambda *_: (_ for _ in ()).throw(TimeoutError("window_bench took too long")))
    signal.alarm(240 * a.rounds + 600)
    try:
        res = bench.run()
    finally:
        signal.alarm(0)
        bench.close()
    if a.json:
        with open(a.json, "w") as f:
            json.dump(res, f, indent=1)
    print(summary(res))


if __name__ == "__main__":
    main()
