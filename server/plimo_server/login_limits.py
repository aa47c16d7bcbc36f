"""Limits on password guessing, for the registration and the member page's login alike.

Failed logins are counted against the user name and against the client's address. After a few
free failures each further one makes that name (or address) wait, twice as long each time, and
after more a lock holds it for lock_seconds. An attempt that arrives while its name or its
address waits is refused without a password check and counts for nothing. A name's attempt is
counted before its password is checked and a success takes it back, so attempts on one name made
at the same moment on several connections or worker processes cannot slip past the count; an
address's failures are counted after the check, so players sharing one address can log in at
the same moment. Names are counted whether or not they belong to a member, so the limits tell
nobody which names exist.

The counts live in the database, so every worker process and machine sees the same ones.
"""

from dataclasses import dataclass

from .metrics import FAILED_LOGINS


@dataclass(frozen=True)
class Rule:
    free: int        # failures without a wait
    lock_after: int  # failures that lock


@dataclass(frozen=True)
class LoginPolicy:
    first_delay: float = 1.0      # seconds; 0 turns the limits off
    lock_seconds: float = 900.0
    per_name: Rule = Rule(free=3, lock_after=10)
    # Wider, since players behind one address (a school, a carrier's NAT) share it.
    per_address: Rule = Rule(free=10, lock_after=50)
    forget_after: float = 3600.0  # a name or address without a failure for this long starts afresh

    @property
    def enabled(self) -> bool:
        return self.first_delay > 0

    @property
    def max_delay(self) -> float:
        return 32 * self.first_delay

    def wait_after(self, failures: int, rule: Rule) -> float:
        """Seconds the name or address must wait after its failures-th failure in a row."""
        if failures >= rule.lock_after and self.lock_seconds > 0:
            return self.lock_seconds
        if failures <= rule.free:
            return 0.0
        return min(self.first_delay * 2 ** (failures - rule.free - 1), self.max_delay)


def name_key(user_name: str) -> str:
    return "name:" + user_name.lower()


def address_key(address: str) -> str:
    return "address:" + (address or "unknown")


class LoginGuard:
    """The policy applied to one login attempt through the database."""

    def __init__(self, database, policy: LoginPolicy):
        self.database = database
        self.policy = policy

    def begin(self, user_name: str, address: str):
        """Counts the attempt and returns None, or returns the seconds to wait before the name or
        the address may try again (nothing counted)."""
        if not self.policy.enabled:
            return None
        return self.database.begin_login_attempt(name_key(user_name), address_key(address),
                                                 self.policy)

    def finished(self, user_name: str, address: str, succeeded: bool) -> None:
        if not succeeded:
            FAILED_LOGINS.inc()
        if not self.policy.enabled:
            return
        if succeeded:
            self.database.login_succeeded(name_key(user_name))
        else:
            self.database.login_failed(address_key(address), self.policy)
