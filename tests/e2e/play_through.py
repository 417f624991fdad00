#!/usr/bin/python3
"""Plays the built game binary the way a player does: in its own virtual X server,
with real key presses, from a folder that holds a copy of data/.

  play_through.py new-game --game BIN --data DIR --work DIR
      A fresh folder and a two-map list: a new game through both maps to the
      game-over screen, then Quit in the main menu. Checks the exit status, the
      save game, the highscore, config.ini and screenshots along the way.
  play_through.py continue --game BIN --data DIR --work DIR
      Starts again in the folder the new game left: Continue, finish the saved
      map, quit, and check the files again.
  play_through.py held-keys --game BIN --data DIR --work DIR
      A fresh folder, with the X server's key repeat on: Escape held in a sub-menu
      and during play leaves or opens one screen only; the mouse points at and
      clicks menu items; "hold to walk", switched on in the gameplay settings, walks
      the first map to its end on one key-down and one key-up.
  play_through.py clipboard --game BIN --data DIR --work DIR
      A fresh folder with one level file: in the custom levels picker, a solution put
      on the X clipboard by another program (xclip) is pasted, checked and kept in the
      bests and the solution book, a wrong one keeps nothing, and Ctrl+C puts the
      level with its best solution on the clipboard, where xclip reads it back.

Screenshots and the game's output are left in WORK/artifacts.
"""
import argparse
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import time

import bson
import bson.timestamp
from PIL import Image, ImageGrab

SCREEN = (1280, 800)
PLAYER = "Tester"

# The two shortest shipped maps with the level solver's solutions (steps u d l r,
# pushes U D L R); both start facing east.
MAPS = [("01_first_steps.json", "rrrrrrRR"), ("02_the_bend.json", "rrrrrrddDDD")]
START_FACING = "r"
MAP_TOTALS = [(8, 2), (11, 3)]  # moves, pushes of each solution

# Colours the game draws (0-255).
TITLE_ORANGE = (255, 96, 0)
ITEM_ORANGE = (223, 128, 72)
TEXT_WHITE = (255, 255, 255)

# Every wait is capped; CTest's timeout is the outer bound.
SETTLE_QUIET = 0.5
WAIT_LIMIT = 30.0
STEP_RETRY = 5.0
TURN_TIME = 1.5  # a turn takes 2/3 s; the rest allows for slow frames

# The HUD's lines of text in the lower left corner: map, player, moves, pushes.
MAP_LINE = 0
MOVES_LINE = 2


class Failure(Exception):
    pass


STARTED = time.monotonic()


def trace(message):
    """What the driver does, with the time since it started; shown when a run fails."""
    print("%7.2f s  %s" % (time.monotonic() - STARTED, message), flush=True)


def check(condition, message):
    if not condition:
        raise Failure(message)


def keys_for(solution):
    """The key presses that walk a solver solution: turn to face each step, then step."""
    order = "urdl"  # clockwise
    facing = START_FACING
    keys = []
    for letter in solution:
        wanted = letter.lower()
        turns = (order.index(wanted) - order.index(facing)) % 4
        keys += {0: [], 1: ["e"], 2: ["e", "e"], 3: ["q"]}[turns]
        keys.append("w")
        facing = wanted
    return keys


def end_with_driver():
    """Run in each child before it starts: the child is killed when the driver ends,
    however it ends (a CTest timeout kills only the driver)."""
    PR_SET_PDEATHSIG = 1
    ctypes.CDLL("libc.so.6").prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


