"""Waiting for what a program shows or does, in the end-to-end tests of every program."""

import time


def wait_until(condition, timeout=10.0, interval=0.1):
    """Polls condition() until it is true; returns its last value."""
    deadline = time.time() + timeout
    value = condition()
    while not value and time.time() < deadline:
        time.sleep(interval)
        value = condition()
    return value
