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
