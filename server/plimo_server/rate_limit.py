"""A limit on the read API's requests per client address: a bucket of `burst` requests that
refills at `per_minute` a minute; a request finding it empty is told how many seconds until
the next one is allowed. Each worker process counts its own requests (the reverse proxy's
limit, server/deploy/nginx-plimo.conf, holds across them): a read costs too little to be worth
a write to the database each."""

import threading
import time


class AddressLimiter:
    def __init__(self, per_minute: float, burst: int, clock=time.monotonic):
        self.rate = per_minute / 60.0
        self.burst = burst
        self.clock = clock
        self._lock = threading.Lock()
        self._buckets = {}  # address: (tokens, time)

    @property
    def enabled(self) -> bool:
        return self.rate > 0

    def take(self, address: str):
        """None when the request may go ahead, else the seconds to wait."""
        if not self.enabled:
            return None
        now = self.clock()
        with self._lock:
            if len(self._buckets) > 10_000:
                self._forget(now)
            tokens, then = self._buckets.get(address, (self.burst, now))
            tokens = min(self.burst, tokens + (now - then) * self.rate)
            if tokens < 1:
                self._buckets[address] = (tokens, now)
                return (1 - tokens) / self.rate
            self._buckets[address] = (tokens - 1, now)
        return None

    def _forget(self, now) -> None:
        # Addresses whose bucket has filled up again are as good as new.
        full = self.burst / self.rate
        for address, (_, then) in list(self._buckets.items()):
            if now - then >= full:
                del self._buckets[address]
