#!/usr/bin/python3
"""Command line of the competition server: serve, or add a member and exit.

Started through scripts/server.sh with Debian's Python, whose python3-flask and python3-waitress
it needs. Never prints or logs the scramble key or a password.
"""

import argparse
import contextlib
import getpass
import logging
import signal
import sys
from pathlib import Path

REPO_ROOT = Path(__file__).resolve().parent.parent
MISSING_PACKAGES = ("the competition server needs Debian's python3-flask and python3-waitress "
                    "under /usr/bin/python3: run scripts/install-deps.sh as root")

try:
    import waitress
    from plimo_server import ServerConfig, create_app, db
    from plimo_server.builds import BuildTable
    from plimo_server.form import MAX_PASSWORD, MAX_USER_NAME
    from plimo_server.key_source import KeySourceError, find_key
    from plimo_server.passwords import hash_password
    from plimo_server.texts import has_control_characters
except ImportError as e:
    print(f"server: {MISSING_PACKAGES} ({e})", file=sys.stderr)
    sys.exit(1)


def parse_args(argv):
    p = argparse.ArgumentParser(prog="server.sh", description="The Plimo Adventures competition server.")
    p.add_argument("--host", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    p.add_argument("--port", type=int, default=8080, help="TCP port (default 8080; 0 picks a free one)")
    p.add_argument("--db", type=Path, default=None,
                   help=f"SQLite database file, created when missing (default {db.default_path()})")
    p.add_argument("--key", metavar="HEX16",
                   help="scramble key as 16 hex digits (default: the build settings; the environment "
                        "variable PLIMO_SCRAMBLE_KEY keeps it out of the process list)")
    p.add_argument("--cmake-cache", metavar="PATH",
                   help="read the key from this CMakeCache.txt or build folder")
    p.add_argument("--builds", metavar="FILE_OR_DIR", action="append", type=Path,
                   help="accepted-build record, or a folder of */accepted_build.json (repeatable; "
                        "default: build/ of the repository)")
    p.add_argument("--version", type=int, default=1, help="version number sent in every answer (default 1)")
    p.add_argument("--threads", type=int, default=8, help="worker threads (default 8)")
    p.add_argument("--add-member", nargs=2, metavar=("USER", "PASSWORD"),
                   help='add a member and exit; PASSWORD "-" reads it from the terminal or standard input')
    args = p.parse_args(argv)
    if not 0 <= args.port <= 65535:
        p.error("--port must be 0 to 65535")
    if args.threads < 1:
        p.error("--threads must be at least 1")
    return args


def read_password(given: str) -> str:
    if given != "-":
        return given
    if sys.stdin.isatty():
        return getpass.getpass("Password: ")
    return sys.stdin.readline().rstrip("\r\n")


def add_member(db_path: Path, user: str, password: str) -> int:
    # The game sends at most 64 characters of name and 16 of password; a longer one could never log in.
    if not 0 < len(user) <= MAX_USER_NAME or has_control_characters(user) or user != user.strip():
        print(f"server: the user name must be 1 to {MAX_USER_NAME} characters, without control "
              "characters or surrounding blanks", file=sys.stderr)
        return 1
    if not 0 < len(password) <= MAX_PASSWORD or has_control_characters(password):
        print(f"server: the password must be 1 to {MAX_PASSWORD} characters (the game sends no more), "
              "without control characters", file=sys.stderr)
        return 1
    db.open_database(db_path)
    with contextlib.closing(db.connect(db_path)) as conn:
        if not db.add_member(conn, user, hash_password(password)):
            print(f"server: {user!r} is a member already", file=sys.stderr)
            return 1
    print(f"added member {user!r} to {db_path}")
    return 0


def serve(args, db_path: Path) -> int:
    try:
        key, key_source, warnings = find_key(REPO_ROOT, args.key, args.cmake_cache)
    except KeySourceError as e:
        print(f"server: {e}", file=sys.stderr)
        return 1
    for w in warnings:
        print(f"server: warning: {w}", file=sys.stderr)
    build_sources = args.builds or [REPO_ROOT / "build"]
    created = not db_path.exists()
    app = create_app(ServerConfig(db_path=db_path, key=key, build_sources=build_sources,
                                  version=args.version))
    accepted = BuildTable(build_sources).builds()

    print(f"database: {db_path}{' (created)' if created else ''}")
    print(f"scramble key: from {key_source}")
    if accepted:
        print("accepted builds: " + ", ".join(f"{b.name} ({b.size} bytes)" for b in accepted))
    else:
        print("accepted builds: none yet under " + ", ".join(map(str, build_sources))
              + " (registrations are stored flagged as an unknown build)")

    server = waitress.create_server(app, host=args.host, port=args.port, threads=args.threads,
                                    connection_limit=256, max_request_body_size=4 * 1024 * 1024,
                                    ident="plimo")
    if args.host not in ("127.0.0.1", "localhost", "::1"):
        print("server: warning: plain HTTP; the member page receives passwords from the game "
              "unencrypted, so serve other machines only on a trusted network", file=sys.stderr)
    host = server.effective_host
    shown = f"[{host}]" if ":" in str(host) else host
    print(f"Serving on http://{shown}:{server.effective_port}/", flush=True)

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


def main(argv) -> int:
    args = parse_args(argv)
    logging.basicConfig(level=logging.INFO, stream=sys.stderr,
                        format="%(asctime)s %(name)s %(levelname)s %(message)s")
    db_path = (args.db or db.default_path()).expanduser().absolute()
    try:
        if args.add_member:
            user, password = args.add_member
            return add_member(db_path, user, read_password(password))
        return serve(args, db_path)
    except (db.DatabaseError, OSError) as e:
        print(f"server: {e}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
