#!/usr/bin/python3
"""Measures the game as a player meets it, in a real window beside the floor
of a bare SDL window with the same renderer and the peer games GNOME Swell
Foop and KDE Klickety (timed from outside only: their processes, their
windows).

    bench/peers/measure.py [--game build/src/lumora] [--runs 5] [--seconds 10]
                           [--play-minutes 3] [--renderers software,opengl]
                           [--peers swell_foop,klickety] [--phases timing,play]
                           [--cores 12-14] [--install-peers] [--json FILE] [--shots DIR]
                           [--frame-logs DIR] [--no-bare]

Every program runs as a user's desktop starts it: in an X server of its own
(Xvfb), with a session bus whose services (settings, accessibility) already
run, a home folder that keeps its settings and caches from one start to the
next (a first, uncounted start fills them), all pinned to the same cores.
What is seen of a window comes from the X server: when it was mapped, every
frame it presents (the DAMAGE extension) and its pixels; clicks are the
X server's own (XTEST). The game is played by what is on its screens: each
screen is recognised by its buttons and texts before anything on it is
tapped (the game run headless at the window's size shows what each looks
like), its dialogs are answered with the answer that spends nothing, and the
board's stars are read from the window's pixels. The peers' boards are read
the same way; their score dialogs are answered and new games started.

The game is measured with each renderer named (SDL_RENDER_DRIVER chooses it):
"software", SDL's software renderer straight into the window, the game's
choice where OpenGL would only be a software rasteriser, and "opengl", its
choice where there is a GPU.

Two phases, each program's runs one after another, --runs counted runs each:
  timing (one program at a time): spawn -> window mapped, spawn -> the board
    drawn (the first presented frame that shows the board as it stands once
    settled; the game's and the bare window's first screen) and, for the
    game, its first frame from its frame log (LUMORA_FRAME_LOG); memory 3 s
    after the start (resident, anonymous, peak); click -> first changed pixel
    on the board; frame intervals (between frames presented while something
    moves, from the frame log) beside frame work (the time to make a frame)
    when the menu fades to a board, the largest group bursts and the level
    selection opens.
  play (the programs side by side, each on its own X server and the same
    cores): CPU of a still first screen for --seconds; for the game, a board
    left alone with the default settings while its hint pulses and once it
    rests, and the still level selection; then --play-minutes of play
    through the screens (the game: its classic, timed and moves modes in
    turn), after which memory again, and the game's frame intervals over
    the whole play.
Each figure is the median over the runs with its range [lowest-highest];
the machine's load average is given with each phase.
Needs Xvfb, Debian's python3-xlib and python3-pil, dbus, cc and sdl2-config
(scripts/setup installs them); --install-peers installs the Debian packages
swell-foop and klickety.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import lumora_screens as screens  # noqa: E402
import peers  # noqa: E402
from desktop import Desktop, Home, cpu_percent, memory  # noqa: E402
from figures import intervals_summary, spread, text  # noqa: E402
from looks import click_to_change, intervals, until_content, wait_mapped, wait_still  # noqa: E402
from xdisplay import now_ms  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
PRINT_LOCK = threading.Lock()


def log(*args):
    with PRINT_LOCK:
        print(*args, flush=True)


def load():
    with open("/proc/loadavg") as f:
        return [float(v) for v in f.read().split()[:3]]


# --- the programs -----------------------------------------------------------------------

class Program:
    """One program as measured: how it starts, its window's title, whether
    its first screen is a board of coloured tiles."""

    def __init__(self, key, title, argv, env=None, settings=(), board=False):
        self.key, self.title, self.argv, self.env = key, title, argv, env or {}
        self.settings, self.board = settings, board


class Started:
    def __init__(self, desktop, window, spawned_ms, spawned_epoch, frame_log=None):
        self.desktop, self.window = desktop, window
        self.spawned_ms, self.spawned_epoch, self.frame_log = spawned_ms, spawned_epoch, frame_log
        self.pid = desktop.proc.pid


def start(program, desktop, work, run):
    """Spawns the program; returns it started, with what its start measured."""
    frame_log = None
    env = dict(program.env)
    if program.key.startswith("lumora"):
        frame_log = os.path.join(work, "frames-%s-%s.txt" % (program.key, run))
        env["LUMORA_FRAME_LOG"] = frame_log
    epoch = time.time() * 1000
    t0 = desktop.spawn(program.argv, env)
    window, mapped = wait_mapped(desktop, program.title, t0)
    content, blank = until_content(desktop, window, t0, program.board)
    s = Started(desktop, window, t0, epoch, frame_log)
    figures = {"spawn_to_mapped_ms": round(mapped, 1), "spawn_to_content_ms": content and round(content, 1),
               "blank_first_frame": blank}
    if frame_log:
        lines = frame_lines(frame_log)
        figures["first_frame_ms_frame_log"] = round(lines[0][0] - epoch, 1) if lines else None
    time.sleep(max(0.0, 3 - (now_ms() - t0) / 1000))
    figures["memory_at_start"] = memory(s.pid)
    return s, figures


def frame_lines(path):
    """(shown ms since the epoch, work ms, whether it followed a moving frame) a line."""
    try:
        with open(path) as f:
            out = []
            for line in f:
                v = line.split()
                if len(v) >= 3:
                    out.append((float(v[0]), float(v[1]), v[2] == "1"))
            return out
    except OSError:
        return []


def moving_intervals(lines, t_from, t_to):
    """Intervals between frames presented while something moved, and the work
    of those frames, within [t_from, t_to] (epoch ms)."""
    iv, work = [], []
    for (a, _, _), (b, w, moving) in zip(lines, lines[1:]):
        if t_from <= a and b <= t_to and moving:
            iv.append(b - a)
            work.append(w)
    return iv, work


def moving_runs(lines, t_from, t_to):
    """(first, last) shown times (epoch ms) of each run of frames that follow
    a moving frame, within [t_from, t_to]."""
    runs, first, last = [], None, None
    for (a, _, _), (b, _, moving) in zip(lines, lines[1:]):
        if t_from <= a and b <= t_to and moving:
            first = a if first is None else first
            last = b
        elif first is not None:
            runs.append((first, last))
            first = None
    if first is not None:
        runs.append((first, last))
    return runs


def presented_intervals(started, lines, t_from, t_to):
    """The same runs as the X server saw them: intervals between the frames
    presented to the window (changes less than 2 ms apart are one frame)."""
    frames = started.desktop.watcher.frames(started.window.id)
    out = []
    for first, last in moving_runs(lines, t_from, t_to):
        m0, m1 = first - started.spawned_epoch + started.spawned_ms, last - started.spawned_epoch + started.spawned_ms
        shown = []
        for f in frames:
            if m0 - 1 <= f <= m1 + 8 and (not shown or f - shown[-1] >= 2):
                shown.append(f)
        out += [b - a for a, b in zip(shown, shown[1:])]
    return out


def epoch_of(started, ms):
    return started.spawned_epoch + (ms - started.spawned_ms)


# --- the timing phase -----------------------------------------------------------------------

def time_lumora_moments(s, layouts, out):
    """The fade to a board, the largest group's burst (and the click's first
    changed pixel), the level selection opening: frames from the log."""
    player = screens.Player(s.desktop.screen, s.window, layouts, s.desktop.watcher, log)
    moments = {}

    def after(name, t_ms, seconds):
        time.sleep(seconds)
        lines = frame_lines(s.frame_log)
        t = epoch_of(s, t_ms)
        moments[name] = moving_intervals(lines, t, t + seconds * 1000) + (
            presented_intervals(s, lines, t, t + seconds * 1000),)

    # The timed mode: it never asks whether to go on with a saved game, so
    # the tap on Play always starts the fade.
    player.choose_mode("btn_time_mode")
    t = player.press("menu", "btn_play_1_n.png")
    after("fade_to_board", t, 1.6)
    cells = player.board_ready()
    if cells is None:
        raise RuntimeError("no board came after the fade")
    group = screens.groups(cells)[0]
    x, y = layouts.cell(*group[0])
    top = layouts.px(0, 402 + 10 * layouts.board.dump["scene_state"]["starSize"])[1]
    box = (0, int(top), layouts.w, int(layouts.px(0, 300)[1]))
    latency, t = click_to_change(s.desktop, s.window, x, y, box)
    out["click_to_changed_pixel_ms"] = latency
    out["burst_group_size"] = len(group)
    after("burst_of_largest_group", t, 4.5)
    presented = [f for f in s.desktop.watcher.frames(s.window.id, t) if f <= t + 3000]
    out["presented_after_click"] = intervals_summary(intervals(presented))
    if not player.to_menu():
        raise RuntimeError("the game did not come back to its menu")
    player.choose_mode("btn_level_mode")
    t = player.press("menu", "btn_play_1_n.png")
    after("open_level_selection", t, 1.6)
    if player.wait_for(["levels"], timeout=8)[0] != "levels":
        raise RuntimeError("the level selection did not open")
    out["moments"] = moments
    out["dialogs_answered"] = dict(player.answered)


def time_peer_click(s, out):
    """Click -> first changed pixel on the board, and the frames presented after it."""
    img = s.desktop.screen.grab(s.window)
    board = peers.Board(PEER_OF[s.key], img)
    group = board.largest_group(img)
    if not group:
        return
    latency, t = click_to_change(s.desktop, s.window, *board.centre(*group[0]), board.box)
    time.sleep(3)
    out["click_to_changed_pixel_ms"] = latency
    presented = [f for f in s.desktop.watcher.frames(s.window.id, t) if f <= t + 3000]
    out["presented_after_click"] = intervals_summary(intervals(presented))


def timing_phase(programs, args, work, results):
    for program in programs:
        home = Home(work, program.key)
        runs = []
        for run in range(args.runs + 1):  # the first start fills the caches and settings: not counted
            desktop = Desktop(args.cores, home, program.settings)
            try:
                s, figures = start(program, desktop, work, "t%d" % run)
                s.key = program.key
                if program.key.startswith("lumora"):
                    time_lumora_moments(s, layouts_for(args, s), figures)
                elif program.board:
                    time_peer_click(s, figures)
            finally:
                desktop.close()
            if run:
                runs.append(figures)
                log("%s run %d: %s" % (program.key, run, json.dumps(compact(figures))))
        results.setdefault(program.key, {})["timing_runs"] = runs


def compact(figures):
    """A run's figures for the log: the moments' intervals summed up."""
    out = dict(figures)
    if "moments" in out:
        out["moments"] = {k: {"intervals": intervals_summary(v[0]), "frame_work": intervals_summary(v[1]),
                              "presented": intervals_summary(v[2])} for k, v in out["moments"].items()}
    return out


# --- the play phase -----------------------------------------------------------------------

def play_lumora(s, layouts, args, figures, shots):
    player = screens.Player(s.desktop.screen, s.window, layouts, s.desktop.watcher, log)
    figures["menu_cpu_percent"] = cpu_percent(s.pid, args.seconds)
    # A board left alone with the default settings: the hint comes after
    # 8 s, pulses, and rests after 10 s more.
    player.press("menu", "btn_play_1_n.png")
    if player.board_ready() is None:  # a saved game's question answered on the way
        raise RuntimeError("no board came")
    ready = now_ms()
    time.sleep(max(0.0, (ready + 8600 - now_ms()) / 1000))
    figures["pulsing_hint_cpu_percent"] = cpu_percent(s.pid, 8)
    time.sleep(max(0.0, (ready + 8000 + 10350 + 1500 - now_ms()) / 1000))
    n0 = len(frame_lines(s.frame_log))
    figures["resting_hint_cpu_percent"] = cpu_percent(s.pid, args.seconds)
    figures["resting_hint_frames"] = len(frame_lines(s.frame_log)) - n0
    if shots:
        s.desktop.screen.grab(s.window).save(os.path.join(shots, "resting-hint-%s.png" % s.key))
    if not player.to_menu():
        raise RuntimeError("the game did not come back to its menu")
    player.choose_mode("btn_level_mode")
    player.press("menu", "btn_play_1_n.png")
    player.wait_for(["levels"], timeout=8)
    time.sleep(2)
    figures["level_selection_cpu_percent"] = cpu_percent(s.pid, args.seconds)
    player.to_menu()

    t_play = time.time() * 1000
    end = time.time() + 60 * args.play_minutes
    modes = ["btn_target_mode", "btn_time_mode", "btn_step_mode"]
    rounds = moves = 0
    while time.time() < end:
        player.choose_mode(modes[rounds % len(modes)])
        player.press("menu", "btn_play_1_n.png")
        for _ in range(8):
            if time.time() >= end or player.board_move() is None:
                break
            moves += 1
        if not player.to_menu():
            raise RuntimeError("the game did not come back to its menu")
        rounds += 1
    figures["play"] = {"rounds": rounds, "moves": moves, "taps": player.taps, "dialogs_answered": player.answered}
    iv, work = moving_intervals(frame_lines(s.frame_log), t_play, time.time() * 1000)
    figures["play_intervals"] = intervals_summary(iv)
    figures["play_frame_work"] = intervals_summary(work)


def play_phase(programs, args, work, results, shots):
    def one(program):
        home = Home(work, program.key + "-play")
        runs = []
        try:
            for run in range(args.runs + 1):
                desktop = Desktop(args.cores, home, program.settings)
                try:
                    s, figures = start(program, desktop, work, "p%d" % run)
                    s.key = program.key
                    if not run:
                        continue  # the first start fills the caches and settings
                    if program.key.startswith("lumora"):
                        play_lumora(s, layouts_for(args, s), args, figures, shots if run == 1 else None)
                    else:
                        figures["still_board_cpu_percent"] = cpu_percent(s.pid, args.seconds)
                        img = desktop.screen.grab(s.window)
                        if shots and run == 1:
                            img.save(os.path.join(shots, "board-%s.png" % program.key))
                        peer = PEER_OF[program.key]
                        moves, games = peers.play(desktop, peer, s.window, peers.Board(peer, img),
                                                  60 * args.play_minutes, log)
                        figures["play"] = {"moves": moves, "new_games": games}
                    figures["memory_after_play"] = memory(s.pid)
                    runs.append(figures)
                    log("%s play run %d: %s" % (program.key, run, json.dumps(figures)))
                finally:
                    desktop.close()
        except Exception as e:  # reported with the figures, not lost in a thread
            results.setdefault(program.key, {})["play_error"] = repr(e)
            log("%s: play stopped: %r" % (program.key, e))
        results.setdefault(program.key, {})["play_runs"] = runs

    threads = [threading.Thread(target=one, args=(p,)) for p in programs if p.key.startswith(("lumora", "swell",
                                                                                              "klick"))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()


_LAYOUTS = {}


def layouts_for(args, s):
    size = s.desktop.screen.size(s.window)
    if size not in _LAYOUTS:
        _LAYOUTS[size] = screens.Layouts(args.game, size[0], size[1], args.work)
    return _LAYOUTS[size]


PEER_OF = {p.key: p for p in peers.PEERS}


# --- the summary -------------------------------------------------------------------------

def pick(runs, *path):
    out = []
    for r in runs:
        v = r
        for k in path:
            v = v.get(k) if isinstance(v, dict) else None
        out.append(v)
    return out


def summarize(results, loads, renderers):
    s = {"loads": loads}
    for key, r in results.items():
        t, p = r.get("timing_runs", []), r.get("play_runs", [])
        f = {}
        for name, path in [("spawn_to_mapped_ms", ("spawn_to_mapped_ms",)),
                           ("spawn_to_content_ms", ("spawn_to_content_ms",)),
                           ("first_frame_ms_frame_log", ("first_frame_ms_frame_log",)),
                           ("peak_at_start_MiB", ("memory_at_start", "peak")),
                           ("rss_at_start_MiB", ("memory_at_start", "rss")),
                           ("anon_at_start_MiB", ("memory_at_start", "anon")),
                           ("click_to_changed_pixel_ms", ("click_to_changed_pixel_ms",)),
                           ("presented_after_click_p50_ms", ("presented_after_click", "p50_ms")),
                           ("presented_after_click_max_ms", ("presented_after_click", "max_ms"))]:
            f[name] = spread(pick(t, *path))
        f["blank_first_frames"] = sum(1 for x in pick(t, "blank_first_frame") if x)
        for name, path in [("menu_cpu_percent", ("menu_cpu_percent",)),
                           ("still_board_cpu_percent", ("still_board_cpu_percent",)),
                           ("pulsing_hint_cpu_percent", ("pulsing_hint_cpu_percent",)),
                           ("resting_hint_cpu_percent", ("resting_hint_cpu_percent",)),
                           ("resting_hint_frames", ("resting_hint_frames",)),
                           ("level_selection_cpu_percent", ("level_selection_cpu_percent",)),
                           ("rss_after_play_MiB", ("memory_after_play", "rss")),
                           ("anon_after_play_MiB", ("memory_after_play", "anon")),
                           ("peak_during_play_MiB", ("memory_after_play", "peak"))]:
            f[name] = spread(pick(p, *path))
        moments = {}
        for m in ("fade_to_board", "burst_of_largest_group", "open_level_selection"):
            iv = [x for r2 in t for x in r2.get("moments", {}).get(m, ([], []))[0]]
            work = [x for r2 in t for x in r2.get("moments", {}).get(m, ([], []))[1]]
            shown = [x for r2 in t for x in r2.get("moments", {}).get(m, ([], [], []))[2]]
            if iv:
                moments[m] = {"intervals": intervals_summary(iv), "frame_work": intervals_summary(work),
                              "presented": intervals_summary(shown), "runs": len(t)}
        if moments:
            f["moments"] = moments
        play_iv = [r2.get("play_intervals") for r2 in p if r2.get("play_intervals")]
        if play_iv:
            f["play_intervals_max_ms"] = spread([x.get("max_ms") for x in play_iv])
            f["play_intervals_over_20ms"] = [x.get("over_20ms") for x in play_iv]
        if r.get("play_error"):
            f["play_error"] = r["play_error"]
        s[key] = f
    return s


def report(summary, renderers):
    L = summary["loads"]
    log("\n=== figures: median [lowest-highest] over the runs")
    log("load average (1, 5, 15 min): timing phase %s -> %s; play phase %s -> %s" % (
        L.get("timing_before"), L.get("timing_after"), L.get("play_before"), L.get("play_after")))
    rows = [k for k in summary if k != "loads"]
    cols = [("spawn->mapped ms", "spawn_to_mapped_ms"), ("spawn->board drawn ms", "spawn_to_content_ms"),
            ("first frame (log) ms", "first_frame_ms_frame_log"), ("peak at start MiB", "peak_at_start_MiB"),
            ("resident at start MiB", "rss_at_start_MiB"), ("anonymous at start MiB", "anon_at_start_MiB"),
            ("click->changed pixel ms", "click_to_changed_pixel_ms"),
            ("3 s after it: interval p50 ms", "presented_after_click_p50_ms"),
            ("3 s after it: longest ms", "presented_after_click_max_ms"), ("menu CPU %", "menu_cpu_percent"),
            ("still board CPU %", "still_board_cpu_percent"), ("pulsing hint CPU %", "pulsing_hint_cpu_percent"),
            ("resting hint CPU %", "resting_hint_cpu_percent"), ("resting hint frames", "resting_hint_frames"),
            ("still level selection CPU %", "level_selection_cpu_percent"),
            ("resident after play MiB", "rss_after_play_MiB"), ("anonymous after play MiB", "anon_after_play_MiB"),
            ("peak during play MiB", "peak_during_play_MiB"), ("longest interval in play ms", "play_intervals_max_ms")]
    for label, key in cols:
        cells = ["%s: %s" % (k, text(summary[k][key])) for k in rows if summary[k].get(key, {}).get("n")]
        if cells:
            log("%-28s %s" % (label, "; ".join(cells)))
    log("first frame presented blank (one colour): %s" % "; ".join(
        "%s %d of %d" % (k, summary[k]["blank_first_frames"], summary[k]["spawn_to_mapped_ms"]["n"]) for k in rows
        if not k.startswith("bare")))
    log("(intervals after a click: between frames presented, as the X server saw them, idle gaps included)")
    for k in rows:
        for m, v in summary[k].get("moments", {}).items():
            iv, w, x = v["intervals"], v["frame_work"], v["presented"]
            log("%s %s (%d runs): intervals p50 %s p99 %s longest %s ms, %s of %s over 20 ms; frame work p99 %s "
                "longest %s ms; as the X server saw them: p99 %s longest %s ms, %s of %s over 20 ms" % (
                    k, m, v["runs"], iv.get("p50_ms"), iv.get("p99_ms"), iv.get("max_ms"), iv.get("over_20ms"),
                    iv.get("intervals"), w.get("p99_ms"), w.get("max_ms"), x.get("p99_ms"), x.get("max_ms"),
                    x.get("over_20ms"), x.get("intervals")))
        if summary[k].get("play_intervals_over_20ms") is not None:
            log("%s play: intervals over 20 ms in each run: %s" % (k, summary[k]["play_intervals_over_20ms"]))
        if summary[k].get("play_error"):
            log("%s: play stopped: %s" % (k, summary[k]["play_error"]))
    log("\n=== goals")
    for r in renderers:
        game, bare = summary.get("lumora_" + r, {}), summary.get("bare_" + r, {})
        g, b = game.get("spawn_to_content_ms", {}), bare.get("spawn_to_content_ms", {})
        if g.get("n") and b.get("n"):
            log("%s: board drawn %.1f ms after the bare window's (goal for opengl <= 30); peak at start %.1f MiB over "
                "it (goal for opengl <= 15)" % (r, g["median"] - b["median"],
                                                 game["peak_at_start_MiB"]["median"] - bare["peak_at_start_MiB"]["median"]))
        drawn = summary.get("bare_%s_textured" % r, {})
        d = drawn.get("spawn_to_content_ms", {})
        if g.get("n") and d.get("n"):
            log("%s: the bare window drawing one texture: board drawn %.1f ms and peak %.1f MiB over the bare window; "
                "the game %.1f ms and %.1f MiB over it" % (
                    r, d["median"] - b["median"], drawn["peak_at_start_MiB"]["median"] - bare["peak_at_start_MiB"]["median"],
                    g["median"] - d["median"], game["peak_at_start_MiB"]["median"] - drawn["peak_at_start_MiB"]["median"]))
        over = sum(v["intervals"].get("over_20ms", 0) for v in game.get("moments", {}).values())
        if game.get("moments"):
            log("%s: frame intervals over 20 ms at the busiest moments: %d (goal 0)" % (r, over))
        rest = game.get("resting_hint_cpu_percent", {})
        if rest.get("n"):
            log("%s: a board left alone once its hint rests: %s %% CPU (goal <= 1)" % (r, text(rest)))


# --- main -------------------------------------------------------------------------------

def bare_window(work):
    exe = os.path.join(work, "bare_window")
    flags = subprocess.run(["sdl2-config", "--cflags", "--libs"], capture_output=True, text=True).stdout.split()
    subprocess.run(["cc", "-O2", os.path.join(HERE, "bare_window.c"), "-o", exe] + flags, check=True)
    return exe


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "src", "lumora"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=10, help="each CPU sample")
    ap.add_argument("--play-minutes", type=float, default=3)
    ap.add_argument("--renderers", default="software,opengl")
    ap.add_argument("--peers", default="swell_foop,klickety")
    ap.add_argument("--phases", default="timing,play")
    n = os.cpu_count() or 3
    ap.add_argument("--cores", default="%d-%d" % (max(0, n - 3), n - 1), help="taskset's list for every program")
    ap.add_argument("--install-peers", action="store_true", help="apt-get install the peers when missing")
    ap.add_argument("--json", help="also write every figure to this file")
    ap.add_argument("--shots", help="a folder for pictures of the screens measured")
    ap.add_argument("--frame-logs", help="a folder to keep the game's frame logs in")
    ap.add_argument("--no-bare", action="store_true", help="leave out the bare window")
    args = ap.parse_args()
    for tool in ("Xvfb", "taskset", "dbus-daemon", "cc", "sdl2-config"):
        if not shutil.which(tool):
            sys.exit("measure: %s is not installed (scripts/setup installs what the project needs)" % tool)
    wanted = [p for p in peers.PEERS if p.key in args.peers.split(",")]
    if args.install_peers and any(not p.exe() for p in wanted):
        sudo = [] if os.geteuid() == 0 else ["sudo"]
        subprocess.run(sudo + ["apt-get", "install", "-y", "-qq", "--no-install-recommends"] +
                       [p.package for p in wanted if not p.exe()], check=True,
                       env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
    args.work = tempfile.mkdtemp(prefix="lumora-measure-")
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    renderers = [r for r in args.renderers.split(",") if r]
    bare = bare_window(args.work)
    programs = []
    for r in renderers:
        if not args.no_bare:
            programs.append(Program("bare_" + r, "bare window", [bare, r], {"SDL_RENDER_DRIVER": r}))
            if r == "opengl":  # what drawing anything at all adds: a texture and a solid triangle
                programs.append(Program("bare_opengl_textured", "bare window", [bare, r, "textured"],
                                        {"SDL_RENDER_DRIVER": r}))
        programs.append(Program("lumora_" + r, "Lumora", [args.game, "--ads", "off"], {"SDL_RENDER_DRIVER": r}))
    for p in wanted:
        if p.exe():
            programs.append(Program(p.key, p.title, [p.exe()], settings=p.settings, board=True))
        else:
            log("%s: not installed (--install-peers installs it)" % p.key)
    results, loads = {}, {}
    try:
        if "timing" in args.phases:
            loads["timing_before"] = load()
            timing_phase(programs, args, args.work, results)
            loads["timing_after"] = load()
        if "play" in args.phases:
            loads["play_before"] = load()
            play_phase(programs, args, args.work, results, args.shots)
            loads["play_after"] = load()
    finally:
        summary = summarize(results, loads, renderers)
        if args.json:
            with open(args.json, "w") as f:
                json.dump({"summary": summary, "runs": results, "cores": args.cores}, f, indent=1)
        report(summary, renderers)
        if args.frame_logs:
            os.makedirs(args.frame_logs, exist_ok=True)
            for name in os.listdir(args.work):
                if name.startswith("frames-"):
                    shutil.copy(os.path.join(args.work, name), args.frame_logs)
        shutil.rmtree(args.work, ignore_errors=True)


if __name__ == "__main__":
    main()
