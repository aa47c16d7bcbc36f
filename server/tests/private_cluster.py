"""A PostgreSQL cluster of our own for the tests and the benchmark: initdb into a fresh folder
under /tmp, a Unix socket in that folder and no TCP port, stopped and removed at the end. The
system's clusters are never touched.

PostgreSQL refuses to run as root, so under root the cluster runs as the unprivileged account
the postgresql package makes (or nobody), and the folder is handed to it.
"""

import os
import pwd
import shutil
import subprocess
import tempfile
from pathlib import Path

PG_BIN = Path("/usr/lib/postgresql/15/bin")
SUPERUSER = "plimo"


def available() -> bool:
    return (PG_BIN / "initdb").exists()


def _account():
    if os.geteuid() != 0:
        return None
    for name in ("postgres", "nobody"):
        try:
            return pwd.getpwnam(name)
        except KeyError:
            continue
    raise RuntimeError("no unprivileged account to run PostgreSQL as")


class PrivateCluster:
    def __init__(self, durable: bool = False):
        """durable=False turns fsync off: fine for tests, whose data dies with the folder."""
        if not available():
            raise RuntimeError(f"PostgreSQL 15 is missing ({PG_BIN}): run scripts/install-deps.sh")
        self.account = _account()
        # Short, under /tmp: the socket's path must fit in 107 bytes.
        self.folder = Path(tempfile.mkdtemp(prefix="plimo-pg-"))
        self.data = self.folder / "data"
        self.log = self.folder / "postgres.log"
        self.durable = durable
        if self.account is not None:
            os.chown(self.folder, self.account.pw_uid, self.account.pw_gid)
        self._run("initdb", "-D", str(self.data), "-U", SUPERUSER, "--auth=trust", "-E", "UTF8",
                  "--locale=C.UTF-8", "--no-sync")
        self.running = False
        self._admin = None

    def _run(self, tool, *args, timeout=120):
        kw = {}
        if self.account is not None:
            kw = dict(user=self.account.pw_uid, group=self.account.pw_gid, extra_groups=[])
        r = subprocess.run([str(PG_BIN / tool), *args], capture_output=True, text=True,
                           timeout=timeout, cwd=self.folder, **kw)
        if r.returncode != 0:
            raise RuntimeError(f"{tool} failed ({r.returncode}): {r.stderr.strip()[-2000:]}")
        return r

    def start(self):
        options = f"-k {self.folder} -c listen_addresses='' -c max_connections=200"
        if not self.durable:
            options += " -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
        self._run("pg_ctl", "-D", str(self.data), "-l", str(self.log), "-o", options, "-w",
                  "-t", "60", "start")
        self.running = True

    def stop(self, mode="fast"):
        if self._admin is not None:
            self._admin.close()
            self._admin = None
        if self.running:
            self._run("pg_ctl", "-D", str(self.data), "-m", mode, "-w", "-t", "60", "stop")
            self.running = False

    def remove(self):
        try:
            # No shutdown checkpoint: the data goes with the folder anyway.
            self.stop("immediate")
        finally:
            shutil.rmtree(self.folder, ignore_errors=True)

    def address(self, dbname="postgres") -> str:
        return f"postgresql://{SUPERUSER}@/{dbname}?host={self.folder}"

    def psql(self, sql: str, dbname="postgres") -> str:
        r = subprocess.run([str(PG_BIN / "psql"), "-X", "-q", "-At", "-v", "ON_ERROR_STOP=1",
                            "-h", str(self.folder), "-U", SUPERUSER, "-d", dbname, "-c", sql],
                           capture_output=True, text=True, timeout=60)
        if r.returncode != 0:
            raise RuntimeError(f"psql: {r.stderr.strip()}")
        return r.stdout

    def create_database(self, name: str) -> str:
        """A new empty database; returns its address."""
        self.psql(f'CREATE DATABASE "{name}"')
        return self.address(name)

    def create_schema(self, name: str) -> str:
        """A new empty schema, and the address of a database whose tables live in it: far
        cheaper than a database of its own (each copies its template's few megabytes)."""
        if self._admin is None:
            import psycopg2  # Debian's python3-psycopg2, as the server uses
            self._admin = psycopg2.connect(host=str(self.folder), user=SUPERUSER, dbname="postgres")
            self._admin.autocommit = True
        with self._admin.cursor() as cur:
            cur.execute(f'CREATE SCHEMA "{name}"')
        return f"{self.address()}&options=-csearch_path%3D{name}"

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *_exc):
        self.remove()
