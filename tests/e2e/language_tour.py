#!/usr/bin/python3
"""Walks through every screen of the game in one language at 1280 x 720 in a window
and keeps a screenshot of each, for a person to check that no text runs off a screen
or into another one (after adding a language or changing texts).

  language_tour.py LANGUAGE --game BIN --data DIR --work DIR

Screens: main menu (before and after a game), custom levels (none, then a skipped one),
settings, controls (with the reset and new-key dialogs), video, audio and language,
how to play, credits, name entry, the map with its HUD, shortcut line, screenshot and
hint messages, the pause menu, a map's summary, game over and the highscore. The
pictures are left in WORK/artifacts as tour-<language>-<screen>.png.
"""
import argparse
import os
import re
import sys
import time

from play_through import (Failure, GameRun, PLAYER, VirtualScreen, check, expect_main_menu, expect_not_blank,
                          keys_for, MAPS, prepare_fresh_folder, shows_title)

WIDTH, HEIGHT = 1280, 720


def start(screen, game, work, name):
    run = GameRun(screen, game, work, os.path.join(work, "artifacts"), name)
    run.wait_for_window()
    run.wait_for(shows_title, "main menu")
    return run


def quit_from_main_menu(run):
    run.press("Up")  # from the first item up wraps to the last one, Quit
    run.xdotool("key", "Return")
    check(run.wait_for_exit() == 0, "the game did not end cleanly")


def configure(screen, game, work, language):
    """A first start writes the default config.ini; the language and a 720p window go
    into it before the tour starts."""
    run = start(screen, game, work, "defaults")
    try:
        quit_from_main_menu(run)
    finally:
        run.close()
    path = os.path.join(work, "config.ini")
    with open(path, newline="") as ini:
        text = ini.read()
    for key, value in (("LanguageID", language), ("Width", str(WIDTH)), ("Height", str(HEIGHT)),
                       ("WindowedMode", "true"), ("MusicEnabled", "false"), ("SFXEnabled", "false")):
        text, replaced = re.subn(r"(?m)^%s=[^\r\n]*" % key, "%s=%s" % (key, value), text)
        check(replaced == 1, "config.ini has no " + key)
    with open(path, "w", newline="") as ini:
        ini.write(text)


def tap(run, key):
    """A key on a screen over the map, whose torches never let the picture settle."""
    run.xdotool("key", key)
    time.sleep(1.5)


def walk_map(run, index):
    for key in keys_for(MAPS[index][1]):
        if key == "w":
            run.step()
        else:
            run.turn(key)


def tour(screen, game, work, language):
    shots = []

    def shot(run, label, still=True):
        picture = run.screenshot(label, still)
        expect_not_blank(picture, label)
        check(picture.size == (WIDTH, HEIGHT), "%s: window of %dx%d" % (label, *picture.size))
        shots.append(label)

    run = start(screen, game, work, "tour-" + language)
    try:
        expect_main_menu(run.screenshot("main-menu"), "main menu")
        shots.append("main-menu")
        # Without a save game and a highscore: New game, Custom levels, Settings, How to play, Credits, Quit.
        run.press("Down")
        run.press("Return")
        shot(run, "custom-levels-none")
        run.press("Escape")
        # The list is read each time it opens: one playable level and one skipped.
        os.makedirs(os.path.join(work, "levels"))
        with open(os.path.join(work, "levels", "broken.txt"), "w") as level:
            level.write("#####\n#@$.#\n#####\n\n####\n#@ #\n####\n")
        run.press("Return")
        shot(run, "custom-levels")
        run.press("Escape")
        run.press("Down")
        run.press("Return")
        shot(run, "settings")
        for label in ("controls", "video", "audio"):
            run.press("Return")
            shot(run, label)
            if label == "controls":
                run.press("Return")  # the first action: wait for a new key
                shot(run, "controls-new-key")
                run.press("Escape")
                for _ in range(7):  # past the actions to "reset to defaults"
                    run.press("Down")
                run.press("Return")
                shot(run, "controls-reset")
                run.press("Return")  # No
            run.press("Escape")
            run.press("Down")
        run.press("Escape")
        run.press("Down")
        run.press("Return")
        shot(run, "how-to-play")
        run.press("Escape")
        run.press("Down")
        run.xdotool("key", "Return")
        time.sleep(8)  # the credits roll up: they never stand still, and show few colours
        run.screenshot("credits", still=False)
        run.xdotool("key", "Escape")
        for _ in range(4):
            run.press("Up")
        run.press("Return")
        shot(run, "new-game")
        run.type_text(PLAYER)
        run.enter_map("Return")
        shot(run, "map", still=False)
        tap(run, "F12")
        shot(run, "map-screenshot-saved", still=False)
        tap(run, "h")
        time.sleep(2)  # the hint is searched for first
        shot(run, "map-hint", still=False)
        tap(run, "Escape")
        shot(run, "pause", still=False)
        tap(run, "Escape")
        walk_map(run, 0)
        shot(run, "map-completed")
        run.enter_map("Return")
        walk_map(run, 1)
        run.press("Return")
        shot(run, "game-over")
        run.press("Return")
        shot(run, "main-menu-after-game")
        # With both: New game, Continue, Custom levels, Settings, Highscore, ...
        for _ in range(4):
            run.press("Down")
        run.press("Return")
        shot(run, "highscore")
        run.press("Escape")
        for _ in range(3):  # How to play, Credits, Quit
            run.press("Down")
        run.xdotool("key", "Return")
        check(run.wait_for_exit() == 0, "the game did not end cleanly")
    except Exception:
        print("--- the game's output ---\n" + run.output())
        raise
    finally:
        run.close()
    return shots


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("language")
    parser.add_argument("--game", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--work", required=True)
    arguments = parser.parse_args()
    game = os.path.abspath(arguments.game)
    work = os.path.abspath(arguments.work)
    prepare_fresh_folder(work, os.path.abspath(arguments.data))
    screen = VirtualScreen()
    try:
        configure(screen, game, work, arguments.language)
        shots = tour(screen, game, work, arguments.language)
        print("%d screens in %s" % (len(shots), os.path.join(work, "artifacts")))
    except Failure as failure:
        print("FAILED: %s" % failure, file=sys.stderr)
        return 1
    finally:
        screen.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
