#!/usr/bin/python3
"""Command line of the competition server: serve (one Waitress process, or Gunicorn's worker
processes), verify replays (a verifier process), add a member or set a member's password and
exit, or import an SQLite file into another database and exit.

Started through scripts/server.sh with Debian's Python, whose python3-* packages it needs. Never
prints or logs the scramble key or a password, the database's included.
"""

import argparse
import contextlib
import getpass
import logging
import signal
import sys
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parent.parent
MISSING_PACKAGES = ("the competition server needs Debian's python3-flask, python3-waitress, "
                    "python3-sqlalchemy, python3-alembic, python3-psycopg2 and gunicorn under "
                    "/usr/bin/python3: run scripts/install-deps.sh as root")

try:
    import waitress
    from plimo_server import ServerConfig, create_app, db
    from plimo_server.builds import BuildTable
    from plimo_server.client_address import parse_networks
    from plimo_server.login_limits import LoginPolicy
    from plimo_server.registration import MAX_BODY
    from plimo_server.copy_database import import_sqlite
    from plimo_server.upgrade import open_database
    from plimo_server.workers import WorkerPool
    from plimo_server.form import MAX_PASSWORD, MAX_USER_NAME
    from plimo_server.key_source import KeySourceError, find_key
    from plimo_server.passwords import hash_password
    from plimo_server.runner import Limits
    from plimo_server.verifier import Verifier, VerifierConfig
    from plimo_server.texts import has_control_characters
except ImportError as e:
    print(f"server: {MISSING_PACKAGES} ({e})", file=sys.stderr)
    sys.exit(1)


WAITRESS_MAX_BODY = 1024 * 1024
assert WAITRESS_MAX_BODY > MAX_BODY