class VirtualScreen:
    """An Xvfb server on the first free display number."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=end_with_driver)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + WAIT_LIMIT
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            self.close()
            raise Failure("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)


class GameRun:
    """One start of the game binary in the work folder, driven through xdotool."""

    def __init__(self, screen, game, work, artifacts, name):
        self.screen = screen
        self.artifacts = artifacts
        self.name = name
        self.env = dict(os.environ, DISPLAY=screen.display, SDL_VIDEO_DRIVER="x11", SDL_AUDIO_DRIVER="dummy")
        self.log = open(os.path.join(artifacts, name + "-output.txt"), "w")
        self.process = subprocess.Popen([game], cwd=work, env=self.env, stdout=self.log, stderr=subprocess.STDOUT,
                                        preexec_fn=end_with_driver)
        self.window = None
        self.bounds = None

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True, text=True,
                                timeout=WAIT_LIMIT)
        check(result.returncode == 0, "xdotool %s failed: %s" % (" ".join(arguments), result.stderr.strip()))
        return result.stdout.strip()

    def wait_for_window(self):
        deadline = time.monotonic() + WAIT_LIMIT
        while time.monotonic() < deadline:
            check(self.process.poll() is None, "the game ended before its window appeared")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Vellmarch$"], env=self.env,
                                   capture_output=True, text=True, timeout=WAIT_LIMIT)
            if found.returncode == 0 and found.stdout.split():
                self.window = found.stdout.split()[0]
                # Without a window manager the window only gets the keyboard when asked.
                self.xdotool("windowfocus", "--sync", self.window)
                geometry = dict(line.split("=") for line in
                                self.xdotool("getwindowgeometry", "--shell", self.window).split())
                x, y = int(geometry["X"]), int(geometry["Y"])
                self.bounds = (x, y, x + int(geometry["WIDTH"]), y + int(geometry["HEIGHT"]))
                return
            time.sleep(0.2)
        raise Failure("no game window within %d s" % WAIT_LIMIT)

    def grab(self):
        """The window's pixels as an image (cheaper than import, for waiting)."""
        return ImageGrab.grab(bbox=self.bounds, xdisplay=self.screen.display)

    def settle(self, changed_from=None):
        """Waits until the picture differs from changed_from (when given) and then
        stays the same for SETTLE_QUIET seconds: for screens without animation."""
        deadline = time.monotonic() + WAIT_LIMIT
        picture = self.grab().tobytes()
        while changed_from is not None and picture == changed_from:
            self.check_waiting(deadline, "the picture did not change")
            time.sleep(0.05)
            picture = self.grab().tobytes()
        since = time.monotonic()
        while time.monotonic() - since < SETTLE_QUIET:
            self.check_waiting(deadline, "the picture did not settle")
            time.sleep(0.1)
            now = self.grab().tobytes()
            if now != picture:
                picture, since = now, time.monotonic()
        return picture

    def wait_for(self, shown, what):
        """Waits until the window shows what the test `shown` looks for."""
        deadline = time.monotonic() + WAIT_LIMIT
        while not shown(self.grab()):
            self.check_waiting(deadline, "no " + what)
            time.sleep(0.1)

    def check_waiting(self, deadline, what):
        check(self.process.poll() is None, "the game ended unexpectedly")
        check(time.monotonic() < deadline, "%s within %d s" % (what, WAIT_LIMIT))

    def press(self, key):
        """Presses a key on a still screen (a menu) and waits for its effect to settle."""
        before = self.settle()
        trace("key " + key)
        self.xdotool("key", key)
        self.settle(changed_from=before)

    def type_text(self, text):
        self.settle()
        self.xdotool("type", "--delay", "100", text)
        self.settle()

    def enter_map(self, key):
        """Leaves a menu or summary screen into a map, and waits until its HUD shows."""
        before = self.settle()
        trace("key %s into a map" % key)
        self.xdotool("key", key)
        deadline = time.monotonic() + WAIT_LIMIT
        while True:
            picture = self.grab()
            if picture.tobytes() != before and len(hud_lines(picture)) == 4:
                return
            self.check_waiting(deadline, "no map with its HUD")
            time.sleep(0.1)

    def step(self):
        """Steps or pushes forward and waits for the end of the step: the HUD counts
        a move only then. While the player turns a step is dropped, so a step that
        shows no effect in a while is pressed again."""
        before = hud_lines(self.grab())
        check(len(before) == 4, "no HUD on the screen")
        deadline = time.monotonic() + WAIT_LIMIT
        for attempt in range(2):
            trace("step" if attempt == 0 else "step again: the first press showed no effect")
            self.xdotool("key", "w")
            retry = time.monotonic() + STEP_RETRY
            while time.monotonic() < (retry if attempt == 0 else deadline):
                after = hud_lines(self.grab())
                # The moves line changes at the end of the step; a finishing push also
                # darkens the HUD under the map's summary screen.
                if len(after) != 4 or after[MOVES_LINE] != before[MOVES_LINE]:
                    return
                self.check_waiting(deadline, "a step did not end")
                time.sleep(0.05)
        raise Failure("a step did not end within %d s" % WAIT_LIMIT)

    def turn(self, key):
        """Turns and waits out the turn (two thirds of a second). The burning torches
        keep the view moving, so there is no end to see; a step pressed too early is
        pressed again (step)."""
        trace("turn " + key)
        self.xdotool("key", key)
        time.sleep(TURN_TIME)

    def screenshot(self, label, still=True):
        """The window as imagemagick's import sees it, kept as an artifact. A map view
        is never still: its torches burn."""
        if still:
            self.settle()
        path = os.path.join(self.artifacts, "%s-%s.png" % (self.name, label))
        trace("screenshot " + os.path.basename(path))
        result = subprocess.run(["import", "-window", self.window, path], env=self.env, capture_output=True,
                                text=True, timeout=WAIT_LIMIT)
        check(result.returncode == 0, "import failed: " + result.stderr.strip())
        return Image.open(path).convert("RGB")

    def wait_for_exit(self):
        try:
            return self.process.wait(timeout=WAIT_LIMIT)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end within %d s after Quit" % WAIT_LIMIT)

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        self.log.close()

    def output(self):
        with open(self.log.name) as log:
            return log.read()


