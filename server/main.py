#!/usr/bin/python3
"""Command line of the competition server: serve (one Waitress process, or Gunicorn's worker
processes, with verifier processes beside them), verify replays (a verifier process), the
operator's acts (add a member, set a password, ban, hide, re-verify, back up, restore, import an
SQLite file) each in a run of its own, and the audit log of those acts.

Started through scripts/server.sh with Debian's Python, whose python3-* packages it needs. Never
prints or logs the scramble key or a password, the database's included.
"""

import argparse
import atexit
import contextlib
import getpass
import logging
import os
import shutil
import signal
import sys
import tempfile
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parent.parent
MISSING_PACKAGES = ("the competition server needs Debian's python3-flask, python3-waitress, "
                    "python3-sqlalchemy, python3-alembic, python3-psycopg2, "
                    "python3-prometheus-client and gunicorn under /usr/bin/python3: run "
                    "scripts/install-deps.sh as root")

# Every process of one server (its Gunicorn workers, the verifiers it starts) counts its metrics
# in files of one folder, which must be named before prometheus_client is first imported. One the
# operator names is emptied when the server starts; else a server makes a fresh one and its own
# process (not a worker forked from it) removes it at the end. The runs that serve nothing (a
# verifier alone, the operator's acts) count in memory.
METRICS_FOLDER = "PROMETHEUS_MULTIPROC_DIR"
OTHER_RUNS = {"--verifier", "--add-member", "--set-password", "--import-sqlite", "--ban", "--unban",
              "--hide-registration", "--show-registration", "--audit", "--reverify", "--backup",
              "--restore", "-h", "--help"}
OWN_METRICS_FOLDER = None
if not os.environ.get(METRICS_FOLDER) and not OTHER_RUNS & {a.split("=")[0] for a in sys.argv}:
    OWN_METRICS_FOLDER = tempfile.mkdtemp(prefix="plimo-metrics-")
    os.environ[METRICS_FOLDER] = OWN_METRICS_FOLDER
    _maker = os.getpid()
    atexit.register(lambda: os.getpid() == _maker and shutil.rmtree(OWN_METRICS_FOLDER, True))

try:
    import waitress
    from plimo_server import ServerConfig, audit, backup, create_app, db, moderation
    from plimo_server.builds import BuildTable
    from plimo_server.client_address import parse_networks
    from plimo_server.fence import FenceError, prepare as prepare_fence
    from plimo_server.login_limits import LoginPolicy
    from plimo_server.registration import MAX_BODY
    from plimo_server.copy_database import import_sqlite
    from plimo_server.reverification import requeue
    from plimo_server.server_verifiers import ServerVerifiers
    from plimo_server.upgrade import open_database
    from plimo_server.workers import WorkerPool
    from plimo_server.form import MAX_PASSWORD, MAX_USER_NAME
    from plimo_server.key_source import KeySourceError, find_key
    from plimo_server.passwords import hash_password
    from plimo_server.runner import Limits, sanitizer_build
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
    o = p.add_argument_group("operator", "acts on the competition of --db, each a run of its own "
                             "that exits; each leaves a line in the audit log")
    o.add_argument("--ban", nargs=2, metavar=("USER", "REASON"),
                   help="ban a member (user name or public name): shown nowhere, nothing of "
                        "theirs counts; nothing is deleted")
    o.add_argument("--unban", metavar="USER", help="lift a member's ban")
    o.add_argument("--hide-registration", nargs=2, metavar=("ID", "REASON"),
                   help="hide one registration: shown and counted nowhere")
    o.add_argument("--show-registration", metavar="ID", type=int,
                   help="show a hidden registration again")
    o.add_argument("--reason", metavar="TEXT",
                   help="the reason written to the audit log with --unban or --show-registration")
    o.add_argument("--audit", action="store_true",
                   help="print the audit log, oldest first, one tab-separated line each")
    o.add_argument("--reverify", action="store_true",
                   help="queue again every verdict not made by the runner's build (--runner)")
    o.add_argument("--backup", metavar="FILE", type=Path,
                   help="write a backup of the running competition to FILE (pg_dump's custom "
                        "format, or an SQLite file)")
    o.add_argument("--restore", metavar="FILE", type=Path,
                   help="restore a backup into the empty database of --db")
    v = p.add_argument_group("verifier", "--verifier runs a verifier process instead of the server: "
                             "it plays the pending replays of --db with the runner and marks "
                             "their scores verified or rejected. The server starts --verifiers of "
                             "its own with these settings")
    v.add_argument("--verifier", action="store_true", help="run a verifier process")
    v.add_argument("--verifiers", metavar="N", type=int, default=1,
                   help="verifier processes the server starts beside itself and stops with "
                        "itself (default 1; 0 for none, as when verifier units run apart)")
    v.add_argument("--runner", metavar="PATH", type=Path,
                   help="the replay runner (default: build/bench/plimo_headless of the repository, "
                        "else build/native/plimo_headless)")
    v.add_argument("--runner-unfenced", action="store_true",
                   help="run the runner without its bubblewrap fence (network, processes and "
                        "files of this machine within its reach); only where the fence cannot "
                        "be set up")
    v.add_argument("--runner-cpu", metavar="SECONDS", type=int, default=Limits.cpu_seconds,
                   help=f"CPU time of one run (default {Limits.cpu_seconds})")
    v.add_argument("--runner-memory", metavar="MIB", type=int,
                   help=f"address space of one run (default {Limits.memory_mib}, or no limit "
                        "for a sanitizer build, which reserves terabytes; 0 sets no limit)")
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
    runs = ("add_member", "set_password", "import_sqlite", "verifier", "ban", "unban",
            "hide_registration", "show_registration", "audit", "reverify", "backup", "restore")
    if sum(getattr(args, run) not in (None, False) for run in runs) > 1:
        p.error(", ".join("--" + run.replace("_", "-") for run in runs) + " are separate runs")
    if args.reason is not None and args.unban is None and args.show_registration is None:
        p.error("--reason goes with --unban or --show-registration")
    if not 0 <= args.verifiers <= 16:
        p.error("--verifiers must be 0 to 16")
    if args.hide_registration:
        try:
            args.hide_registration[0] = int(args.hide_registration[0])
        except ValueError:
            p.error("--hide-registration: ID must be a registration's number")
    if args.login_delay < 0 or args.login_lock < 0:
        p.error("--login-delay and --login-lock must not be negative")
    if args.api_limit < 0:
        p.error("--api-limit must not be negative")
    try:
        args.trusted_proxy = parse_networks(args.trusted_proxy)
    except ValueError as e:
        p.error(f"--trusted-proxy: {e}")
    if not (args.runner_cpu >= 1 and (args.runner_memory is None or args.runner_memory >= 0)
            and args.runner_timeout > 0 and args.retry_after >= 0 and args.poll > 0):
        p.error("--runner-cpu must be at least 1, --runner-timeout and --poll above 0, "
                "--runner-memory and --retry-after not negative")
    return args


