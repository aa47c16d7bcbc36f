"""The long run: the real program under Wine, played through the driver for a while (ten minutes
by default) with the info dialogs opened and closed, full screen switched on and off, and music
and sound switched, while its memory and handle counts are read from Wine's own process
information. It must keep running, the counts must stay flat, and "time" must be written at exit.

Not part of the test command: run it with scripts/long-run.sh [MINUTES]. Prints a report and
writes it to the artefacts folder; exit code 0 when it held."""

import json
import os
import random
import sys
import time

from harness import (GAME_TITLE, SC_MAXIMIZE, SETTINGS_KEY_OF, VK_LEFT, VK_RIGHT, VK_SPACE,
                     WineDesktop, pe_bits, wait_until)

IDCANCEL, IDNO = 2, 7
# Menu commands.
CMD_NEW_GAME = 40001
CMD_QUIT = 40024
# The info commands and how their dialogs' titles begin.
CMD_INFO = ((40002, "How to play"), (40006, "About"), (40030, "Win great prizes"))
CMD_MUSIC_ON, CMD_MUSIC_OFF = 40032, 40033
CMD_SOUND_ON, CMD_SOUND_OFF = 40034, 40035
# Growth allowed between the first and the last reading, once the program has settled: a little
# for Wine's own caches, far less than a leak per dialog or per game would add over the run.
MEMORY_SLACK_KB = 4096
HANDLE_SLACK = 16
# Each full-screen round trip changes the display mode twice: into the game's mode and back.
MODE_CHANGES_PER_ROUND = 2


ACTION_NAMES = {0: "dialog", 1: "fullscreen", 2: "switches", 3: "newgame"}
_actions = os.environ.get("PLIMO_LONG_RUN_ACTIONS")
ACTIONS = None if _actions is None else set(filter(None, _actions.split(",")))


def counts(driver, window):
    """Working set, private bytes and virtual size in KiB, the handle table's size and threads of
    the game, from the system's process list as Wine keeps it, and the handles open now with
    their types. Wine gives the size of the process's handle table in that list: it doubles as it
    fills and never shrinks, so it records the most handles ever open at once, not a leak; the
    open handles are counted by the driver slot by slot. The virtual size is reported, not judged:
    Wine reserves address space in large steps that are not memory in use."""
    fields = driver.ask("process-info " + window).split()
    reading = dict(zip(("working_set_kb", "private_kb", "virtual_kb", "handle_table", "threads"),
                       (int(v) for v in fields)))
    reading["handle_types"] = driver.handles(window)
    reading["handles"] = sum(reading["handle_types"].values())
    return reading


