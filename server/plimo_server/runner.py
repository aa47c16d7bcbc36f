"""One run of the replay runner (`plimo_headless --verify /dev/stdin --claimed N`) on a replay
from outside: inside the fence of fence.py (unless the operator turned it off), with resource
limits set with setrlimit before the runner starts (they hold inside the fence too), a wall-clock
deadline after which its whole process group is killed, and its one line of JSON checked against
what it must say. The replay is its standard input, a file in a private folder; its output goes
to files there. Whatever the runner does (crash, hang, print nonsense, fill its output) ends as
an Outcome; nothing here raises because of the runner.
"""

import ctypes
import json
import mmap
import os
import re
import resource
import select
import signal
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path
from typing import Optional

VERIFIED = "verified"
# The runner's reasons, exactly as it prints them.
RUNNER_REASONS = (VERIFIED, "different score", "unfinished game", "unreadable replay",
                  "unknown build", "over the limits")
OVER_THE_LIMITS = "over the limits"
_VERDICT_FIELDS = ("verified", "reason", "score", "claimed", "frames", "digest")
# The runner's own build identity, which a verdict may carry ("runner_build").
_BUILD_IDENTITY = re.compile(r"[0-9A-Za-z._:-]{1,64}")
# bwrap ends with 128 plus the number of the signal that ended what it ran.
_SIGNALLED = 128
_PR_SET_PDEATHSIG = 1
# What the runner may see of the verifier's environment: it must not inherit a database
# password (PGPASSWORD) or anything else the verifier was given.
_PASSED_ENVIRONMENT = ("PLIMO_RESOURCE_DIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LANG", "LC_ALL")

_libc = ctypes.CDLL(None, use_errno=True)


@dataclass(frozen=True)
class Limits:
    cpu_seconds: int = 60
    memory_mib: int = 512     # address space; 0 sets none (a sanitizer build reserves terabytes)
    wall_seconds: float = 180
    output_bytes: int = 64 * 1024  # standard output and error each; the runner writes no file


@dataclass(frozen=True)
class Outcome:
    reason: Optional[str]        # the runner's verdict, when it gave a sound one
    verdict: Optional[dict]      # its JSON line
    failure: Optional[str]       # why there is no verdict
    out_of_time: bool = False    # the failure was the CPU or the wall-clock limit
    cpu_seconds: float = 0.0
    wall_seconds: float = 0.0

    @property
    def runner_build(self) -> Optional[str]:
        """The build identity the runner said it has, if it said one."""
        return self.verdict.get("runner_build") if self.verdict else None

    @property
    def verified(self) -> bool:
        return self.reason == VERIFIED


def sanitizer_build(runner: Path) -> bool:
    """Whether the runner carries AddressSanitizer, which reserves terabytes of address space
    at its start, so no address-space limit can hold it."""
    with open(runner, "rb") as f:
        try:
            with mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as image:
                return image.find(b"__asan_init") != -1
        except ValueError:  # an empty file
            return False


def _restrict(limits: Limits, parent: int):
    """The child's set-up between fork and exec: only async-signal-safe work."""
    def apply():
        resource.setrlimit(resource.RLIMIT_CPU, (limits.cpu_seconds, limits.cpu_seconds + 1))
        if limits.memory_mib:
            size = limits.memory_mib * 1024 * 1024
            resource.setrlimit(resource.RLIMIT_AS, (size, size))
        resource.setrlimit(resource.RLIMIT_FSIZE, (limits.output_bytes, limits.output_bytes))
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        # The runner dies with the verifier, so a verifier killed mid-replay leaves no runner.
        _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGKILL, 0, 0, 0)
        if os.getppid() != parent:
            os._exit(127)
    return apply


def _environment() -> dict:
    env = {"PATH": "/usr/bin:/bin"}
    env.update({k: os.environ[k] for k in _PASSED_ENVIRONMENT if k in os.environ})
    return env


def _signal_name(number: int) -> str:
    try:
        return signal.Signals(number).name
    except ValueError:
        return f"signal {number}"


