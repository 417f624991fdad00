#!/usr/bin/python3
"""Builds the Debian package from a built tree and checks it the way a player meets it,
without installing anything on this machine:

  check_package.py --build TREE --work DIR

The package is unpacked with dpkg-deb -x into WORK/root; the unpacked game is started
from an unrelated empty folder under Xvfb with a scratch HOME, must reach its main
menu and quit, keep config.ini in HOME/.local/share/vellmarch and write nothing into
the folder it was started from nor into its own files. The package names the one
who built it (DEBFULLNAME, DEBEMAIL) as its maintainer. lintian (no errors),
desktop-file-validate and appstreamcli validate check the package's files.
Screenshots and the game's output are left in WORK/artifacts.
"""
import argparse
import gzip
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from play_through import Failure, GameRun, VirtualScreen, check, expect_main_menu, shows_title, trace  # noqa: E402

TOOL_LIMIT = 300  # seconds for one packaging tool; CTest's timeout is the outer bound


# Who builds the package, as Debian's tools are told; the package names them its maintainer.
BUILDER_NAME = "Package Check"
BUILDER_EMAIL = "package-check@vellmarch.test"


def run_tool(*command, cwd=None, env=None):
    trace(" ".join(os.path.basename(part) if os.path.isabs(part) else part for part in command))
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=TOOL_LIMIT, env=env)
    check(result.returncode == 0, "%s failed (%d):\n%s%s" % (command[0], result.returncode, result.stdout,
                                                            result.stderr))
    return result.stdout


def build_and_unpack(tree, work):
    builder = dict(os.environ, DEBFULLNAME=BUILDER_NAME, DEBEMAIL=BUILDER_EMAIL)
    package = run_tool(os.path.join(HERE, "build_deb.sh"), tree, os.path.join(work, "out"), env=builder).strip()
    name = os.path.basename(package)
    check(name.startswith("vellmarch_") and name.endswith(".deb"), "unexpected package name " + name)
    root = os.path.join(work, "root")
    run_tool("dpkg-deb", "-x", package, root)
    return package, root


def expect_layout(root):
    """The files a desktop and a package manager look for, and a game that finds its own
    SDL3 inside the package rather than on this build machine."""
    for path in ["usr/games/vellmarch", "usr/share/games/vellmarch/data/base/resources.json",
                 "usr/share/applications/vellmarch.desktop", "usr/share/metainfo/io.vellmarch.Vellmarch.metainfo.xml",
                 "usr/share/man/man6/vellmarch.6.gz", "usr/share/doc/vellmarch/copyright",
                 *["usr/share/icons/hicolor/%dx%d/apps/vellmarch.png" % (s, s) for s in (16, 32, 48, 64, 128, 256)]]:
        check(os.path.isfile(os.path.join(root, path)), "the package lacks /" + path)
    game = os.path.join(root, "usr", "games", "vellmarch")
    private = os.path.join(root, "usr", "lib", "vellmarch")
    if os.path.isdir(private):
        linked = run_tool("ldd", game)
        sdl = [line for line in linked.splitlines() if "libSDL3" in line]
        check(len(sdl) == 1 and os.path.realpath(private) in os.path.realpath(sdl[0].split("=>")[1].split()[0]),
              "the game does not load the packaged SDL3:\n" + linked)


def expect_builder_as_maintainer(package, root):
    """The package names whoever built it, in its control file and its changelog, and no
    address of a web site or mailbox we do not have."""
    maintainer = "%s <%s>" % (BUILDER_NAME, BUILDER_EMAIL)
    control = run_tool("dpkg-deb", "--field", package, "Maintainer", "Homepage")
    check(control.strip() == "Maintainer: " + maintainer, "unexpected maintainer fields:\n" + control)
    with gzip.open(os.path.join(root, "usr/share/doc/vellmarch/changelog.gz"), "rt") as changelog:
        trailers = [line for line in changelog if line.startswith(" -- ")]
    check(trailers and all(line.startswith(" -- %s  " % maintainer) for line in trailers),
          "the changelog does not name the builder: %s" % trailers)


def tree_listing(folder):
    return sorted((os.path.relpath(os.path.join(d, f), folder), os.path.getsize(os.path.join(d, f)))
                  for d, _, files in os.walk(folder) for f in files)


def start_installed_game(root, work):
    """Starts the unpacked game from an empty folder with an empty HOME, waits for the
    main menu, quits from it and checks where its files went."""
    start = os.path.join(work, "start")
    home = os.path.join(work, "home")
    artifacts = os.path.join(work, "artifacts")
    for folder in (start, home, artifacts):
        os.makedirs(folder)
    os.environ["HOME"] = home
    for variable in ("XDG_DATA_HOME", "XDG_CONFIG_HOME", "LD_LIBRARY_PATH"):
        os.environ.pop(variable, None)
    before = tree_listing(root)

    screen = VirtualScreen()
    run = GameRun(screen, os.path.join(root, "usr", "games", "vellmarch"), start, artifacts, "installed")
    try:
        run.wait_for_window()
        run.wait_for(shows_title, "main menu")
        expect_main_menu(run.screenshot("main-menu", still=False), "main menu of the installed game")
        # The dungeon walks behind the menu, so the picture never settles: the keys go
        # straight in. From the first item up wraps to the last one, Quit.
        run.xdotool("key", "Up")
        run.xdotool("key", "Return")
        status = run.wait_for_exit()
        check(status == 0, "the installed game exited with status %d" % status)
    except Exception:
        print("--- the game's output ---\n" + run.output())
        raise
    finally:
        run.close()
        screen.close()

    player = os.path.join(home, ".local", "share", "vellmarch")
    check(os.path.isfile(os.path.join(player, "config.ini")), "no config.ini in " + player)
    check(os.listdir(start) == [], "the game wrote into the folder it was started from: %s" % os.listdir(start))
    check(tree_listing(root) == before, "the game changed its installed files")
    check(sorted(os.listdir(home)) == [".local"], "the game wrote elsewhere in HOME: %s" % os.listdir(home))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True)
    parser.add_argument("--work", required=True)
    arguments = parser.parse_args()
    work = os.path.abspath(arguments.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    started = time.monotonic()
    try:
        package, root = build_and_unpack(os.path.abspath(arguments.build), work)
        expect_layout(root)
        expect_builder_as_maintainer(package, root)
        run_tool("desktop-file-validate", os.path.join(root, "usr/share/applications/vellmarch.desktop"))
        run_tool("appstreamcli", "validate", "--no-net", os.path.join(root, "usr/share/metainfo",
                                                                      "io.vellmarch.Vellmarch.metainfo.xml"))
        start_installed_game(root, work)
        run_tool("lintian", "--fail-on", "error", package)
    except Failure as failure:
        print("FAILED: %s" % failure)
        return 1
    trace("package checked in %.0f s" % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
