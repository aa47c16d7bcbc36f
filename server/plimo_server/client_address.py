"""The client's address as the server counts and logs it. Behind the reverse proxy every request
comes from the proxy, which names the client in X-Forwarded-For; that header is believed only
from the proxies given with --trusted-proxy, since anyone else can write anything into it."""

import ipaddress

PEER = "plimo.peer_address"


def parse_networks(values) -> list:
    """--trusted-proxy values (addresses or networks) as networks; raises ValueError."""
    return [ipaddress.ip_network(v.strip(), strict=False) for v in values]


class ClientAddress:
    def __init__(self, app, trusted_proxies):
        self.app = app
        self.trusted = list(trusted_proxies)

    def _trusted(self, address: str) -> bool:
        try:
            ip = ipaddress.ip_address(address)
        except ValueError:
            return False
        return any(ip in network for network in self.trusted)

    def __call__(self, environ, start_response):
        # The connection's own peer, whatever the client address becomes: /metrics answers it.
        environ[PEER] = environ.get("REMOTE_ADDR", "")
        if self.trusted and self._trusted(environ.get("REMOTE_ADDR", "")):
            # The proxy appends the address it saw to whatever the client sent: the last entry.
            forwarded = environ.get("HTTP_X_FORWARDED_FOR", "").split(",")[-1].strip()
            try:
                environ["REMOTE_ADDR"] = str(ipaddress.ip_address(forwarded))
            except ValueError:
                pass
        return self.app(environ, start_response)
