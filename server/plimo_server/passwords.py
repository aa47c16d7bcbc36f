"""Salted slow password hashes (scrypt). The cost travels inside each stored hash, so it can be
raised later without making older hashes unreadable."""

import hashlib
import hmac
import secrets

# About 0.1 s and 16 MiB per hash on the machines we run on.
DEFAULT_COST = (2**14, 8, 1)
_MAX_MEMORY = 256 * 1024 * 1024
_DKLEN = 32


def _derive(password: str, salt: bytes, n: int, r: int, p: int) -> bytes:
    return hashlib.scrypt(password.encode("utf-8"), salt=salt, n=n, r=r, p=p,
                          maxmem=_MAX_MEMORY, dklen=_DKLEN)


def hash_password(password: str, cost=DEFAULT_COST) -> str:
    n, r, p = cost
    salt = secrets.token_bytes(16)
    return f"scrypt${n}${r}${p}${salt.hex()}${_derive(password, salt, n, r, p).hex()}"


_dummy = None


def prepare_dummy() -> None:
    """Makes the stand-in hash that unknown names are checked against (once per process)."""
    global _dummy
    if _dummy is None:
        _dummy = hash_password(secrets.token_hex(16))


def check_login(password: str, member) -> bool:
    """Whether password is the member's; for no member (an unknown name) the same work is done
    on a stand-in hash of the default cost, so the answer takes as long either way."""
    if member is None:
        prepare_dummy()
        verify_password(password, _dummy)
        return False
    return verify_password(password, member.password_hash)


def verify_password(password: str, stored: str) -> bool:
    try:
        scheme, n, r, p, salt, digest = stored.split("$")
        if scheme != "scrypt":
            return False
        expected = bytes.fromhex(digest)
        actual = _derive(password, bytes.fromhex(salt), int(n), int(r), int(p))
    except ValueError:
        return False
    return hmac.compare_digest(actual, expected)
