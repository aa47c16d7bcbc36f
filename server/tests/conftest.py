"""Fixtures of the server tests: a fake program with its accepted-build record, the database
(an SQLite file, or with --database postgresql a database in a private PostgreSQL cluster), and
the two ways of reaching the server (Flask's test client and a real server started by
scripts/server.sh), offered as one `target` so the same cases run through both."""

import contextlib
import http.client
import itertools
import zlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
from dataclasses import dataclass
from pathlib import Path

import pytest
from sqlalchemy import text
from werkzeug.datastructures import Headers

from plimo_server import ServerConfig, create_app, db
from plimo_server.passwords import hash_password
from plimo_server.scramble import parse_key
from private_cluster import PrivateCluster

REPO_ROOT = Path(__file__).resolve().parents[2]
SERVER_SH = REPO_ROOT / "scripts" / "server.sh"
TEST_KEY_HEX = "C4175E0A9B31D268"
TEST_KEY = parse_key(TEST_KEY_HEX)
# Test members get cheap hashes; the cost is read back from each stored hash.
CHEAP_COST = (2**10, 8, 1)
LIVE_VERSION = 2

_names = itertools.count(1)
_databases = itertools.count(1)


def pytest_addoption(parser):
    parser.addoption("--database", choices=("sqlite", "postgresql"), default="sqlite",
                     help="the database the server tests run against (default sqlite)")


def unique_name(prefix="player") -> str:
    return f"{prefix}{next(_names)}@example.com"


@pytest.fixture(scope="session")
def database_kind(request) -> str:
    return request.config.getoption("--database")


@pytest.fixture(scope="session")
def cluster(database_kind):
    """The private PostgreSQL cluster of this run, or None for SQLite."""
    if database_kind != "postgresql":
        yield None
        return
    with PrivateCluster() as c:
        yield c
        while _opened:
            _opened.popitem()[1].dispose()


@pytest.fixture(scope="session")
def new_database(cluster, tmp_path_factory):
    """Makes a new empty database and returns what --db takes for it."""
    def make(name="scores"):
        if cluster is None:
            return tmp_path_factory.mktemp("db") / f"{name}.sqlite3"
        return cluster.create_schema(f"{name}_{next(_databases)}")
    return make


_opened = {}


@contextlib.contextmanager
def opened(where):
    """The tests' own connection to a database. The last few stay open, since opening one on
    PostgreSQL costs more than the query."""
    key = str(where)
    database = _opened.pop(key, None) or db.Database(where, pool_size=1)
    _opened[key] = database
    while len(_opened) > 4:
        _opened.pop(next(iter(_opened))).dispose()
    yield database


@dataclass
class Reply:
    status: int
    text: str
    headers: Headers  # names in any case
    data: bytes = b""


def add_member(where, user, password):
    with opened(where) as database:
        assert database.add_member(user, hash_password(password, CHEAP_COST))


def table_counts(where) -> dict:
    return {t: query(where, f"SELECT count(*) FROM {t}")[0][0]
            for t in ("members", "registrations", "send_game_counts", "settings")}


def query(where, sql, **params):
    with opened(where) as database, database.engine.begin() as conn:
        return [tuple(r) for r in conn.execute(text(sql), params)]


def top_users(where, places=1000) -> list:
    with opened(where) as database:
        return [r.user_name for r in database.top_scores(places)]


@pytest.fixture(scope="session")
def program(tmp_path_factory):
    """A stand-in for the game's executable and the build folder with its record.
    Returns (builds folder, (size, crc32))."""
    folder = tmp_path_factory.mktemp("builds")
    exe = folder / "plimo.exe"
    exe.write_bytes(b"MZ" + bytes(range(256)) * 300)
    (folder / "win32").mkdir()
    subprocess.run([sys.executable, str(REPO_ROOT / "server" / "make_build_record.py"), str(exe),
                    "win32", str(folder / "win32" / "accepted_build.json")], check=True)
    return folder, (exe.stat().st_size, zlib.crc32(exe.read_bytes()))


