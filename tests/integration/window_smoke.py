#!/usr/bin/python3
"""The real window under Xvfb: click the play button with xdotool, click a
star of a group, and check through screenshots that the game went from the
menu to the board and that the move changed the board."""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

SKIP = 77
W, H = 540, 960  # window pixels; the design is 1000 units wide


def need(tool):
    if not shutil.which(tool):
        print(f"window smoke: {tool} is not installed; skipped")
        sys.exit(SKIP)


def headless_dumps(game, data, lines):
    out = subprocess.run([game, "--headless", "--size", f"{W}x{H}", "--seed", "7", "--data-dir", data,
                          "--script", "-"], input=lines, capture_output=True, text=True, timeout=120)
    assert out.returncode == 0, out.stderr
    return [json.loads(l) for l in out.stdout.splitlines()]


def to_window(x, y):
    scale = W / 1000.0
    return int(round(x * scale)), int(round(H - y * scale))


def find_window(env, proc):
    for _ in range(100):
        if proc.poll() is not None:
            raise AssertionError(f"the game ended early with {proc.returncode}")
        r = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "Lumora"], env=env,
                           capture_output=True, text=True, timeout=10)
        ids = r.stdout.split()
        if ids:
            return ids[0]
        time.sleep(0.1)
    raise AssertionError("no game window appeared")


def shot(env, window, path):
    subprocess.run(["import", "-window", window, path], env=env, check=True, timeout=30)
    return Image.open(path).convert("RGB")


def changed_fraction(a, b, box):
    diff = ImageChops.difference(a.crop(box), b.crop(box)).convert("L").point(lambda v: 255 if v > 40 else 0)
    hist = diff.histogram()
    return hist[255] / float(sum(hist))


def main():
    for tool in ("Xvfb", "xdotool", "import"):
        need(tool)
    game = sys.argv[1]
    work = tempfile.mkdtemp(prefix="lumora-window-")
    try:
        # Where things are, from the same game run headless at the same size and seed.
        menu, board = headless_dumps(game, os.path.join(work, "probe"),
                                     "wait 0.5\ndump\ntapitem btn_play_1_n.png\nwait 3\ndump\n")
        play = next(i for i in menu["items"] if i["frame"] == "btn_play_1_n.png")
        cells = board["board"]
        size = board["scene_state"]["starSize"]
        group = next((r, c) for r in range(10) for c in range(9)
                     if cells[r][c] and (cells[r][c] == cells[r][c + 1]))
        x0 = (1000 - 9 * size) / 2
        # The design coordinates of that cell: as the board lays it out.
        cell_x = size * group[1] + x0
        cell_y = size * group[0] + 402 - 1.5 * board["model"]["padOffset"]

        # Xvfb picks a free display itself and writes its number to the pipe.
        rfd, wfd = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(wfd), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(wfd,))
        os.close(wfd)
        with os.fdopen(rfd) as f:
            number = f.readline().strip()
        assert number, "Xvfb did not start"
        env = dict(os.environ, DISPLAY=":" + number)
        env.pop("WAYLAND_DISPLAY", None)
        data = os.path.join(work, "data")
        proc = subprocess.Popen([game, "--size", f"{W}x{H}", "--seed", "7", "--data-dir", data, "--ads", "off"],
                                env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            window = find_window(env, proc)
            time.sleep(1.5)
            menu_img = shot(env, window, os.path.join(work, "1-menu.png"))
            px, py = to_window(play["x"], play["y"])
            subprocess.run(["xdotool", "mousemove", "--window", window, str(px), str(py), "click", "1"],
                           env=env, check=True)
            time.sleep(3.5)
            board_img = shot(env, window, os.path.join(work, "2-board.png"))
            sx, sy = to_window(cell_x, cell_y)
            subprocess.run(["xdotool", "mousemove", "--window", window, str(sx), str(sy), "click", "1"],
                           env=env, check=True)
            time.sleep(2.0)
            moved_img = shot(env, window, os.path.join(work, "3-moved.png"))

            assert menu_img.size == (W, H), f"window is {menu_img.size}"
            whole = (0, 0, W, H)
            assert changed_fraction(menu_img, board_img, whole) > 0.2, "the play button did not start a game"
            # The board's rows around the tapped star (the group and what fell into it).
            top = to_window(0, cell_y + 3 * size)[1]
            bottom = to_window(0, cell_y - size)[1]
            area = (0, max(0, top), W, min(H, bottom))
            moved = changed_fraction(board_img, moved_img, area)
            assert moved > 0.005, f"the move changed nothing on the board ({moved:.4f})"
            print(f"window smoke: menu -> board, move changed {moved:.1%} of the board rows")
        finally:
            proc.send_signal(signal.SIGTERM)
            try:
                code = proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                proc.kill()
                code = "hung"
            err = proc.stderr.read()
            xvfb.terminate()
            xvfb.wait(timeout=10)
        assert code == 0, f"the game ended with {code}: {err}"
        assert os.path.exists(os.path.join(data, "UserDefault.xml")), "quitting saves the game"
    finally:
        if os.environ.get("LUMORA_KEEP_SHOTS"):
            print("screenshots in", work)
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
