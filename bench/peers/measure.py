#!/usr/bin/python3
"""Measures the game in a real window under Xvfb beside the floor of a bare
SDL window with the same renderer and, when installed, the peer game GNOME
Swell Foop (timed from outside only: its processes, its window).

    bench/peers/measure.py [--game build/src/lumora] [--seconds 30] [--runs 5]
                           [--play-minutes 3] [--renderers software,opengl]
                           [--install-peer] [--no-peer] [--json FILE]

The game and the bare window are measured once with each renderer named
(SDL_RENDER_DRIVER chooses it): "software", SDL's software renderer straight
into the window, which the game picks itself where OpenGL would only be a
software rasteriser (no GPU render node), and "opengl", SDL's OpenGL renderer,
its choice where there is a GPU.

Figures (the machine's load is printed with them):
  - CPU (% of one core) and frames drawn while the main menu, a still board
    (hints off: a hint, once shown, pulses) and the level selection sit
    still for --seconds;
  - spawn -> first frame: the game's frame log (LUMORA_FRAME_LOG) and, for
    every program alike, spawn -> window mapped and showing content;
  - resident memory after start and its peak, and after --play-minutes of
    scripted play through the screens (the peer: clicks on its board);
  - frame times (ms to make a frame, from the frame log) during a fade, the
    opening of the level selection and the burst of the largest group, over
    --runs runs: 50th, 99th percentile and the longest;
  - whether the first look at the window, once mapped, found it blank.
Needs Xvfb, xdotool and ImageMagick's import (scripts/setup installs them);
--install-peer installs the Debian package swell-foop for the measurement.
"""

import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def log(*args):
    print(*args, flush=True)


# --- processes ------------------------------------------------------------------