class AppTarget:
    kind = "app"
    version = 1

    def __init__(self, where, builds):
        self.db = where
        self.app = create_app(ServerConfig(db=where, key=TEST_KEY, build_sources=[builds],
                                           version=self.version))
        self.client = self.app.test_client()

    def close(self):
        self.app.extensions["plimo_db"].dispose()

    def _reply(self, r) -> Reply:
        return Reply(r.status_code, r.get_data(as_text=True), Headers(r.headers), r.get_data())

    def post(self, path, data: bytes) -> Reply:
        return self._reply(self.client.post(
            path, data=data, content_type="application/x-www-form-urlencoded"))

    def get(self, path) -> Reply:
        return self._reply(self.client.get(path))


def http_request(port, method, path, data=None, headers=None, source=None, timeout=60) -> Reply:
    """One request on a connection of its own; source is the loopback address to send from
    (127.0.0.2 and on stand for other clients)."""
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout,
                                      source_address=(source, 0) if source else None)
    try:
        conn.request(method, path, body=data, headers=headers or {})
        r = conn.getresponse()
        data = r.read()
        return Reply(r.status, data.decode("utf-8", "replace"), Headers(r.getheaders()), data)
    finally:
        conn.close()


class LiveServer:
    """scripts/server.sh on a port the system picks, its log collected in a file; workers=N
    serves through Gunicorn. It starts `verifiers` verifier processes of its own: none unless
    asked (the tests start theirs), None leaves the switch out."""

    kind = "live"
    version = LIVE_VERSION

    def __init__(self, folder: Path, builds: Path, where, workers=None, extra=(), verifiers=0):
        self.db = where
        self.log_path = folder / "server.log"
        env = dict(os.environ, PLIMO_SCRAMBLE_KEY=TEST_KEY_HEX)
        self._log = open(self.log_path, "w")
        command = [str(SERVER_SH), "--port", "0", "--db", str(where), "--builds", str(builds),
                   "--version", str(LIVE_VERSION), "--threads", "8"]
        if workers:
            command += ["--workers", str(workers)]
        if verifiers is not None:
            command += ["--verifiers", str(verifiers)]
        command += list(extra)
        self.proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=self._log, text=True,
                                     env=env)
        watchdog = threading.Timer(30, self.proc.kill)
        watchdog.start()
        self.startup = []
        try:
            for line in self.proc.stdout:
                self.startup.append(line.rstrip("\n"))
                if line.startswith("Serving on http://"):
                    break
        finally:
            watchdog.cancel()
        last = self.startup[-1] if self.startup else ""
        assert last.startswith("Serving on http://127.0.0.1:"), self.startup
        self.port = int(last.rsplit(":", 1)[1].rstrip("/"))

    def request(self, method, path, data=None, headers=None, source=None) -> Reply:
        return http_request(self.port, method, path, data, headers, source)

    def post(self, path, data: bytes, source=None) -> Reply:
        return self.request("POST", path, data,
                            {"Content-Type": "application/x-www-form-urlencoded"}, source)

    def get(self, path) -> Reply:
        return self.request("GET", path)

    def log_text(self) -> str:
        self._log.flush()
        return self.log_path.read_text(encoding="utf-8", errors="replace")

    def stop(self) -> int:
        self.proc.send_signal(signal.SIGTERM)
        try:
            return self.proc.wait(timeout=15)
        finally:
            if self.proc.poll() is None:
                self.proc.kill()
            self.proc.stdout.close()
            self._log.close()


@pytest.fixture(scope="session")
def live_server(tmp_path_factory, program, new_database, database_kind):
    """The server as it is deployed: one Waitress process over SQLite, two Gunicorn worker
    processes over PostgreSQL."""
    workers = 2 if database_kind == "postgresql" else None
    server = LiveServer(tmp_path_factory.mktemp("live"), program[0], new_database("live"), workers)
    yield server
    assert server.stop() == 0, "the server did not stop cleanly on SIGTERM"


@pytest.fixture
def open_folder():
    """A folder every account may read, for stand-in runners: fenced, a runner runs as nobody
    when the tests run as root (pytest's own folders are the test account's alone)."""
    folder = Path(tempfile.mkdtemp(prefix="plimo-test-runner-"))
    folder.chmod(0o755)
    yield folder
    shutil.rmtree(folder, ignore_errors=True)


@pytest.fixture
def app_target(new_database, program):
    target = AppTarget(new_database(), program[0])
    yield target
    target.close()


@pytest.fixture(params=["app", "live"])
def target(request):
    return request.getfixturevalue("app_target" if request.param == "app" else "live_server")
