#!/usr/bin/env python3
"""Frames a second and CPU time of the game in a real window, on a display of its own (Xvfb).

    bench/window_fps.py [--game build/blockpuzzle] [--seconds 10] [--size 1080x1920]
                        [--play drag|autoplay|menu] [--renderer NAME] [--seed 1]

The game runs in a window filling an Xvfb screen of the asked size, with BLOCKPUZZLE_FRAME_STATS
set, so that it says every second how many frames it ran and presented and the CPU time of the
whole process. The plays:

  drag      the menu's Start pressed through the X server's test extension, then the tray's
            right-hand piece held and carried round and round the grid, a new pointer place
            every 120th of a second, as a person's finger would (the default);
  autoplay  the game playing itself (--autoplay): menus, carries, placements, blasts;
  menu      the main menu standing still.

After a second of warming up, `--seconds` of the play are measured: presented frames a second,
frames run a second, the game's CPU time as a share of one core, and the X server's beside it
(it copies every presented picture). The load average is printed with them, since the machine is
shared. --renderer sets SDL_RENDER_DRIVER (software, opengl, opengles2); by default the game
chooses. Needs Xvfb (Debian's xvfb) and the X test extension's library (libxtst6, which SDL's
X11 support brings).
"""

import argparse
import ctypes
import json
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import zlib


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    sys.exit("window_fps: no free X display number")


def cpu_seconds(pid):
    """User plus system time of a process, all its threads, from /proc."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class Pointer:
    """The X server's test extension: pointer moves and button presses as from a mouse."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            sys.exit(f"window_fps: cannot open display {display}")

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, int(round(x)), int(round(y)), 0)
        self.x11.XFlush(self.dpy)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        n = int.from_bytes(data[pos:pos + 4], "big")
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            bpp = {2: 3, 6: 4}[body[9]]
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, above = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = above[i], (above[i - bpp] if i >= bpp else 0)
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
        above = line
    return w, h, rows


def read_xwd(path):
    """(width, height, rows of RGB bytes) of Xvfb's screen as it keeps it with -fbdir (XWD,
    32 bits a pixel)."""
    with open(path, "rb") as f:
        data = f.read()
    field = [int.from_bytes(data[4 * i:4 * i + 4], "big") for i in range(25)]
    header, w, h, order, bpp, line, ncolors = (field[0], field[4], field[5], field[7],
                                               field[11], field[12], field[19])
    if bpp != 32:
        sys.exit(f"window_fps: {path}: {bpp} bits a pixel")
    start = header + 12 * ncolors
    rows = []
    for y in range(h):
        px = data[start + y * line:start + y * line + 4 * w]
        if order == 0:  # least significant byte first: B G R x
            rows.append(bytes(b for i in range(0, len(px), 4) for b in (px[i + 2], px[i + 1], px[i])))
        else:
            rows.append(bytes(b for i in range(0, len(px), 4) for b in (px[i + 1], px[i + 2], px[i + 3])))
    return w, h, rows