@contextlib.contextmanager
def competition(where):
    """The database of --db for one run, brought to the newest schema revision."""
    with contextlib.closing(db.Database(where, pool_size=1)) as database:
        open_database(database)
        yield database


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
    with competition(where) as database:
        if not database.add_member(user, hash_password(password), actor=audit.operator()):
            print(f"server: {user!r} is a member already", file=sys.stderr)
            return 1
        print(f"added member {user!r} to {database.describe()}")
    return 0


def set_password(where, user: str, password: str) -> int:
    if not acceptable_password(password):
        return 1
    with competition(where) as database:
        if not database.set_password(user, hash_password(password), actor=audit.operator()):
            print(f"server: {user!r} is not a member", file=sys.stderr)
            return 1
        print(f"new password for {user!r}; their sessions have ended")
    return 0


def import_file(where, source: Path) -> int:
    with contextlib.closing(db.Database(where, pool_size=1)) as database:
        counts = import_sqlite(source.expanduser().absolute(), database, actor=audit.operator())
        print(f"imported {source} into {database.describe()}: "
              + ", ".join(f"{n} {name}" for name, n in counts.items()))
    return 0


def default_runner() -> Path:
    for config in ("bench", "native"):
        runner = REPO_ROOT / "build" / config / "plimo_headless"
        if runner.exists():
            return runner
    return REPO_ROOT / "build" / "bench" / "plimo_headless"


def runner_of(args) -> Path:
    return (args.runner or default_runner()).expanduser().absolute()


def checked_verifier(args, database):
    """A verifier whose runner answered as it must, in its fence; or None, said why."""
    runner = runner_of(args)
    memory = args.runner_memory
    if memory is None:
        memory = 0 if runner.is_file() and sanitizer_build(runner) else Limits.memory_mib
    limits = Limits(cpu_seconds=args.runner_cpu, memory_mib=memory,
                    wall_seconds=args.runner_timeout)
    fence = None
    if not args.runner_unfenced:
        try:
            fence = prepare_fence(runner)
        except FenceError as e:
            print(f"server: the runner cannot be fenced in: {e}. A verifier runs it only in its "
                  "fence, unless told --runner-unfenced", file=sys.stderr)
            return None
    config = VerifierConfig(runner=runner, limits=limits, retry_after=args.retry_after,
                            poll=args.poll, fence=fence)
    verifier = Verifier(database, config)
    problem = verifier.check_runner()
    if problem:
        hint = (" (a sanitizer build needs --runner-memory 0)"
                if limits.memory_mib and runner.exists() else "")
        if fence is not None and fence.account:
            hint += (" (in its fence it runs as nobody, who must be able to read it, its "
                     "libraries and its resources)")
        print(f"server: the runner {runner} does not verify replays under the limits"
              f"{' in its fence' if fence else ''}: {problem}{hint}", file=sys.stderr)
        return None
    return verifier