def cpu_ticks(pid):
    """User + system ticks of a process and all its threads."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def status_kib(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return -1


def mib(kib):
    return round(kib / 1024.0, 1)


def cpu_percent(pid, seconds):
    t0, c0 = time.time(), cpu_ticks(pid)
    time.sleep(seconds)
    return round(100.0 * (cpu_ticks(pid) - c0) / CLK_TCK / (time.time() - t0), 2)


class Xvfb:
    def __init__(self):
        rfd, wfd = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     pass_fds=(wfd,))
        os.close(wfd)
        with os.fdopen(rfd) as f:
            number = f.readline().strip()
        if not number:
            sys.exit("measure: Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number)
        self.env.pop("WAYLAND_DISPLAY", None)

    def close(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)


def xdotool(env, *args):
    return subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True, timeout=30).stdout


def find_window(env, name, proc, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        if proc.poll() is not None:
            raise RuntimeError("%s ended early (%s)" % (name, proc.returncode))
        ids = xdotool(env, "search", "--onlyvisible", "--name", name).split()
        if ids:
            return ids[-1]
        time.sleep(0.01)
    raise RuntimeError("no window named %s appeared" % name)


def geometry(env, window):
    out = xdotool(env, "getwindowgeometry", "--shell", window)
    g = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(g["WIDTH"]), int(g["HEIGHT"])


def has_content(env, window):
    """Whether the window shows anything but one colour (a drawn frame)."""
    r = subprocess.run(["import", "-window", window, "-resize", "64x64!", "-format", "%k", "info:"], env=env,
                       capture_output=True, text=True, timeout=30)
    try:
        return int(r.stdout.strip() or "0") > 8
    except ValueError:
        return False


def click(env, window, x, y):
    xdotool(env, "mousemove", "--window", window, str(int(x)), str(int(y)), "click", "1")


def stop(proc):
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=20)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def spawn_to_content(env, argv, name, runs, extra_env=None):
    """Spawn -> window mapped with content, ms, as seen from outside, and
    how many times the first look at the mapped window found it blank."""
    times, blank_first = [], 0
    for _ in range(runs):
        t0 = time.time()
        proc = subprocess.Popen(argv, env=dict(env, **(extra_env or {})), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            window = find_window(env, name, proc)
            first = True
            while not has_content(env, window) and time.time() - t0 < 20:
                blank_first += first
                first = False
                time.sleep(0.005)
            times.append(round((time.time() - t0) * 1000))
        finally:
            stop(proc)
    return sorted(times), blank_first


# --- the game -----------------------------------------------------------------------

class Game:
    """The game in a window, with its frame log, and where its buttons are
    (from the same game run headless at the window's size)."""

    def __init__(self, exe, env, work):
        self.headless_env = dict(env)
        self.exe, self.env, self.work = exe, env, work
        self.data = tempfile.mkdtemp(dir=work)
        # A still board is measured with hints off (a hint, once shown, pulses).
        subprocess.run([exe, "--headless", "--data-dir", self.data, "--script", "-"], input="wait 0.1\nquit\n",
                       capture_output=True, text=True, timeout=60)
        store = os.path.join(self.data, "UserDefault.xml")
        if os.path.exists(store):
            with open(store) as f:
                text = f.read()
            with open(store, "w") as f:
                f.write(text.replace('<entry key="hints">true</entry>', '<entry key="hints">false</entry>'))
        self.frames = os.path.join(work, "frames-%d.txt" % len(os.listdir(work)))
        self.t0 = time.time()
        self.proc = subprocess.Popen([exe, "--seed", "7", "--data-dir", self.data, "--ads", "off"],
                                     env=dict(env, LUMORA_FRAME_LOG=self.frames), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window = find_window(env, "Lumora", self.proc)
        self.w, self.h = geometry(env, self.window)

    def first_frame_ms(self):
        end = time.time() + 20
        while time.time() < end:
            lines = self.frame_lines()
            if lines:
                return round(lines[0][0] - self.t0 * 1000)
            time.sleep(0.01)
        return None

    def frame_lines(self):
        try:
            with open(self.frames) as f:
                return [tuple(float(v) for v in line.split()) for line in f if line.strip()]
        except OSError:
            return []

    def probe(self, script):
        """Dumps of the same game run headless at the window's size and seed."""
        out = subprocess.run([self.exe, "--headless", "--size", "%dx%d" % (self.w, self.h), "--seed", "7",
                              "--data-dir", tempfile.mkdtemp(dir=self.work), "--script", "-"], input=script,
                             env=self.headless_env, capture_output=True, text=True, timeout=300)
        return [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]

    def to_window(self, x, y):
        scale = self.w / 1000.0
        return x * scale, self.h - y * scale

    def tap(self, x, y):
        click(self.env, self.window, *self.to_window(x, y))

    def tap_item(self, dump, frame):
        item = next(i for i in dump["items"] if i["frame"] == frame)
        self.tap(item["x"], item["y"])

    def cell(self, board_dump, row, col):
        size = board_dump["scene_state"]["starSize"]
        x0 = (1000 - 9 * size) / 2
        return size * col + x0, size * row + 402 - 1.5 * board_dump["model"]["padOffset"]

    # The scenes whose frame times are measured: each returns the frame times.
    def fade_to_board(self, menu):
        t = time.time() * 1000
        self.tap_item(menu, "btn_play_1_n.png")
        time.sleep(3)
        return self.frames_between(t, t + 1500)

    def burst_largest_group(self, board):
        target = largest_group(board["board"])
        t = time.time() * 1000
        if target:
            self.tap(*self.cell(board, *target))
        time.sleep(3)
        return self.frames_between(t, t + 3000)

    def open_level_selection(self, menu, pause):
        """From a board: back to the menu, the adventure, its level selection."""
        self.tap_item(pause, "btn_pause_n.png")
        time.sleep(1)
        self.tap_item(pause, "btn_exit_n.png")
        time.sleep(2)
        self.tap_item(menu, "btn_level_mode_c.png")
        time.sleep(0.5)
        t = time.time() * 1000
        self.tap_item(menu, "btn_play_1_n.png")
        time.sleep(3)
        return self.frames_between(t, t + 1500)

    def frames_between(self, t_from, t_to):
        return [d for t, d in self.frame_lines() if t_from <= t <= t_to]

    def close(self):
        stop(self.proc)


def largest_group(cells):
    best, seen = None, set()
    for r in range(10):
        for c in range(10):
            if not cells[r][c] or (r, c) in seen:
                continue
            group, todo = [], [(r, c)]
            seen.add((r, c))
            while todo:
                y, x = todo.pop()
                group.append((y, x))
                for ny, nx in ((y + 1, x), (y - 1, x), (y, x + 1), (y, x - 1)):
                    if 0 <= ny < 10 and 0 <= nx < 10 and (ny, nx) not in seen and cells[ny][nx] == cells[y][x]:
                        seen.add((ny, nx))
                        todo.append((ny, nx))
            if len(group) >= 2 and (best is None or len(group) > len(best)):
                best = group
    return best[0] if best else None


def percentiles(values):
    if not values:
        return {"frames": 0}
    v = sorted(values)
    at = lambda q: v[min(len(v) - 1, int(q * len(v)))]
    return {"frames": len(v), "p50_ms": round(at(0.5), 2), "p99_ms": round(at(0.99), 2), "max_ms": round(v[-1], 2),
            "over_20ms": sum(1 for x in v if x > 20)}


def measure_game(exe, env, work, args):
    out = {}
    game = Game(exe, env, work)
    try:
        out["first_frame_ms_frame_log"] = game.first_frame_ms()
        time.sleep(3)
        out["rss_after_start_MiB"] = mib(status_kib(game.proc.pid, "VmRSS"))
        out["peak_at_start_MiB"] = mib(status_kib(game.proc.pid, "VmHWM"))
        dumps = game.probe("wait 0.5\ndump\ntapitem btn_play_1_n.png\nwait 3\ndump\ntapitem btn_pause_n.png\n"
                           "wait 0.6\ndump\n")
        menu, board, pause = dumps[0], dumps[1], dumps[2]
        time.sleep(3)  # the menu's texts have faded: only the shine and the pulse move
        n0 = len(game.frame_lines())
        out["menu_cpu_percent"] = cpu_percent(game.proc.pid, args.seconds)
        out["menu_frames_per_s"] = round((len(game.frame_lines()) - n0) / args.seconds, 1)

        # A fade to the classic board, then the board sitting still.
        fade = game.fade_to_board(menu)
        time.sleep(2)
        n0 = len(game.frame_lines())
        out["still_board_cpu_percent"] = cpu_percent(game.proc.pid, args.seconds)
        out["still_board_frames"] = len(game.frame_lines()) - n0

        # The largest group bursts; back to the menu, then the level
        # selection opens and sits still.
        burst = game.burst_largest_group(board)
        level = game.open_level_selection(menu, pause)
        n0 = len(game.frame_lines())
        out["still_level_selection_cpu_percent"] = cpu_percent(game.proc.pid, args.seconds)
        out["still_level_selection_frames"] = len(game.frame_lines()) - n0
    finally:
        game.close()

    # The same fade, burst and opening again in fresh games, --runs in all.
    for _ in range(args.runs - 1):
        game = Game(exe, env, work)
        try:
            game.first_frame_ms()
            time.sleep(2)
            fade += game.fade_to_board(menu)
            burst += game.burst_largest_group(board)
            level += game.open_level_selection(menu, pause)
        finally:
            game.close()
    out["frame_time_runs"] = args.runs
    out["fade_to_board"] = percentiles(fade)
    out["burst_of_largest_group"] = percentiles(burst)
    out["open_level_selection"] = percentiles(level)

    # Scripted play through the screens for a few minutes, then memory.
    game = Game(exe, env, work)
    try:
        time.sleep(2)
        modes = [f for f in ("btn_target_mode_n.png", "btn_time_mode_c.png", "btn_step_mode_c.png")
                 if any(i["frame"] == f for i in menu["items"])]
        end = time.time() + 60 * args.play_minutes
        rnd = random.Random(7)
        rounds = 0
        while time.time() < end:
            mode = modes[rounds % len(modes)] if modes else None
            if mode:
                game.tap_item(menu, mode)
                time.sleep(0.4)
            game.tap_item(menu, "btn_play_1_n.png")
            time.sleep(3)
            for _ in range(12):
                game.tap(*game.cell(board, rnd.randrange(10), rnd.randrange(10)))
                time.sleep(1.2)
            game.tap_item(pause, "btn_pause_n.png")
            time.sleep(1)
            game.tap_item(pause, "btn_exit_n.png")
            time.sleep(2)
            # a finished game may show its results: their exit leads to the menu too
            game.tap(500, 300)
            time.sleep(1.5)
            rounds += 1
        out["play_rounds"] = rounds
        out["rss_after_play_MiB"] = mib(status_kib(game.proc.pid, "VmRSS"))
        out["peak_during_play_MiB"] = mib(status_kib(game.proc.pid, "VmHWM"))
    finally:
        game.close()

    out["spawn_to_content_ms"], out["blank_first_looks"] = spawn_to_content(
        env, [exe, "--data-dir", tempfile.mkdtemp(dir=work)], "Lumora", args.runs)
    return out


def peer_program():
    """Debian installs its games in /usr/games, which a PATH may leave out."""
    return shutil.which("swell-foop") or shutil.which("swell-foop", path="/usr/games")


def measure_peer(env, work, args):
    exe = peer_program()
    out = {}
    proc = subprocess.Popen([exe], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = find_window(env, "Swell Foop", proc)
        time.sleep(3)
        out["rss_after_start_MiB"] = mib(status_kib(proc.pid, "VmRSS"))
        out["peak_at_start_MiB"] = mib(status_kib(proc.pid, "VmHWM"))
        out["still_board_cpu_percent"] = cpu_percent(proc.pid, args.seconds)
        w, h = geometry(env, window)
        end = time.time() + 60 * args.play_minutes
        rnd = random.Random(7)
        while time.time() < end:  # clicks on its board (the middle of the window)
            click(env, window, rnd.uniform(0.1, 0.9) * w, rnd.uniform(0.2, 0.9) * h)
            time.sleep(1.2)
        out["rss_after_play_MiB"] = mib(status_kib(proc.pid, "VmRSS"))
        out["peak_during_play_MiB"] = mib(status_kib(proc.pid, "VmHWM"))
    finally:
        stop(proc)
    out["spawn_to_content_ms"], out["blank_first_looks"] = spawn_to_content(env, [exe], "Swell Foop", args.runs)
    return out


def measure_floor(env, work, renderer):
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bare_window.c")
    exe = os.path.join(work, "bare_window")
    if not os.path.exists(exe):
        flags = subprocess.run(["sdl2-config", "--cflags", "--libs"], capture_output=True, text=True).stdout.split()
        subprocess.run(["cc", "-O2", source, "-o", exe] + flags, check=True)
    proc = subprocess.Popen([exe, renderer], env=env)
    try:
        find_window(env, "bare window", proc)
        time.sleep(3)
        return {"rss_MiB": mib(status_kib(proc.pid, "VmRSS")), "peak_MiB": mib(status_kib(proc.pid, "VmHWM")),
                "cpu_percent": cpu_percent(proc.pid, 5)}
    finally:
        stop(proc)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "src", "lumora"))
    ap.add_argument("--seconds", type=float, default=30)
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--play-minutes", type=float, default=3)
    ap.add_argument("--renderers", default="software,opengl",
                    help="comma-separated SDL render drivers to measure the game and the bare window with")
    ap.add_argument("--install-peer", action="store_true", help="apt-get install swell-foop when missing")
    ap.add_argument("--no-peer", action="store_true")
    ap.add_argument("--json", help="also write the figures to this file")
    args = ap.parse_args()
    for tool in ("Xvfb", "xdotool", "import", "cc", "sdl2-config"):
        if not shutil.which(tool):
            sys.exit("measure: %s is not installed (scripts/setup installs what the project needs)" % tool)
    if args.install_peer and not peer_program():
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends", "swell-foop"],
                       check=True, env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    work = tempfile.mkdtemp(prefix="lumora-measure-")
    x = Xvfb()
    figures = {"load_before": open("/proc/loadavg").read().split()[:3], "bare_sdl_window": {}, "lumora": {}}
    renderers = [r for r in args.renderers.split(",") if r]
    try:
        for renderer in renderers:
            env = dict(x.env, SDL_RENDER_DRIVER=renderer)
            figures["bare_sdl_window"][renderer] = measure_floor(env, work, renderer)
            log("floor, %s:" % renderer, figures["bare_sdl_window"][renderer])
            figures["lumora"][renderer] = measure_game(args.game, env, work, args)
            log("lumora, %s:" % renderer, json.dumps(figures["lumora"][renderer], indent=1))
        if not args.no_peer and peer_program():
            figures["swell_foop"] = measure_peer(x.env, work, args)
            log("swell foop:", json.dumps(figures["swell_foop"], indent=1))
        elif not args.no_peer:
            log("swell foop: not installed (--install-peer installs it)")
    finally:
        x.close()
        shutil.rmtree(work, ignore_errors=True)
    figures["load_after"] = open("/proc/loadavg").read().split()[:3]
    log("load average before / after:", figures["load_before"], figures["load_after"])
    summary(figures)
    if args.json:
        with open(args.json, "w") as f:
            json.dump(figures, f, indent=1)


def median(values):
    v = sorted(values)
    return v[len(v) // 2] if v else None


def summary(figures):
    """The goals, renderer by renderer, beside the peer's figures."""
    peer = figures.get("swell_foop")
    for renderer, game in figures["lumora"].items():
        floor = figures["bare_sdl_window"].get(renderer, {})
        log("--- %s (bare window: %s MiB resident)" % (renderer, floor.get("rss_MiB")))
        log("peak resident at start: %s MiB (goal <= 110)" % game["peak_at_start_MiB"])
        if peer:
            log("resident after play: %s MiB = %.2f x the peer's %s (goal <= 0.8)" % (
                game["rss_after_play_MiB"], game["rss_after_play_MiB"] / peer["rss_after_play_MiB"],
                peer["rss_after_play_MiB"]))
            mine, theirs = median(game["spawn_to_content_ms"]), median(peer["spawn_to_content_ms"])
            log("spawn -> content, median: %s ms = %.2f x the peer's %s (goal <= 0.8); blank first looks: %d" % (
                mine, mine / theirs, theirs, game["blank_first_looks"]))
        for key in ("fade_to_board", "open_level_selection", "burst_of_largest_group"):
            f = game[key]
            log("%s: p99 %s ms, longest %s ms, %s over 20 ms (goal p99 <= 17, none over 20)" % (
                key, f.get("p99_ms"), f.get("max_ms"), f.get("over_20ms")))
        log("menu: %s %% CPU; still board %s %%, %s frames; still level selection %s %%, %s frames" % (
            game["menu_cpu_percent"], game["still_board_cpu_percent"], game["still_board_frames"],
            game["still_level_selection_cpu_percent"], game["still_level_selection_frames"]))


if __name__ == "__main__":
    main()
