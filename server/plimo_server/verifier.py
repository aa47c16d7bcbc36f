"""A verifier process (server.sh --verifier, or started by the server beside itself): takes one
pending replay at a time from the queue in the database, plays it with the runner (runner.py,
inside the fence of fence.py) and writes the registration's mark, stamped with the runner's build
identity.

Any number of verifiers, on any machines, share the queue. A run that gives no verdict (the
runner crashed, hung, was killed, or printed nothing sensible) is tried again after a while, by
this verifier or another, and the verifier goes on with the next replay meanwhile. After
MAX_ATTEMPTS such runs, or when verifiers keep dying over one replay, the score is rejected, so
no replay can hold up the queue for good.

A replay queued again for re-verification (server.sh --reverify) gets a new verdict like any
other, and one that differs is written to the audit log (db.py). Only a verdict the runner gives
on the game itself replaces the earlier one: a runner that does not know the replay's build
("unknown build", where an earlier runner could play it) or that gives no verdict at all leaves
the replay's verdict as it was, since it judged only itself.
"""

import hashlib
import logging
import os
import socket
import time
from dataclasses import dataclass
from pathlib import Path
from typing import Optional

from . import db, metrics
from .fence import Fence
from .runner import OVER_THE_LIMITS, Limits, run_runner

MAX_ATTEMPTS = 3
# The verifier's own reason for a replay the runner never gave a verdict on.
RUNNER_FAILED = "runner failed"
# A lease outlasts the longest run by this much, so a live verifier never loses its replay to
# another; there is no renewal.
LEASE_MARGIN_SECONDS = 60
UNKNOWN_BUILD = "unknown build"

log = logging.getLogger("plimo_server.verifier")


@dataclass(frozen=True)
class VerifierConfig:
    runner: Path
    limits: Limits = Limits()
    retry_after: float = 60   # seconds before a run without a verdict is tried again
    poll: float = 2           # seconds between looks at an empty queue
    fence: Optional[Fence] = None  # None: the runner runs unfenced (--runner-unfenced)


class Verifier:
    def __init__(self, database: db.Database, config: VerifierConfig, name: str = None):
        self.database = database
        self.config = config
        self.name = name or f"{socket.gethostname()}:{os.getpid()}"
        self.stop_requested = False
        # The runner's build identity, learnt from its answer in check_runner().
        self.identity = None

    @property
    def lease_seconds(self) -> float:
        return self.config.limits.wall_seconds + LEASE_MARGIN_SECONDS

    def check_runner(self):
        """None when the runner answers as it must under the limits and in its fence (an empty
        replay is an "unreadable replay"), else what is wrong. Learns the runner's identity: the
        build it says it is, or for a runner that does not say, a digest of its file."""
        outcome = run_runner(self.config.runner, b"", 0, self.config.limits,
                             fence=self.config.fence)
        if outcome.reason != "unreadable replay":
            return outcome.failure or f"it answered {outcome.reason!r} for an empty replay"
        self.identity = outcome.runner_build or _file_identity(self.config.runner)
        return None

    def run(self) -> None:
        """Verifies until stop_requested is set (by a signal handler)."""
        while not self.stop_requested:
            try:
                took = self.verify_next()
            except db.UNAVAILABLE_ERRORS as e:
                log.warning("database unavailable: %s", getattr(e, "orig", e))
                took = False
            if not took:
                self._pause(self.config.poll)

    def _pause(self, seconds: float) -> None:
        end = time.monotonic() + seconds
        while not self.stop_requested and time.monotonic() < end:
            time.sleep(min(0.2, max(0.0, end - time.monotonic())))

    def verify_next(self) -> bool:
        """Takes one replay and settles it as far as one run can; False when none is waiting."""
        lease = self.database.lease_verification(self.name, self.lease_seconds)
        if lease is None:
            return False
        rid = lease.registration_id
        if lease.attempts > MAX_ATTEMPTS:
            # Verifiers took it this often and none wrote a verdict: they died over it.
            self._give_up(lease, RUNNER_FAILED,
                          f"taken {lease.attempts - 1} times without a verdict")
            return True

        outcome = run_runner(self.config.runner, lease.replay, lease.claimed_score,
                             self.config.limits, stopping=lambda: self.stop_requested,
                             fence=self.config.fence)
        metrics.VERIFICATION_SECONDS.observe(outcome.wall_seconds)
        if outcome.reason is not None:
            if outcome.runner_build:
                self.identity = outcome.runner_build
            if (lease.earlier is not None and outcome.reason == UNKNOWN_BUILD
                    and lease.earlier[1] != UNKNOWN_BUILD):
                self._keep(lease, f"build {self.identity} cannot play this replay's build")
                return True
            mark = db.VERIFIED if outcome.verified else db.REJECTED
            v = outcome.verdict
            self._finish(lease, mark, None if outcome.verified else outcome.reason,
                         f"replay score {v['score']}, {v['frames']} frames, digest {v['digest']}, "
                         f"{outcome.cpu_seconds:.2f} s CPU")
        elif self.stop_requested:
            self.database.release_verification(rid, self.name)
            log.info("registration %d: given back to the queue, the verifier stops", rid)
        elif lease.attempts >= MAX_ATTEMPTS:
            self._give_up(lease, OVER_THE_LIMITS if outcome.out_of_time else RUNNER_FAILED,
                          f"attempt {lease.attempts}: {outcome.failure}")
        else:
            self.database.postpone_verification(rid, self.name, self.config.retry_after)
            log.warning("registration %d: attempt %d of %d gave no verdict: %s; tried again in "
                        "%g s", rid, lease.attempts, MAX_ATTEMPTS, outcome.failure,
                        self.config.retry_after)
        return True

    def _give_up(self, lease, reason: str, detail: str) -> None:
        """No run gave a verdict: a first verification ends rejected; a re-verification leaves
        the verdict the replay had (the runner failed, not the game)."""
        if lease.earlier is not None:
            self._keep(lease, f"no verdict ({detail})")
        else:
            self._finish(lease, db.REJECTED, reason, detail)

    def _keep(self, lease, why: str) -> None:
        written = self.database.keep_verdict(lease.registration_id, self.name)
        log.info("registration %d: re-verification gave no verdict of its own, %s; it stays "
                 "%s%s", lease.registration_id, why, db.verdict_text(*lease.earlier),
                 "" if written else " (not written, the lease ran out)")

    def _finish(self, lease, mark: str, reason, detail: str) -> None:
        written = self.database.finish_verification(lease.registration_id, self.name, mark, reason,
                                                    verifier_build=self.identity)
        if written:
            metrics.VERDICTS.labels(reason or mark).inc()
        again = ""
        if lease.earlier is not None:
            again = ("; re-verified, unchanged" if lease.earlier == (mark, reason) else
                     f"; re-verified, was {db.verdict_text(*lease.earlier)}")
        log.info("registration %d (claimed %d): %s%s, %s, build %s%s%s", lease.registration_id,
                 lease.claimed_score, mark, f" ({reason})" if reason else "", detail,
                 self.identity, again,
                 "" if written else "; not written, the lease ran out and another verifier has it")


def _file_identity(runner: Path) -> str:
    """What stands for the build of a runner that does not name its own: its file's digest."""
    digest = hashlib.sha256()
    with open(runner, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return "sha256:" + digest.hexdigest()[:16]