def run_verifier(args, where) -> int:
    with competition(where) as database:
        verifier = checked_verifier(args, database)
        if verifier is None:
            return 1
        config, limits = verifier.config, verifier.config.limits
        print(f"database: {database.describe()}")
        print(f"runner: {config.runner}, build {verifier.identity}; limits per run: "
              f"{limits.cpu_seconds} s CPU, "
              + (f"{limits.memory_mib} MiB address space" if limits.memory_mib
                 else "no address-space limit")
              + f", {limits.wall_seconds:g} s wall clock; lease {verifier.lease_seconds:g} s")
        if config.fence:
            print(f"runner's fence: {config.fence.describe()}")
        else:
            print("server: warning: the runner runs unfenced (--runner-unfenced): a fault in it "
                  "could reach this machine's files and network as this account",
                  file=sys.stderr)

        def stop(_signum, _frame):
            verifier.stop_requested = True

        # Before it says it verifies: whoever started it may stop it from then on.
        signal.signal(signal.SIGTERM, stop)
        signal.signal(signal.SIGINT, stop)
        print(f"Verifying as {verifier.name}", flush=True)
        verifier.run()
    return 0


def reverify(args, where) -> int:
    with competition(where) as database:
        verifier = checked_verifier(args, database)
        if verifier is None:
            return 1
        count = requeue(database, verifier.identity, audit.operator())
    print(f"queued {count} verdict{'' if count == 1 else 's'} made by other builds than "
          f"{verifier.identity} for re-verification" if count
          else f"every verdict was made by build {verifier.identity}; nothing queued")
    return 0


def moderate(args, where) -> int:
    actor = audit.operator()
    with competition(where) as database:
        try:
            if args.ban:
                done = moderation.ban(database, args.ban[0], moderation.reason_of(args.ban[1]),
                                      actor)
            elif args.unban:
                done = moderation.unban(database, args.unban, _optional_reason(args), actor)
            elif args.hide_registration:
                registration_id, reason = args.hide_registration
                done = moderation.hide(database, registration_id, moderation.reason_of(reason),
                                       actor)
            else:
                done = moderation.show(database, args.show_registration, _optional_reason(args),
                                       actor)
        except moderation.ModerationError as e:
            print(f"server: {e}", file=sys.stderr)
            return 1
    print(done)
    return 0


def _optional_reason(args):
    return None if args.reason is None else moderation.reason_of(args.reason)


def print_audit(where) -> int:
    with competition(where) as database:
        entries = audit.entries(database)
    print("\t".join(audit.COLUMNS))
    for entry in entries:
        print(audit.line(entry))
    return 0


def back_up(where, target: Path) -> int:
    with competition(where) as database:
        held = backup.backup(database, target)
        audit.note(database, audit.BACKUP, f"the competition, to {target.absolute()}", None, held,
                   None, audit.operator())
        print(f"backed up {database.describe()} to {target} ({held})")
    return 0


def restore(where, source: Path) -> int:
    with contextlib.closing(db.Database(where, pool_size=1)) as database:
        revision = backup.restore(database, source)
        # As the server would at its start; the audit log then has its table, whatever the age.
        open_database(database)
        audit.note(database, audit.RESTORE, f"the competition, from {source.absolute()}", "empty",
                   f"schema revision {revision}", None, audit.operator())
        print(f"restored {source} (schema revision {revision}) into {database.describe()}")
    return 0


def own_verifiers(args):
    """The verifier processes to start beside the server, or None (said why) for none."""
    if not args.verifiers:
        return None
    if args.runner is None and not default_runner().exists():
        print(f"server: warning: no verifier: there is no runner at {default_runner()} yet "
              "(scripts/build.sh builds it; --runner names another); registrations with a "
              "replay stay pending", file=sys.stderr)
        return None
    command = [sys.executable, str(Path(__file__).resolve()), "--verifier",
               "--db", str(args.db or db.default_path()), "--runner", str(runner_of(args)),
               "--runner-cpu", str(args.runner_cpu), "--runner-timeout", str(args.runner_timeout),
               "--retry-after", str(args.retry_after), "--poll", str(args.poll)]
    if args.runner_memory is not None:
        command += ["--runner-memory", str(args.runner_memory)]
    if args.runner_unfenced:
        command.append("--runner-unfenced")
    return ServerVerifiers(command, args.verifiers, args.runner_timeout + 60)


def empty_metrics_folder() -> None:
    """A folder the operator named keeps the counts of a server before: they start afresh."""
    folder = os.environ.get(METRICS_FOLDER)
    if folder and folder != OWN_METRICS_FOLDER:
        for name in os.listdir(folder):
            if name.endswith(".db"):
                os.unlink(os.path.join(folder, name))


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
    empty_metrics_folder()
    verifiers = own_verifiers(args)
    if verifiers is not None:
        problem = verifiers.start()
        if problem:
            print(f"server: {problem}; --verifiers 0 serves without one", file=sys.stderr)
            return 1
    try:
        return serve_requests(args, config)
    finally:
        if verifiers is not None:
            verifiers.stop()


def serve_requests(args, config) -> int:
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
        if args.ban or args.unban or args.hide_registration or args.show_registration is not None:
            return moderate(args, where)
        if args.audit:
            return print_audit(where)
        if args.reverify:
            return reverify(args, where)
        if args.backup:
            return back_up(where, args.backup)
        if args.restore:
            return restore(where, args.restore)
        return serve(args, where)
    except (db.DatabaseError, OSError) as e:
        print(f"server: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