def run_runner(runner: Path, replay: bytes, claimed: int, limits: Limits,
               stopping=lambda: False, fence=None) -> Outcome:
    """Plays replay with the runner (inside the fence, a fence.Fence, unless it is None) and
    reads its verdict on the claimed score. stopping() is asked now and then; when it says yes
    the runner is killed and the outcome is a failure."""
    started_at = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="plimo-verify-") as folder:
        folder = Path(folder)
        # Readable by all, in a folder only the verifier's account can open: a fenced runner
        # (nobody) reads it through the descriptor it is given, and no one else can reach it.
        fd = os.open(folder / "replay.plr", os.O_RDWR | os.O_CREAT | os.O_EXCL, 0o644)
        os.fchmod(fd, 0o644)
        with os.fdopen(fd, "w+b") as replay_file, open(folder / "stdout", "w+b") as out, \
                open(folder / "stderr", "w+b") as err:
            replay_file.write(replay)
            replay_file.flush()
            replay_file.seek(0)
            started = _start(runner, replay_file, claimed, limits, folder, out, err, fence)
            if isinstance(started, Outcome):
                return started
            status, usage, timed_out, stopped = _wait(started, limits, stopping)
            out.seek(0)
            output = out.read(limits.output_bytes + 1)
            err.seek(0)
            errors = err.read(4096)
    cpu = usage.ru_utime + usage.ru_stime
    wall = time.monotonic() - started_at
    if stopped:
        return Outcome(None, None, "stopped with the verifier", cpu_seconds=cpu, wall_seconds=wall)
    if timed_out:
        return Outcome(None, None, f"no answer within {limits.wall_seconds:g} s, killed",
                       out_of_time=True, cpu_seconds=cpu, wall_seconds=wall)
    sig = _signal_of(status, fence)
    if sig is not None:
        # The CPU limit ends the runner with SIGXCPU, or SIGKILL at the hard limit.
        over = sig == signal.SIGXCPU or (sig == signal.SIGKILL and cpu >= limits.cpu_seconds)
        return Outcome(None, None, f"killed by {_signal_name(sig)}"
                       + (f" after {cpu:.1f} s of CPU time" if over else ""),
                       out_of_time=over, cpu_seconds=cpu, wall_seconds=wall)
    code = os.WEXITSTATUS(status)
    outcome = _read_verdict(output, code, claimed, errors, cpu)
    return Outcome(outcome.reason, outcome.verdict, outcome.failure, cpu_seconds=cpu,
                   wall_seconds=wall)


def _signal_of(status: int, fence):
    """The signal that ended the runner, or None when it exited. Inside the fence bwrap exits
    with 128 plus the signal's number (the runner's own exit codes are 0 to 2)."""
    if os.WIFSIGNALED(status):
        return os.WTERMSIG(status)
    code = os.WEXITSTATUS(status)
    if fence is not None and code > _SIGNALLED:
        return code - _SIGNALLED
    return None


def _start(runner, replay_file, claimed, limits, folder, out, err, fence):
    command = [str(runner), "--verify", "/dev/stdin", "--claimed", str(claimed)]
    account = {}
    if fence is not None:
        command = fence.command(command)
        if fence.account:
            uid, gid = fence.account
            account = dict(user=uid, group=gid, extra_groups=[])
    try:
        return subprocess.Popen(
            command, stdin=replay_file, stdout=out, stderr=err, cwd=folder, env=_environment(),
            start_new_session=True, close_fds=True,
            preexec_fn=_restrict(limits, os.getpid()), **account)
    except OSError as e:
        return Outcome(None, None, f"cannot start {command[0]}: {e.strerror}")
    except subprocess.SubprocessError as e:  # a limit the verifier itself may not raise
        return Outcome(None, None, f"cannot start {command[0]} under the limits: {e}")


def _wait(proc, limits: Limits, stopping):
    """Waits for the runner until the wall-clock deadline; then, and in any case once the
    runner has ended, kills what is left of its process group. Returns its wait status, its
    resource use, and whether it ran out of time or was stopped."""
    deadline = time.monotonic() + limits.wall_seconds
    timed_out = stopped = False
    pidfd = os.pidfd_open(proc.pid)
    try:
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                timed_out = True
                break
            if select.select([pidfd], [], [], min(left, 0.2))[0]:
                break
            if stopping():
                stopped = True
                break
    finally:
        os.close(pidfd)
    # The runner is ended or about to be; it (a zombie until reaped) keeps the group's id taken,
    # so the group killed here is still its own.
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)  # Popen must not wait for it again
    return status, usage, timed_out, stopped


def _read_verdict(output: bytes, code: int, claimed: int, errors: bytes, cpu: float) -> Outcome:
    def failed(why):
        detail = errors.decode("utf-8", "replace").strip().splitlines()
        return Outcome(None, None, f"{why} (exit code {code}"
                       + (f", stderr: {detail[0][:200]}" if detail else "") + ")",
                       cpu_seconds=cpu)

    lines = [line for line in output.splitlines() if line.strip()]
    if len(lines) != 1:
        return failed(f"{len(lines)} lines of output instead of one")
    try:
        verdict = json.loads(lines[0])
    except (UnicodeDecodeError, json.JSONDecodeError):
        return failed("output is not JSON")
    if not isinstance(verdict, dict) or any(k not in verdict for k in _VERDICT_FIELDS):
        return failed("output lacks the verdict's fields")
    reason, verified = verdict["reason"], verdict["verified"]
    if reason not in RUNNER_REASONS or not isinstance(verified, bool):
        return failed("output holds an unknown reason")
    if verdict["claimed"] != claimed:
        return failed("output answers another claimed score")
    consistent = (verified == (reason == VERIFIED) and code == (0 if verified else 1)
                  and (not verified or verdict["score"] == claimed))
    if not consistent:
        return failed("verdict, reason and exit code disagree")
    build = verdict.get("runner_build")
    if build is not None and not (isinstance(build, str) and _BUILD_IDENTITY.fullmatch(build)):
        return failed("output holds an unreadable build identity")
    return Outcome(reason, verdict, None, cpu_seconds=cpu)