# --- picture checks --------------------------------------------------------------


def count(picture, test):
    return sum(n for n, colour in picture.getcolors(picture.width * picture.height) if test(*colour))


def near(colour, tolerance=12):
    return lambda r, g, b: max(abs(r - colour[0]), abs(g - colour[1]), abs(b - colour[2])) <= tolerance


def expect_not_blank(picture, what):
    colours = picture.getcolors(picture.width * picture.height)
    most = max(n for n, _ in colours)
    check(len(colours) >= 8, "%s shows only %d colours" % (what, len(colours)))
    check(most < 0.99 * picture.width * picture.height, "%s is nearly one colour" % what)


def shows_title(picture):
    return count(picture, near(TITLE_ORANGE)) > 300


def expect_main_menu(picture, what):
    expect_not_blank(picture, what)
    check(shows_title(picture), "%s: no orange title" % what)
    check(count(picture, near(ITEM_ORANGE)) > 300, "%s: no menu items" % what)


def expect_map_view(picture, what):
    """A lit map under its HUD."""
    expect_not_blank(picture, what)
    check(len(hud_lines(picture)) == 4, "%s: no HUD" % what)
    lit = count(picture, lambda r, g, b: max(r, g, b) > 60)
    check(lit > 0.2 * picture.width * picture.height, "%s: the map is not lit" % what)


def hud_lines(picture):
    """The HUD's text lines in the lower left corner, each as the mask of its white
    pixels (the panel lets the map shine through); fewer than four when the HUD is
    covered."""
    width, height = picture.size
    corner = picture.crop((0, int(height * 0.85), width // 3, height))
    pixels = list(corner.getdata())
    rows = [bytes(pixel == TEXT_WHITE for pixel in pixels[y * corner.width:(y + 1) * corner.width])
            for y in range(corner.height)]
    lines, current = [], []
    for row in rows + [bytes(corner.width)]:
        if any(row):
            current.append(row)
        elif current:
            lines.append(b"".join(current))
            current = []
    # A brightly lit floor above the panel may add white rows; the panel is lowest.
    return lines[-4:]


def goal_tinted(r, g, b):
    # The block-on-goal colour (0, 104, 54) has no red, so however the light and the
    # summary's veil scale it, its pixels keep none and stay greener than blue. Nothing
    # else in these maps lacks red. The completing push brings up the summary in the
    # same update, so the tinted block is only ever seen under its veil.
    return r == 0 and g >= 4 and g > b


def expect_summary(picture, what):
    """The map-completed and game-over screens: white text on the darkened map."""
    expect_not_blank(picture, what)
    check(shows_title(picture), "%s: no orange heading" % what)
    check(count(picture, near(TEXT_WHITE, 4)) > 500, "%s: no white text" % what)
    dark = count(picture, lambda r, g, b: max(r, g, b) < 64)
    check(dark > 0.8 * picture.width * picture.height, "%s: the map is not darkened" % what)
    colours = len(picture.getcolors(picture.width * picture.height))
    check(colours > 50, "%s: only %d colours, no map under the veil" % (what, colours))


# --- files the game leaves ---------------------------------------------------------


def read_bson(path):
    check(os.path.isfile(path), "%s was not written" % path)
    with open(path, "rb") as document:
        values = bson.decode(document.read())
    # Unsigned 64-bit numbers are stored with BSON's timestamp type.
    return {key: (value.time << 32 | value.inc) if isinstance(value, bson.timestamp.Timestamp) else value
            for key, value in values.items()}


def expect_files(work, save, highscore):
    saved = read_bson(os.path.join(work, "save", "game.vlms"))
    check(saved == save, "save game %s, expected %s" % (saved, save))
    high = read_bson(os.path.join(work, "high", "score.vlmhs"))
    check(high == highscore, "highscore %s, expected %s" % (high, highscore))


def read_config(work):
    path = os.path.join(work, "config.ini")
    check(os.path.isfile(path), "config.ini was not written")
    sections, current = {}, None
    with open(path) as ini:
        for line in ini:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], {})
            elif "=" in line and current is not None:
                key, value = line.split("=", 1)
                current[key.strip()] = value.strip()
    return sections


