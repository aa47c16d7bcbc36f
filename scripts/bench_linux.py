#!/usr/bin/python3
"""Figures of the Linux program for the benchmark report: the time from starting it to its first
presented frame (median of several starts), and the CPU it uses over 30 s of play, on a private
Xvfb. Run it under tests/wine/with-pulse.sh so the sound (effects and the song through the sound
font) is part of what is measured. Prints one JSON line.

    tests/wine/with-pulse.sh -- /usr/bin/python3 scripts/bench_linux.py build/linux/plimo
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def start_display():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-noreset"], pass_fds=(write_fd,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as pipe:
        display = ":" + pipe.readline().strip()
    return xvfb, display


def wait_for(path, text, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path):
            with open(path) as trace:
                if text in trace.read():
                    return True
        time.sleep(0.002)
    return False


def launch(program, env, folder):
    trace = os.path.join(folder, "trace-%d.jsonl" % time.time_ns())
    run_env = dict(env, PLIMO_SHELL_TRACE=trace, HOME=folder,
                   XDG_CONFIG_HOME=os.path.join(folder, ".config"))
    started = time.monotonic()
    process = subprocess.Popen([program], env=run_env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    if not wait_for(trace, "first-present", 30):
        process.kill()
        raise SystemExit("bench_linux.py: the program presented no frame")
    return process, time.monotonic() - started


def xdotool(env, *args):
    subprocess.run(["xdotool"] + [str(a) for a in args], env=env, check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main(argv):
    p = argparse.ArgumentParser()
    p.add_argument("program")
    p.add_argument("--starts", type=int, default=5)
    p.add_argument("--seconds", type=float, default=30)
    args = p.parse_args(argv)
    xvfb, display = start_display()
    env = dict(os.environ, DISPLAY=display)
    try:
        with tempfile.TemporaryDirectory() as folder:
            startups = []
            for _ in range(args.starts):
                process, seconds = launch(args.program, env, folder)
                startups.append(seconds * 1000)
                process.terminate()
                process.wait()
            process, _ = launch(args.program, env, folder)
            time.sleep(1)
            window = subprocess.run(["xdotool", "search", "--name", "^Plimo Adventures$"], env=env,
                                    capture_output=True, text=True).stdout.split()[0]
            xdotool(env, "windowfocus", "--sync", window)
            xdotool(env, "key", "space")
            time.sleep(1)
            before, started = cpu_seconds(process.pid), time.monotonic()
            # Play: walk back and forth and fire, as a player does.
            step = 0
            while time.monotonic() - started < args.seconds:
                key = ("Left", "space", "Right", "space")[step % 4]
                xdotool(env, "keydown", key)
                time.sleep(0.3)
                xdotool(env, "keyup", key)
                time.sleep(0.2)
                step += 1
            used = cpu_seconds(process.pid) - before
            wall = time.monotonic() - started
            process.terminate()
            process.wait()
    finally:
        xvfb.terminate()
        xvfb.wait()
    print(json.dumps({"startupMs": round(statistics.median(startups), 1),
                      "startupRunsMs": [round(s, 1) for s in startups],
                      "playSeconds": round(wall, 1),
                      "cpuPercentOfOneCore": round(100 * used / wall, 1)}))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