def parse_args(argv):
    p = argparse.ArgumentParser(prog="server.sh", description="The Plimo Adventures competition server.")
    p.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    p.add_argument("--port", type=int, default=8080, help="TCP port (default 8080; 0 picks a free one)")
    p.add_argument("--db", metavar="FILE_OR_ADDRESS", default=None,
                   help="SQLite database file, created when missing (default "
                        f"{db.default_path()}), or a PostgreSQL database as "
                        "postgresql://USER@HOST/NAME (password from ~/.pgpass or PGPASSWORD)")
    p.add_argument("--key", metavar="HEX16",
                   help="scramble key as 16 hex digits (default: the build settings; the environment "
                        "variable PLIMO_SCRAMBLE_KEY keeps it out of the process list)")
    p.add_argument("--cmake-cache", metavar="PATH",
                   help="read the key from this CMakeCache.txt or build folder")
    p.add_argument("--builds", metavar="FILE_OR_DIR", action="append", type=Path,
                   help="accepted-build record, or a folder of */accepted_build.json (repeatable; "
                        "default: build/ of the repository)")
    p.add_argument("--version", type=int, default=1, help="version number sent in every answer (default 1)")
    p.add_argument("--web", metavar="DIR", type=Path, default=REPO_ROOT / "build" / "web",
                   help="the browser program's build folder, served at /play/ once it holds the "
                        "page (default: build/web of the repository)")
    p.add_argument("--downloads", metavar="DIR", type=Path, default=REPO_ROOT / "build" / "dist",
                   help="the released files, listed with their checksums at /download/ (default: "
                        "build/dist of the repository, which scripts/release.sh fills)")
    p.add_argument("--threads", type=int, default=8,
                   help="request threads (per worker process with --workers; default 8)")
    p.add_argument("--workers", type=int, metavar="N",
                   help="serve through Gunicorn with N worker processes (default: one Waitress "
                        "process)")
    p.add_argument("--trusted-proxy", metavar="ADDRESS", action="append", default=[],
                   help="a reverse proxy (address or network) whose X-Forwarded-For names the "
                        "client (repeatable; default none: the peer's address counts)")
    p.add_argument("--login-delay", metavar="SECONDS", type=float,
                   default=LoginPolicy.first_delay,
                   help="the first wait after repeated failed logins, doubled with each further "
                        f"one (default {LoginPolicy.first_delay:g}; 0 turns the login limits off)")
    p.add_argument("--login-lock", metavar="SECONDS", type=float,
                   default=LoginPolicy.lock_seconds,
                   help=f"how long a name or address stays locked after too many failed logins "
                        f"(default {LoginPolicy.lock_seconds:g})")
    p.add_argument("--api-limit", metavar="PER_MINUTE", type=float, default=120,
                   help="read API requests (/api/v1/) a client address may make a minute, in "
                        "bursts of up to half as many, counted by each worker process (default "
                        "120; 0 turns the limit off)")
    p.add_argument("--add-member", nargs=2, metavar=("USER", "PASSWORD"),
                   help='add a member and exit; give PASSWORD as "-" and type it, or pipe it in '
                        '(one written here shows in the process list)')
    p.add_argument("--set-password", nargs=2, metavar=("USER", "PASSWORD"),
                   help='give a member a new password (ending their sessions) and exit; PASSWORD '
                        'as with --add-member')
    p.add_argument("--import-sqlite", metavar="FILE", type=Path,
                   help="copy the competition of this SQLite file (left unchanged) into the "
                        "empty database of --db and exit")
    v = p.add_argument_group("verifier", "--verifier runs a verifier process instead of the server: "
                             "it plays the pending replays of --db with the runner and marks "
                             "their scores verified or rejected")
    v.add_argument("--verifier", action="store_true", help="run a verifier process")
    v.add_argument("--runner", metavar="PATH", type=Path,
                   help="the replay runner (default: build/bench/plimo_headless of the repository, "
                        "else build/native/plimo_headless)")
    v.add_argument("--runner-cpu", metavar="SECONDS", type=int, default=Limits.cpu_seconds,
                   help=f"CPU time of one run (default {Limits.cpu_seconds})")
    v.add_argument("--runner-memory", metavar="MIB", type=int, default=Limits.memory_mib,
                   help=f"address space of one run (default {Limits.memory_mib}; 0 sets no "
                        "limit, which a sanitizer build needs)")
    v.add_argument("--runner-timeout", metavar="SECONDS", type=float, default=Limits.wall_seconds,
                   help=f"wall-clock time of one run before it is killed (default "
                        f"{Limits.wall_seconds:g})")
    v.add_argument("--retry-after", metavar="SECONDS", type=float, default=60,
                   help="wait before a run without a verdict is tried again (default 60)")
    v.add_argument("--poll", metavar="SECONDS", type=float, default=2,
                   help="wait between looks at an empty queue (default 2)")
    args = p.parse_args(argv)
    if not 0 <= args.port <= 65535:
        p.error("--port must be 0 to 65535")
    if args.threads < 1:
        p.error("--threads must be at least 1")
    if args.workers is not None and not 1 <= args.workers <= 64:
        p.error("--workers must be 1 to 64")
    if sum(map(bool, (args.add_member, args.set_password, args.import_sqlite, args.verifier))) > 1:
        p.error("--add-member, --set-password, --import-sqlite and --verifier are separate runs")
    if args.login_delay < 0 or args.login_lock < 0:
        p.error("--login-delay and --login-lock must not be negative")
    if args.api_limit < 0:
        p.error("--api-limit must not be negative")
    try:
        args.trusted_proxy = parse_networks(args.trusted_proxy)
    except ValueError as e:
        p.error(f"--trusted-proxy: {e}")
    if args.verifier and not (args.runner_cpu >= 1 and args.runner_memory >= 0
                              and args.runner_timeout > 0 and args.retry_after >= 0
                              and args.poll > 0):
        p.error("--runner-cpu must be at least 1, --runner-timeout and --poll above 0, "
                "--runner-memory and --retry-after not negative")
    return args


def read_password(given: str) -> str:
    if given != "-":
        print('server: warning: a password on the command line shows in the process list and '
              'stays in the shell\'s history; give "-" and type it, or pipe it in',
              file=sys.stderr)
        return given
    if sys.stdin.isatty():
        return getpass.getpass("Password: ")
    return sys.stdin.readline().rstrip("\r\n")