def main():
    minutes = float(sys.argv[1]) if len(sys.argv) > 1 else 10.0
    exe = os.environ["PLIMO_GAME_EXE"]
    settings_key = SETTINGS_KEY_OF[pe_bits(exe)]
    desktop = WineDesktop("long-run")
    report = {"minutes": minutes, "readings": []}
    ok = False
    try:
        driver = desktop.start_driver()
        # Wine's display-mode change leaves registry keys open in the process that asks for it
        # (three a change in Wine 8), with nothing of ours involved: measured here in the driver,
        # before the game starts, so the game is held only to what it opens itself.
        before, after, changes = (int(v) for v in driver.ask("display-probe 4").split())
        report["system_keys_per_mode_change"] = (after - before) / changes
        desktop.start_game(exe)
        window = driver.wait_window(GAME_TITLE)
        rng = random.Random(1)
        start = time.time()
        end = start + minutes * 60
        step = 0
        mode_changes = 0
        while time.time() < end:
            if desktop.game.poll() is not None:
                report["ended_early"] = desktop.game.returncode
                break
            # A finished game with a new best score asks whether to register it, and a key
            # meant for the game may have said yes: no registering now.
            for title, button in (("Register your score (", IDCANCEL), ("Register your score", IDNO)):
                dialog = int(driver.ask("find-dialog " + title), 16)
                if dialog:
                    driver.try_ask("click %x %d" % (dialog, button))
                    report["registrations_declined"] = report.get("registrations_declined", 0) + 1
                    time.sleep(0.5)
            desktop.bring_to_front(window, settle=0.2)
            # Play: Space starts a game or fires, the arrows walk; the bubbles see to the rest.
            for _ in range(20):
                key = rng.choice((VK_LEFT, VK_RIGHT, VK_SPACE, VK_SPACE))
                driver.key(key, rng.randint(80, 400))
            step += 1
            # Every round something of the shell as well, in turn; PLIMO_LONG_RUN_ACTIONS may
            # narrow them down (a comma list of dialog, fullscreen, switches, newgame) to find
            # which one a growth comes from.
            action = step % 5
            if ACTIONS is not None and ACTION_NAMES.get(action) not in ACTIONS:
                action = 4
            if action == 0:
                command, title = rng.choice(CMD_INFO)
                driver.post_command(window, command)
                dialog = wait_until(lambda: int(driver.ask("find-dialog " + title), 16),
                                    timeout=10)
                time.sleep(0.5)
                if dialog:
                    driver.ask("click %x 1" % dialog)  # OK
                    wait_until(lambda: not int(driver.ask("find-dialog " + title), 16))
                else:
                    report.setdefault("dialogs_missing", 0)
                    report["dialogs_missing"] += 1
            elif action == 1:
                driver.post_syscommand(window, SC_MAXIMIZE)
                wait_until(lambda: driver.screen_size()[:2] == (640, 480), timeout=10)
                time.sleep(1)
                driver.post_syscommand(window, SC_MAXIMIZE)
                wait_until(lambda: driver.screen_size()[:2] != (640, 480), timeout=10)
                mode_changes += MODE_CHANGES_PER_ROUND
            elif action == 2:
                driver.post_command(window, CMD_MUSIC_OFF)
                driver.post_command(window, CMD_SOUND_OFF)
                time.sleep(0.5)
                driver.post_command(window, CMD_MUSIC_ON)
                driver.post_command(window, CMD_SOUND_ON)
            elif action == 3:
                driver.post_command(window, CMD_NEW_GAME)
            reading = counts(driver, window)
            reading["seconds"] = round(time.time() - start)
            reading["mode_changes"] = mode_changes
            report["readings"].append(reading)
            print(json.dumps(reading), flush=True)
        desktop.screenshot("end")
        if desktop.game.poll() is None:
            driver.post_command(window, CMD_QUIT)
            report["exit_code"] = desktop.wait_game()
        report["time"] = driver.reg_dword(settings_key, "time")
        readings = report["readings"]
        # The first minute settles (assets, sound buffers, the first dialog); measure from there.
        settled = [r for r in readings if r["seconds"] >= 60] or readings
        first, last = settled[0], readings[-1]
        report["first"], report["last"] = first, last
        # Registry keys the system's mode changes left open between the two readings are not
        # the game's; everything else it holds must stay flat.
        system_keys = round(report["system_keys_per_mode_change"] *
                            (last["mode_changes"] - first["mode_changes"]))
        report["handle_growth"] = last["handles"] - first["handles"]
        report["handle_growth_of_the_system"] = system_keys
        ok = ("ended_early" not in report and "dialogs_missing" not in report and
              report.get("exit_code") == 0 and report["time"] is not None and
              last["private_kb"] - first["private_kb"] <= MEMORY_SLACK_KB and
              report["handle_growth"] - system_keys <= HANDLE_SLACK and
              last["threads"] - first["threads"] <= 2)
        report["held"] = ok
    finally:
        path = os.path.join(desktop.artefacts, "long-run.json")
        with open(path, "w") as out:
            json.dump(report, out, indent=1)
        desktop.close()
    print(json.dumps({k: report.get(k) for k in (
        "held", "first", "last", "time", "exit_code", "system_keys_per_mode_change",
        "handle_growth", "handle_growth_of_the_system")}))
    print("report:", path)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