def expect_default_config(work):
    config = read_config(work)
    check(set(config) == {"Audio", "Controls", "Video", "Gameplay"}, "config.ini sections: %s" % sorted(config))
    check(config["Gameplay"] == {"StepSpeed": "Normal", "HoldToWalk": "false", "RememberPress": "false",
                                  "DeadBlockWarning": "true", "PointedWalk": "AtStepSpeed", "MapHeading": "NorthUp"},
          "config.ini gameplay: %s" % config["Gameplay"])
    check(config["Audio"].get("LanguageID") == "english", "config.ini language: %s" % config["Audio"])
    check(config["Video"].get("Width") == "1280" and config["Video"].get("Height") == "768",
          "config.ini video: %s" % config["Video"])
    check(sorted(config["Controls"]) == [str(n) for n in range(1, 8)], "config.ini controls: %s" % config["Controls"])
    # W steps forward: scancode 26.
    check(config["Controls"]["1"].startswith("Key=26,"), "config.ini forward key: %s" % config["Controls"]["1"])
    return config


# --- the two runs ------------------------------------------------------------------


def prepare_fresh_folder(work, data):
    if os.path.exists(work):
        shutil.rmtree(work)
    os.makedirs(os.path.join(work, "artifacts"))
    shutil.copytree(data, os.path.join(work, "data"))
    entries = ",\n".join(
        '  {"ID": %d, "FilePath": "data/maps/", "FileName": "%s", "SourceFilePath": "data/base/"}' % (n + 1, name)
        for n, (name, _) in enumerate(MAPS))
    with open(os.path.join(work, "data", "base", "maplist.json"), "w") as maplist:
        maplist.write("[\n%s\n]\n" % entries)


def play_map(run, index, label):
    """Walks a map's solution; the last push completes it."""
    keys = keys_for(MAPS[index][1])
    for key in keys[:-1]:
        if key == "w":
            run.step()
        else:
            run.turn(key)
    before = run.screenshot("%s-before-last-push" % label, still=False)
    expect_map_view(before, "map %d before the last push" % (index + 1))
    check(count(before, goal_tinted) < 50, "map %d shows the goal colour before the last push" % (index + 1))
    run.step()
    completed = run.screenshot("%s-completed" % label)
    expect_summary(completed, "map %d completed" % (index + 1))
    check(count(completed, goal_tinted) > 0.1 * completed.width * completed.height,
          "map %d: no block in the goal colour after the last push" % (index + 1))


def finish_game_and_quit(run):
    completed = run.grab().tobytes()
    run.press("Return")  # the game-over screen follows the last summary
    game_over = run.screenshot("game-over")
    expect_summary(game_over, "game over")
    check(game_over.tobytes() != completed, "the game-over screen looks like the map's summary")
    run.press("Return")
    expect_main_menu(run.screenshot("main-menu-after-game"), "main menu after the game")
    run.press("Up")  # from the first item up wraps to the last one, Quit
    trace("key Return on Quit")
    run.xdotool("key", "Return")
    status = run.wait_for_exit()
    check(status == 0, "the game exited with status %d" % status)