def acceptable_password(password: str) -> bool:
    # The game sends at most 16 characters of password; a longer one could never log in.
    if not 0 < len(password) <= MAX_PASSWORD or has_control_characters(password):
        print(f"server: the password must be 1 to {MAX_PASSWORD} characters (the game sends no more), "
              "without control characters", file=sys.stderr)
        return False
    return True


def add_member(where, user: str, password: str) -> int:
    # The game sends at most 64 characters of name; a longer one could never log in.
    if not 0 < len(user) <= MAX_USER_NAME or has_control_characters(user) or user != user.strip():
        print(f"server: the user name must be 1 to {MAX_USER_NAME} characters, without control "
              "characters or surrounding blanks", file=sys.stderr)
        return 1
    if not acceptable_password(password):
        return 1
    with contextlib.closing(db.Database(where, pool_size=1)) as database:
        open_database(database)
        if not database.add_member(user, hash_password(password)):
            print(f"server: {user!r} is a member already", file=sys.stderr)
            return 1
        print(f"added member {user!r} to {database.describe()}")
    return 0


def set_password(where, user: str, password: str) -> int:
    if not acceptable_password(password):
        return 1
    with contextlib.closing(db.Database(where, pool_size=1)) as database:
        open_database(database)
        if not database.set_password(user, hash_password(password)):
            print(f"server: {user!r} is not a member", file=sys.stderr)
            return 1
        print(f"new password for {user!r}; their sessions have ended")
    return 0


def import_file(where, source: Path) -> int:
    with contextlib.closing(db.Database(where, pool_size=1)) as database:
        counts = import_sqlite(source.expanduser().absolute(), database)
        print(f"imported {source} into {database.describe()}: "
              + ", ".join(f"{n} {name}" for name, n in counts.items()))
    return 0


def default_runner() -> Path:
    for config in ("bench", "native"):
        runner = REPO_ROOT / "build" / config / "plimo_headless"
        if runner.exists():
            return runner
    return REPO_ROOT / "build" / "bench" / "plimo_headless"


def run_verifier(args, where) -> int:
    runner = (args.runner or default_runner()).expanduser().absolute()
    limits = Limits(cpu_seconds=args.runner_cpu, memory_mib=args.runner_memory,
                    wall_seconds=args.runner_timeout)
    config = VerifierConfig(runner=runner, limits=limits, retry_after=args.retry_after,
                            poll=args.poll)
    with contextlib.closing(db.Database(where, pool_size=1)) as database:
        open_database(database)
        verifier = Verifier(database, config)
        problem = verifier.check_runner()
        if problem:
            hint = (" (a sanitizer build needs --runner-memory 0)"
                     if limits.memory_mib and runner.exists() else "")
            print(f"server: the runner {runner} does not verify replays under the limits: "
                  f"{problem}{hint}", file=sys.stderr)
            return 1
        print(f"database: {database.describe()}")
        print(f"runner: {runner}; limits per run: {limits.cpu_seconds} s CPU, "
              + (f"{limits.memory_mib} MiB address space" if limits.memory_mib
                 else "no address-space limit")
              + f", {limits.wall_seconds:g} s wall clock; lease {verifier.lease_seconds:g} s")
        print(f"Verifying as {verifier.name}", flush=True)

        def stop(_signum, _frame):
            verifier.stop_requested = True

        signal.signal(signal.SIGTERM, stop)
        signal.signal(signal.SIGINT, stop)
        verifier.run()
    return 0


