"""What the verifier tests need around them: the real replay runner of the build (when it has
--verify), real replays recorded by its bot and altered ones, a stand-in runner that misbehaves
on cue, and a verifier process started by scripts/server.sh."""

import json
import os
import signal
import struct
import subprocess
import threading
import time
from pathlib import Path

from conftest import REPO_ROOT, SERVER_SH

# The replay file as the runner writes it: "PLRP", the format version, the build's identity in
# 8 bytes, the frame count (u32, little-endian), the start of the game; then runs of frames with
# the same keys, each a keys byte (7 keys, top bit clear) and its length as a variable-length
# number (7 bits a byte, most significant first, top bit set on all but the last byte).
BUILD_AT = 5
FRAMES_AT = 13
MAX_FRAMES = 270_000


def find_runner():
    """(path, extra verifier options) of the build's runner when it speaks --verify, else
    (None, why not). PLIMO_TEST_RUNNER names another."""
    candidates = ([Path(os.environ["PLIMO_TEST_RUNNER"])] if "PLIMO_TEST_RUNNER" in os.environ
                  else [REPO_ROOT / "build" / c / "plimo_headless" for c in ("bench", "native")])
    runner = next((c for c in candidates if c.exists()), None)
    if runner is None:
        return None, "no plimo_headless under " + ", ".join(map(str, candidates))
    r = subprocess.run([str(runner), "--verify", "/nonexistent/replay", "--claimed", "0"],
                       capture_output=True, text=True, timeout=60)
    try:
        answer = json.loads(r.stdout)
    except json.JSONDecodeError:
        first = (r.stderr.strip().splitlines() or [""])[0]
        return None, f"{runner} has no --verify yet ({first[:100]})"
    if answer.get("reason") != "unreadable replay":
        return None, f"{runner} --verify answers {r.stdout.strip()}"
    # The sanitizer build reserves terabytes of address space.
    sanitizer = "asan" in subprocess.run([str(runner), "--frames", "0"], capture_output=True,
                                         text=True, timeout=60).stdout
    return runner, (["--runner-memory", "0"] if sanitizer else [])


def record(runner: Path, folder: Path, seed: int):
    """A replay of the bot's first game with this seed, and its score."""
    path = folder / f"seed{seed}.replay"
    subprocess.run([str(runner), "--bot", "--seed", str(seed), "--frames", "12000",
                    "--record", str(path)], check=True, capture_output=True, timeout=120)
    summary = subprocess.run([str(runner), "--replay", str(path)], check=True,
                             capture_output=True, text=True, timeout=120)
    return path.read_bytes(), json.loads(summary.stdout)["score"]


def announcing_frames(replay: bytes, frames: int) -> bytes:
    return replay[:FRAMES_AT] + struct.pack("<I", frames) + replay[FRAMES_AT + 4:]


def of_another_build(replay: bytes) -> bytes:
    return replay[:BUILD_AT] + bytes([replay[BUILD_AT] ^ 0xFF]) + replay[BUILD_AT + 1:]


def one_frame_short(replay: bytes) -> bytes:
    """The same game stopped one frame before its game-over interlude begins."""
    start = len(replay) - 1
    while replay[start - 1] & 0x80:
        start -= 1
    length = 0
    for b in replay[start:]:
        length = (length << 7) | (b & 0x7F)
    length -= 1
    if length == 0:
        body = replay[:start - 1]
    else:
        groups = []
        while True:
            groups.append(length & 0x7F)
            length >>= 7
            if not length:
                break
        body = replay[:start] + bytes(g | 0x80 for g in reversed(groups[1:])) + bytes(groups[:1])
    (frames,) = struct.unpack("<I", replay[FRAMES_AT:FRAMES_AT + 4])
    return announcing_frames(body, frames - 1)


# A runner that misbehaves by the first five bytes of the replay it is given, and answers
# "verified" for any other; each run appends "WORD PID" to LOG.
STAND_IN = """#!/bin/sh
log='@LOG@'
file=$2 claimed=$4
word=$(head -c 5 "$file")
echo "${word:-empty} $$" >> "$log"
case $word in
  "") printf '{"verified": false, "reason": "unreadable replay", "score": null, "claimed": %s, "frames": null, "digest": null}\\n' "$claimed"
      exit 1 ;;
  CRASH) kill -SEGV $$ ;;
  HANG_) sleep 600 & wait ;;
  SLEEP) exec sleep 600 ;;
  LIMIT) cat /proc/$$/limits > '@LOG@.limits' ;;
  NOISE) echo "all went well"; exit 0 ;;
  FLOOD) yes '{"verified": true}' ;;
  LIAR_) printf '{"verified": true, "reason": "verified", "score": 1, "claimed": %s, "frames": 1, "digest": "0"}\\n' "$claimed"
         exit 0 ;;
esac
printf '{"verified": true, "reason": "verified", "score": %s, "claimed": %s, "frames": 1, "digest": "0"}\\n' "$claimed" "$claimed"
"""


def write_stand_in(folder: Path, template: str = STAND_IN, **values) -> Path:
    text = template
    for name, value in values.items():
        text = text.replace(f"@{name}@", str(value))
    path = folder / "stand-in-runner.sh"
    path.write_text(text)
    path.chmod(0o755)
    return path


def runs_of(log: Path) -> list:
    """The stand-in's runs as (word, pid), in order."""
    if not log.exists():
        return []
    return [tuple(line.split()) for line in log.read_text().splitlines() if line.strip()]


class VerifierProcess:
    """scripts/server.sh --verifier on a database, its log collected in a file."""

    def __init__(self, folder: Path, where, runner: Path, *options, env=None):
        self.log_path = folder / f"verifier-{time.monotonic_ns()}.log"
        self._log = open(self.log_path, "w")
        self.proc = subprocess.Popen(
            [str(SERVER_SH), "--verifier", "--db", str(where), "--runner", str(runner),
             "--poll", "0.1", "--retry-after", "0.2", *options],
            stdout=subprocess.PIPE, stderr=self._log, text=True, env=env)
        watchdog = threading.Timer(30, self.proc.kill)
        watchdog.start()
        self.startup = []
        try:
            for line in self.proc.stdout:
                self.startup.append(line.rstrip("\n"))
                if line.startswith("Verifying as "):
                    break
        finally:
            watchdog.cancel()
        assert self.startup and self.startup[-1].startswith("Verifying as "), (
            self.startup, self.log_text())

    def log_text(self) -> str:
        if not self._log.closed:
            self._log.flush()
        return self.log_path.read_text(encoding="utf-8", errors="replace")

    def alive(self) -> bool:
        return self.proc.poll() is None

    def stop(self) -> int:
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
        try:
            return self.proc.wait(timeout=15)
        finally:
            if self.proc.poll() is None:
                self.proc.kill()
                self.proc.wait()
            self.proc.stdout.close()
            self._log.close()


def group_gone(pgid: int) -> bool:
    """No live process is left in the group (a killed one whose parent died can stay a zombie
    until the machine's first process collects it)."""
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if int(fields[2]) == pgid and fields[0] != "Z":
                return False
    return True


def wait_until(condition, timeout: float, what: str):
    deadline = time.monotonic() + timeout
    while not (result := condition()):
        assert time.monotonic() < deadline, f"timed out waiting for {what}"
        time.sleep(0.05)
    return result