def expect_finished_game_files(work):
    """Both runs end the same game: after the last map the save names it with the
    totals from before it, and the highscore holds the totals of both maps."""
    moves = sum(m for m, _ in MAP_TOTALS)
    pushes = sum(p for _, p in MAP_TOTALS)
    expect_files(work,
                 {"MapID": 2, "PlayerName": PLAYER, "State": "ContinueGame",
                  "TotalMoves": MAP_TOTALS[0][0], "TotalPushes": MAP_TOTALS[0][1]},
                 {"Highscore": 2 + moves + pushes, "MapID": 2, "PlayerName": PLAYER,
                  "TotalMoves": moves, "TotalPushes": pushes})


def play(screen, game, work, name, actions):
    """Starts the game, waits for its main menu and hands it to actions; the game's
    output is shown when something fails."""
    run = GameRun(screen, game, work, os.path.join(work, "artifacts"), name)
    try:
        run.wait_for_window()
        run.wait_for(shows_title, "main menu")
        expect_main_menu(run.screenshot("main-menu"), "main menu")
        actions(run)
    except Exception:
        print("--- the game's output ---\n" + run.output())
        raise
    finally:
        run.close()


def new_game(screen, game, data, work):
    prepare_fresh_folder(work, data)

    def actions(run):
        run.press("Return")  # New game
        run.type_text(PLAYER)
        run.enter_map("Return")
        expect_map_view(run.screenshot("map1-start", still=False), "map 1 at the start")
        play_map(run, 0, "map1")
        run.enter_map("Return")
        expect_map_view(run.screenshot("map2-start", still=False), "map 2 at the start")
        play_map(run, 1, "map2")
        finish_game_and_quit(run)

    play(screen, game, work, "new-game", actions)
    expect_finished_game_files(work)
    expect_default_config(work)


def continue_game(screen, game, data, work):
    check(os.path.isfile(os.path.join(work, "save", "game.vlms")), "no save game: run new-game first")
    with open(os.path.join(work, "config.ini")) as ini:
        config_before = ini.read()
    # Only this run can write the highscore now; its totals show that play went on from the save.
    os.remove(os.path.join(work, "high", "score.vlmhs"))

    def actions(run):
        run.press("Down")  # Continue, enabled by the save game
        run.enter_map("Return")
        resumed = run.screenshot("resumed", still=False)
        expect_map_view(resumed, "the continued map")
        # The HUD's first line names the map: as at the start of map 2 in the new game.
        start = {n: Image.open(os.path.join(work, "artifacts", "new-game-map%d-start.png" % n)).convert("RGB")
                 for n in (1, 2)}
        check(hud_lines(start[1])[MAP_LINE] != hud_lines(start[2])[MAP_LINE], "the HUD names both maps alike")
        check(hud_lines(resumed)[MAP_LINE] == hud_lines(start[2])[MAP_LINE], "Continue does not resume at map 2")
        play_map(run, 1, "map2")
        finish_game_and_quit(run)

    play(screen, game, work, "continue", actions)
    expect_finished_game_files(work)
    with open(os.path.join(work, "config.ini")) as ini:
        check(ini.read() == config_before, "config.ini changed although no setting was touched")


GREYED_OUT = (64, 64, 64)


def text_bands(picture):
    """The lines of menu text (orange, white or greyed out) as (top, bottom) pixel rows, top
    down, with whether the line holds white (the selected item)."""
    width, height = picture.size
    pixels = picture.load()
    bands, start, white = [], None, False
    for y in range(height):
        row = [pixels[x, y] for x in range(0, width, 2)]
        text = any(near(ITEM_ORANGE)(*p) or near(GREYED_OUT, 4)(*p) or p == TEXT_WHITE for p in row)
        if text and start is None:
            start, white = y, False
        if text:
            white = white or any(p == TEXT_WHITE for p in row)
        if not text and start is not None:
            bands.append((start, y, white))
            start = None
    return bands


def selected_band(picture):
    bands = [band for band in text_bands(picture) if band[2]]
    check(bands, "no selected (white) menu item")
    return bands[0]


def hold(run, key, seconds):
    """A real held key: the X server sends its repeats while it is down."""
    trace("hold %s for %.1f s" % (key, seconds))
    run.xdotool("keydown", key)
    time.sleep(seconds)
    run.xdotool("keyup", key)