def layout(game, width, height, seed):
    """Where the Start button, the right-hand tray piece and the grid are, from a headless dump
    (screen pixels, origin top-left)."""
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "script")
        dump = os.path.join(tmp, "dump.json")
        with open(script, "w") as f:
            f.write(f"wait 1\ndump {dump}.menu\nclick Canvas/MainMenu/Start/ButtonStart\n"
                    f"wait 2\ndump {dump}\n")
        subprocess.run([game, "--headless", "--size", f"{width}x{height}", "--seed", str(seed),
                        "--data-dir", tmp, "--script", script], check=True)
        with open(dump + ".menu") as f:
            menu = json.load(f)
        with open(dump) as f:
            play = json.load(f)

    def centre(r):
        return r["x"] + r["w"] / 2, height - (r["y"] + r["h"] / 2)

    start = next(o["rect"] for o in menu["objects"]
                 if o["path"].endswith("/ButtonStart") and o["activeInHierarchy"])
    piece, cells = None, []
    for o in play["objects"]:
        if not o["activeInHierarchy"]:
            continue
        kinds = [c["kind"] for c in o["components"]]
        if "Shape" in kinds and "/PlaceHolderRight/" in o["path"] + "/":
            x, y = o["screen"]
            piece = (x, height - y)
        if "GridBox" in kinds and "rect" in o:
            cells.append(o["rect"])
    if not piece or not cells:
        sys.exit("window_fps: no tray piece or grid in the game's dump")
    x0 = min(r["x"] for r in cells)
    x1 = max(r["x"] + r["w"] for r in cells)
    y0 = min(height - r["y"] - r["h"] for r in cells)
    y1 = max(height - r["y"] for r in cells)
    return centre(start), piece, (x0, y0, x1, y1)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--game", default="build/blockpuzzle")
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--size", default="1080x1920")
    ap.add_argument("--play", choices=["drag", "autoplay", "menu"], default="drag")
    ap.add_argument("--renderer", default="")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--screenshot", default="",
                    help="the game's screenshot of its last frame (the piece still held)")
    ap.add_argument("--check-picture", action="store_true",
                    help="compare what the display shows at the end with the game's screenshot "
                         "of the same frame, pixel by pixel")
    ap.add_argument("--keep", default="", metavar="PREFIX",
                    help="with --check-picture: keep both pictures as PREFIX.xwd and PREFIX.png "
                         "when they differ")
    args = ap.parse_args()
    width, height = (int(v) for v in args.size.split("x"))
    game = os.path.abspath(args.game)
    if args.play == "drag":
        start, piece, grid = layout(game, width, height, args.seed)

    n = free_display()
    display = f":{n}"
    data = tempfile.TemporaryDirectory()
    fb = os.path.join(data.name, "fb")
    os.mkdir(fb)
    if args.check_picture and not args.screenshot:
        args.screenshot = os.path.join(data.name, "shot.png")
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{width}x{height}x24",
                             "-nolisten", "tcp", "-fbdir", fb], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    proc = None
    try:
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{n}"):
                break
            time.sleep(0.05)
        else:
            sys.exit("window_fps: Xvfb did not start")
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy",
                   BLOCKPUZZLE_FRAME_STATS="1")
        env.pop("WAYLAND_DISPLAY", None)
        if args.renderer:
            env["SDL_RENDER_DRIVER"] = args.renderer
        save = os.path.join(data.name, "save")
        cmd = [game, "--size", f"{width}x{height}", "--seed", str(args.seed), "--data-dir", save]
        if args.play == "autoplay":
            cmd.append("--autoplay")
        if args.screenshot:
            cmd += ["--screenshot", os.path.abspath(args.screenshot)]
        proc = subprocess.Popen(cmd, env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                text=True)
        # (game seconds, frames, presented, game CPU) as the game says them, and the X server's
        # CPU when each line came.
        lines, summary = [], []
        ready = threading.Event()

        def read():
            for line in proc.stderr:
                if line.startswith("window: at "):
                    # window: at 5.00 s, 300 frames, 298 presented, CPU 2.10 s
                    w = line.replace(",", "").split()
                    lines.append((float(w[2]), int(w[4]), int(w[6]), float(w[9]),
                                  cpu_seconds(xvfb.pid), time.monotonic()))
                    ready.set()
                elif line.startswith("window: "):
                    summary.append(line.strip())
                else:
                    sys.stderr.write(line)

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        if not ready.wait(30):
            sys.exit("window_fps: the game said nothing for 30 s")
        load = open("/proc/loadavg").read().split()[:3]

        if args.play == "drag":
            pointer = Pointer(display)
            time.sleep(1)  # the menu's entrance
            pointer.move(*start)
            pointer.button(True)
            time.sleep(0.05)
            pointer.button(False)
            time.sleep(2)  # the play screen comes in
            pointer.move(*piece)
            pointer.button(True)
            time.sleep(0.1)
            x0, y0, x1, y1 = grid
            cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
            rx, ry = (x1 - x0) * 0.3, (y1 - y0) * 0.3
            begin = time.monotonic()
            end = begin + 1 + args.seconds + 1.5
            step = 0
            while time.monotonic() < end:
                t = time.monotonic() - begin
                # Round the grid every 4 seconds, drifting in and out so new cells light.
                a = 2 * math.pi * t / 4
                k = 0.6 + 0.4 * math.sin(2 * math.pi * t / 2.7)
                pointer.move(cx + rx * k * math.cos(a), cy + ry * k * math.sin(a))
                step += 1
                time.sleep(max(0.0, begin + step / 120 - time.monotonic()))
            if not args.screenshot:
                pointer.button(False)
            pointer.close()
        else:
            time.sleep(2 + args.seconds + 1.5)

        # The stretch: from the first line a second into the play to the last within `seconds`.
        t0 = None
        for l in lines:
            if l[5] >= lines[0][5] + (3.2 if args.play == "drag" else 1):
                t0 = l
                break
        if t0 is None:
            sys.exit("window_fps: the run was too short to measure")
        t1 = t0
        for l in lines:
            if l[0] <= t0[0] + args.seconds + 0.1:
                t1 = l
        span = t1[0] - t0[0]
        if span <= 0:
            sys.exit("window_fps: nothing measured")
        frames, presented = t1[1] - t0[1], t1[2] - t0[2]
        game_cpu, x_cpu = t1[3] - t0[3], t1[4] - t0[4]
        print(f"{args.play} {width}x{height}"
              f"{' renderer ' + args.renderer if args.renderer else ''}: "
              f"{presented / span:.1f} presented frames a second ({presented} of {frames} frames "
              f"in {span:.2f} s), game {game_cpu / span:.2f} of a core, Xvfb "
              f"{x_cpu / span:.2f} of a core; load average {' '.join(load)}")
        screen_now = None
        if args.check_picture:
            time.sleep(0.5)  # the pointer still: the picture settles
            with open(os.path.join(fb, "Xvfb_screen0"), "rb") as f:
                screen_now = f.read()
        proc.send_signal(signal.SIGTERM)
        proc.wait(30)
        reader.join(5)
        for s in summary:
            print("  " + s)
        if args.check_picture:
            # The last frame ran was presented when it changed; the screenshot draws the same
            # frame afresh.
            sw, sh, shot = read_png(args.screenshot)
            kept = os.path.join(data.name, "screen.xwd")
            with open(kept, "wb") as f:
                f.write(screen_now)
            xw, xh, screen = read_xwd(kept)
            if (sw, sh) != (xw, xh):
                sys.exit(f"window_fps: the display is {xw}x{xh}, the screenshot {sw}x{sh}")
            differ = [y for y in range(sh) if shot[y] != screen[y]]
            if differ and args.keep:
                shutil.copy(kept, args.keep + ".xwd")
                shutil.copy(args.screenshot, args.keep + ".png")
            if differ:
                worst = max(abs(a - b) for y in differ for a, b in zip(shot[y], screen[y]))
                print(f"  picture: {len(differ)} of {sh} rows differ from the screenshot "
                      f"(rows {differ[0]} to {differ[-1]}, by at most {worst})")
                sys.exit(1)
            print("  picture: the display shows the screenshot's pixels exactly")
    finally:
        if proc and proc.poll() is None:
            proc.kill()
        xvfb.terminate()
        xvfb.wait(10)
        data.cleanup()


if __name__ == "__main__":
    main()
