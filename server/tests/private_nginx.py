"""Debian's nginx as the tests' reverse proxy, with the checked-in site of server/deploy/ (only
its listen lines, upstream address and cache folders changed), on a free loopback port, its files
in a folder of its own; stopped at the end."""

import os
import pwd
import signal
import socket
import subprocess
import time
from pathlib import Path

from conftest import REPO_ROOT

NGINX = Path("/usr/sbin/nginx")
SITE = REPO_ROOT / "server" / "deploy" / "nginx-plimo.conf"
MICRO_CACHE = REPO_ROOT / "server" / "deploy" / "plimo-micro-cache.conf"


def free_port() -> int:
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def site_for(backend_port: int, port: int, folder: Path) -> str:
    text = SITE.read_text()
    for old, new in (("    listen 80;\n", f"    listen 127.0.0.1:{port};\n"),
                     ("    listen [::]:80;\n", ""),
                     ("    server 127.0.0.1:8080;\n", f"    server 127.0.0.1:{backend_port};\n"),
                     ("proxy_cache_path /var/cache/nginx/plimo ", f"proxy_cache_path {folder}/cache "),
                     ("include /etc/nginx/plimo-micro-cache.conf;", f"include {MICRO_CACHE};")):
        assert text.count(old) >= 1, f"{SITE} no longer has {old.strip()!r}"
        text = text.replace(old, new)
    return text


class PrivateNginx:
    def __init__(self, folder: Path, backend_port: int):
        self.folder = folder
        self.port = free_port()
        (folder / "site.conf").write_text(site_for(backend_port, self.port, folder))
        # Run as root (the test machines), the workers would be nobody and could not use this
        # folder; they stay the account that runs the tests.
        user = (f"user {pwd.getpwuid(os.getuid()).pw_name};\n" if os.geteuid() == 0 else "")
        temp = "\n".join(f"    {kind}_temp_path {folder}/{kind};"
                         for kind in ("client_body", "proxy", "fastcgi", "uwsgi", "scgi"))
        (folder / "nginx.conf").write_text(f"""{user}worker_processes 1;
pid {folder}/nginx.pid;
error_log {folder}/error.log info;
events {{ worker_connections 1024; }}
http {{
    access_log {folder}/access.log;
    default_type text/plain;
{temp}
    include {folder}/site.conf;
}}
""")
        self.proc = subprocess.Popen([str(NGINX), "-p", str(folder), "-c", str(folder / "nginx.conf"),
                                      "-g", "daemon off;"], stderr=subprocess.PIPE, text=True)
        deadline = time.monotonic() + 15
        while True:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                break
            except OSError:
                if self.proc.poll() is not None or time.monotonic() > deadline:
                    raise RuntimeError(f"nginx did not start: {self.proc.stderr.read()}")
                time.sleep(0.05)

    def error_log(self) -> str:
        return (self.folder / "error.log").read_text(errors="replace")

    def stop(self) -> None:
        self.proc.send_signal(signal.SIGQUIT)
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.proc.stderr.close()