def set_key_repeat(display, delay_ms=400, per_second=25):
    """What `xset r rate 400 25` does, through libX11 itself (xset may not be installed):
    a held key repeats after the delay, per_second times a second."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    connection = x11.XOpenDisplay(display.encode())
    check(connection, "cannot open the X display " + display)
    connection = ctypes.c_void_p(connection)
    x11.XAutoRepeatOn(connection)
    use_core_keyboard = 0x0100
    ok = x11.XkbSetAutoRepeatRate(connection, use_core_keyboard, delay_ms, 1000 // per_second)
    x11.XSync(connection, 0)
    x11.XCloseDisplay(connection)
    check(ok, "the key repeat rate could not be set")


def held_keys(screen, game, data, work):
    prepare_fresh_folder(work, data)
    set_key_repeat(screen.display)

    def actions(run):
        # Held Escape in the new-game screen goes back once; the main menu stays.
        run.press("Return")
        hold(run, "Escape", 2.0)
        time.sleep(SETTLE_QUIET)
        check(run.process.poll() is None, "a held Escape quit the game")
        expect_main_menu(run.screenshot("after-held-escape"), "main menu after a held Escape")

        # The pointer selects what it is over: the first item is selected now; over the
        # fourth (Settings) line, that one is, and a click opens it.
        menu = run.settle()
        picture = run.grab()
        items = [band for band in text_bands(picture) if band[0] > selected_band(picture)[0] - 1][:8]
        check(len(items) >= 4, "the main menu shows %d item lines" % len(items))
        settings = items[3]
        left, top = run.bounds[0], run.bounds[1]
        run.xdotool("mousemove", str(left + SCREEN[0] // 2), str(top + (settings[0] + settings[1]) // 2))
        run.settle(changed_from=menu)
        check(selected_band(run.grab())[0] == settings[0], "the item under the pointer is not the selected one")
        run.screenshot("pointer-on-settings")
        before = run.grab().tobytes()
        run.xdotool("click", "1")
        run.settle(changed_from=before)
        # The hub opened; its fourth item is the gameplay settings. The pointer leaves the
        # list so the keys alone choose.
        run.xdotool("mousemove", str(left + 5), str(top + 5))
        run.press("Up")
        run.press("Return")
        run.screenshot("gameplay-settings")
        run.press("Down")
        run.press("Return")  # hold to walk on
        run.press("Down")
        run.press("Down")
        run.press("Down")
        run.press("Down")
        run.press("Down")
        run.press("Return")  # OK
        hold(run, "Escape", 2.0)  # out of the hub, and no further
        time.sleep(SETTLE_QUIET)
        check(run.process.poll() is None, "a held Escape quit the game")
        expect_main_menu(run.screenshot("main-menu-after-settings"), "main menu after the settings")

        # Map 1 walked on one key-down and one key-up: six steps and two pushes.
        run.press("Up")
        run.press("Up")  # New game, from Settings up past the greyed Continue
        run.press("Return")
        run.type_text(PLAYER)
        run.enter_map("Return")
        trace("keydown w")
        started = time.monotonic()
        run.xdotool("keydown", "w")
        run.wait_for(lambda picture: len(hud_lines(picture)) != 4, "map 1 completed while w was held")
        walked = time.monotonic() - started
        run.xdotool("keyup", "w")
        completed = run.screenshot("held-walk-completed")
        expect_summary(completed, "map 1 completed by a held key")
        trace("eight steps in %.1f s" % walked)

        # Escape held in play opens the pause menu once and leaves it open.
        run.enter_map("Return")
        hold(run, "Escape", 2.0)
        time.sleep(SETTLE_QUIET)
        paused = run.screenshot("held-escape-in-play")
        check(shows_title(paused), "the pause menu is not open after a held Escape")
        # The map under the menu keeps moving (its torches burn), so these screens are
        # waited for by what they show rather than for a still picture.
        trace("key Escape to resume")
        run.xdotool("key", "Escape")
        run.wait_for(lambda picture: len(hud_lines(picture)) == 4, "the game resumed by Escape")
        trace("key Escape to pause")
        run.xdotool("key", "Escape")
        run.wait_for(shows_title, "the pause menu")
        time.sleep(SETTLE_QUIET)
        trace("key Up, Return: the main menu")
        run.xdotool("key", "Up")  # from Resume up wraps to the last item, the main menu
        time.sleep(SETTLE_QUIET)
        run.xdotool("key", "Return")
        run.wait_for(lambda picture: count(picture, near(ITEM_ORANGE)) > 300 and len(hud_lines(picture)) != 4,
                     "the main menu")
        run.press("Up")
        trace("key Return on Quit")
        run.xdotool("key", "Return")
        check(run.wait_for_exit() == 0, "the game did not end cleanly")

    play(screen, game, work, "held-keys", actions)
    config = read_config(work)
    check(config.get("Gameplay", {}).get("HoldToWalk") == "true", "config.ini gameplay: %s" % config.get("Gameplay"))


CORRIDOR = ["#######", "#@ $ .#", "#######"]


def xclip_put(run, text):
    # xclip stays behind to serve the selection: its output must not be waited for.
    trace("clipboard <- %r" % text)
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], env=run.env, input=text, text=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=WAIT_LIMIT, check=True)


def xclip_get(run):
    result = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=run.env, capture_output=True, text=True,
                            timeout=WAIT_LIMIT)
    check(result.returncode == 0, "xclip -o failed: " + result.stderr.strip())
    return result.stdout


def wait_for_file(path, what):
    deadline = time.monotonic() + WAIT_LIMIT
    while not os.path.isfile(path):
        check(time.monotonic() < deadline, "%s: %s was not written" % (what, path))
        time.sleep(0.1)
    # Written by a rename, so a file that is there is whole.
    return read_bson(path)


def clipboard(screen, game, data, work):
    prepare_fresh_folder(work, data)
    os.makedirs(os.path.join(work, "levels"))
    with open(os.path.join(work, "levels", "corridor.txt"), "w") as level:
        level.write("Title: Corridor\n" + "\n".join(CORRIDOR) + "\n")
    bests_path = os.path.join(work, "high", "bests.bson")

    def actions(run):
        run.press("Down")  # Custom levels, past the greyed Continue
        run.press("Return")  # the picker, on the corridor
        run.screenshot("picker")

        xclip_put(run, "rRu")
        run.press("ctrl+v")
        time.sleep(SETTLE_QUIET)
        check(not os.path.exists(bests_path), "a wrong solution was kept")

        xclip_put(run, "r2R")
        run.press("ctrl+v")
        bests = wait_for_file(bests_path, "a pasted solution")
        check(bests["Moves"] == [3] and bests["Pushes"] == [2], "bests after the paste: %s" % bests)
        book = wait_for_file(os.path.join(work, "high", "solutions.bson"), "a pasted solution")
        check(len(book["Keys"]) == 1 and book["Keys"] == bests["Keys"], "solution book: %s" % book)
        run.screenshot("solution-pasted")

        run.press("ctrl+c")
        copied = xclip_get(run)
        trace("clipboard -> %r" % copied)
        lines = [line.rstrip() for line in copied.splitlines()]
        check("Title: Corridor" in lines, "no title in the copied text")
        check(all(row in lines for row in CORRIDOR), "no grid in the copied text")
        check(lines[-1] == "rRR", "the copied solution: %r" % lines[-1])

        run.press("Escape")
        run.press("Up")  # from Custom levels up past the greyed Continue to New game, then Quit
        run.press("Up")
        trace("key Return on Quit")
        run.xdotool("key", "Return")
        check(run.wait_for_exit() == 0, "the game did not end cleanly")

    play(screen, game, work, "clipboard", actions)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("run", choices=["new-game", "continue", "held-keys", "clipboard"])
    parser.add_argument("--game", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--work", required=True)
    arguments = parser.parse_args()
    game = os.path.abspath(arguments.game)
    data = os.path.abspath(arguments.data)
    work = os.path.abspath(arguments.work)

    screen = VirtualScreen()
    try:
        started = time.monotonic()
        runs = {"new-game": new_game, "continue": continue_game, "held-keys": held_keys, "clipboard": clipboard}
        runs[arguments.run](screen, game, data, work)
        print("%s: passed in %.1f s; screenshots in %s" % (arguments.run, time.monotonic() - started,
                                                           os.path.join(work, "artifacts")))
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    finally:
        screen.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