def serve(args, where) -> int:
    try:
        key, key_source, warnings = find_key(REPO_ROOT, args.key, args.cmake_cache)
    except KeySourceError as e:
        print(f"server: {e}", file=sys.stderr)
        return 1
    for w in warnings:
        print(f"server: warning: {w}", file=sys.stderr)
    build_sources = args.builds or [REPO_ROOT / "build"]
    with contextlib.closing(db.Database(where, pool_size=1)) as database:
        created = open_database(database)
        shown_db = database.describe()
    config = ServerConfig(db=where, key=key, build_sources=build_sources, version=args.version,
                          pool_size=args.threads, trusted_proxies=args.trusted_proxy,
                          login_policy=LoginPolicy(first_delay=args.login_delay,
                                                   lock_seconds=args.login_lock),
                          web_dir=args.web, downloads_dir=args.downloads,
                          api_per_minute=args.api_limit,
                          api_burst=max(1, int(args.api_limit // 2)))
    accepted = BuildTable(build_sources).builds()

    print(f"database: {shown_db}{' (created)' if created else ''}")
    print(f"scramble key: from {key_source}")
    if accepted:
        print("accepted builds: " + ", ".join(f"{b.name} ({b.size} bytes)" for b in accepted))
    else:
        print("accepted builds: none yet under " + ", ".join(map(str, build_sources))
              + " (registrations are stored flagged as an unknown build)")
    policy = config.login_policy
    if policy.enabled:
        print(f"login limits: waits from {policy.first_delay:g} s after {policy.per_name.free} "
              f"failed logins of a name ({policy.per_address.free} of an address), a "
              f"{policy.lock_seconds:g} s lock after {policy.per_name.lock_after} "
              f"({policy.per_address.lock_after})")
    else:
        print("login limits: off")
    print(f"read API: {args.api_limit:g} requests a minute per address" if args.api_limit
          else "read API: no limit per address")
    if args.trusted_proxy:
        print("client addresses: from X-Forwarded-For of " + ", ".join(map(str, args.trusted_proxy)))
    if (args.web / "index.html").is_file():
        print(f"browser page: /play/ from {args.web}")
    if args.host not in ("127.0.0.1", "localhost", "::1"):
        print("server: warning: plain HTTP; the member page receives passwords from the game "
              "unencrypted, so serve other machines only on a trusted network", file=sys.stderr)
    if args.workers:
        return serve_workers(args, config)

    app = create_app(config)
    # Bodies over 1 MiB are refused before they are read (each route's own limit is lower); a
    # connection idle for 10 s is closed, looked for every 2 s. Slow clients are the reverse
    # proxy's to hold off: Waitress alone cannot tell a trickle from a client.
    server = waitress.create_server(app, host=args.host, port=args.port, threads=args.threads,
                                    connection_limit=256, max_request_body_size=WAITRESS_MAX_BODY,
                                    channel_timeout=10, cleanup_interval=2, ident="plimo")
    announce((server.effective_host, server.effective_port))

    def stop(_signum, _frame):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    try:
        server.run()
    except KeyboardInterrupt:
        pass
    finally:
        server.close()
    return 0


def announce(address) -> None:
    host, port = address[0], address[1]
    shown = f"[{host}]" if ":" in str(host) else host
    print(f"Serving on http://{shown}:{port}/", flush=True)


def serve_workers(args, config) -> int:
    print(f"workers: {args.workers} Gunicorn process{'es' if args.workers > 1 else ''} of "
          f"{args.threads} threads", flush=True)
    WorkerPool(config, args.host, args.port, args.workers, args.threads, announce).run()
    return 0


def main(argv) -> int:
    args = parse_args(argv)
    logging.basicConfig(level=logging.INFO, stream=sys.stderr,
                        format="%(asctime)s [%(process)d] %(name)s %(levelname)s %(message)s")
    try:
        where = db.resolve(args.db or db.default_path())
        if not isinstance(where, Path) and db.has_password(where):
            print("server: warning: the password in --db shows in the process list; put it in "
                  "~/.pgpass or PGPASSWORD instead", file=sys.stderr)
        if args.add_member:
            user, password = args.add_member
            return add_member(where, user, read_password(password))
        if args.set_password:
            user, password = args.set_password
            return set_password(where, user, read_password(password))
        if args.import_sqlite:
            return import_file(where, args.import_sqlite)
        if args.verifier:
            return run_verifier(args, where)
        return serve(args, where)
    except (db.DatabaseError, OSError) as e:
        print(f"server: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
