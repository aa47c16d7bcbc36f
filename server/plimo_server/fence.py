"""The fence around the replay runner, as online judges build one: the runner is C++ reading a
stranger's bytes, so a fault in it must reach nothing but its own verdict. Debian's bubblewrap
starts it in namespaces of its own:

- no network (a network namespace with nothing in it: no server, no database, on any port);
- a new PID namespace (it sees and can signal no other process; it dies whole with its first);
- an unprivileged user: as root the verifier starts the fence as nobody, and inside a user
  namespace of its own the runner is nobody too, without capabilities and unable to make further
  user namespaces; started by another account, the fence runs as that account, mapped to nobody;
- a file system of a few read-only binds on an empty, read-only root: the runner, the program
  that interprets it when it is a script, their shared libraries (as ldd finds them) and its
  resources (the folder PLIMO_RESOURCE_DIR names, else the assets folder beside the runner), a
  /proc of its own namespace and a read-only /dev. No database, no server files, no home, no
  folder it may write to: the replay comes in as its standard input, the verdict goes out on its
  standard output, both opened by the verifier.

The verifier's resource limits (runner.py) hold inside as before. Where the fence cannot be set up
(no bwrap, user namespaces turned off) the verifier refuses to start unless the operator says
--runner-unfenced.
"""

import os
import pwd
import shutil
import subprocess
from dataclasses import dataclass
from pathlib import Path

NOBODY = "nobody"
SANDBOX_ID = "65534"  # the uid and gid the runner has inside its user namespace
RESOURCE_VARIABLE = "PLIMO_RESOURCE_DIR"
# ldd's own programs, not the runner's environment.
_TOOL_ENVIRONMENT = {"PATH": "/usr/bin:/bin", "LC_ALL": "C"}


class FenceError(RuntimeError):
    pass


@dataclass(frozen=True)
class Fence:
    bwrap: str
    binds: tuple          # paths bound read-only at their own place
    account: tuple = None  # (uid, gid) the fence runs as, when the verifier is root

    def command(self, runner_command: list) -> list:
        """bwrap's command line that runs runner_command inside the fence."""
        args = [self.bwrap, "--unshare-all", "--unshare-user", "--disable-userns",
                "--uid", SANDBOX_ID, "--gid", SANDBOX_ID, "--die-with-parent",
                "--proc", "/proc", "--dev", "/dev"]
        for path in self.binds:
            args += ["--ro-bind", path, path]
        args += ["--remount-ro", "/dev", "--remount-ro", "/", "--chdir", "/", "--"]
        return args + [str(part) for part in runner_command]

    def describe(self) -> str:
        who = "nobody" if self.account else "this account, mapped to nobody"
        return (f"fenced by {self.bwrap}: no network, own PID namespace, runs as {who}, sees "
                f"{len(self.binds)} read-only paths")


def prepare(runner: Path) -> Fence:
    """The fence for this runner; FenceError when it cannot be built here."""
    bwrap = shutil.which("bwrap")
    if bwrap is None:
        raise FenceError("bubblewrap (bwrap) is not installed (Debian's bubblewrap, "
                         "scripts/install-deps.sh)")
    if not runner.is_file():
        raise FenceError(f"{runner} is not a file")
    binds = [str(runner)]
    program = runner
    interpreter = _interpreter(runner)
    if interpreter is not None:
        binds.append(interpreter)
        program = Path(interpreter)
    binds += _libraries(program)
    resources = os.environ.get(RESOURCE_VARIABLE) or str(runner.parent / "assets")
    if Path(resources).is_dir():
        binds.append(resources)
    account = None
    if os.geteuid() == 0:
        try:
            nobody = pwd.getpwnam(NOBODY)
        except KeyError:
            raise FenceError(f"there is no {NOBODY} account to run the runner as") from None
        account = (nobody.pw_uid, nobody.pw_gid)
    return Fence(bwrap, tuple(dict.fromkeys(binds)), account)


def _interpreter(program: Path):
    """The program named on a script's "#!" line, or None for a compiled program."""
    with open(program, "rb") as f:
        first = f.readline(256)
    if not first.startswith(b"#!"):
        return None
    words = first[2:].decode("utf-8", "replace").split()
    if not words:
        raise FenceError(f"{program} names no interpreter")
    return words[0]


def _libraries(program: Path) -> list:
    """The shared libraries the program loads, its loader among them, as ldd finds them."""
    try:
        r = subprocess.run(["ldd", str(program)], capture_output=True, text=True, timeout=60,
                           env=_TOOL_ENVIRONMENT)
    except (OSError, subprocess.TimeoutExpired) as e:
        raise FenceError(f"ldd {program}: {e}") from None
    if "not a dynamic executable" in r.stdout + r.stderr or "statically linked" in r.stdout:
        return []
    if r.returncode != 0:
        raise FenceError(f"ldd {program}: {r.stderr.strip()[:200]}")
    found = []
    for line in r.stdout.splitlines():
        line = line.strip()
        if "=>" in line:
            name, _, target = line.partition("=>")
            target = target.strip().split(" (")[0].strip()
            if target == "not found":
                raise FenceError(f"{program} needs {name.strip()}, which is not installed")
        else:
            target = line.split(" (")[0]
        if target.startswith("/"):
            found.append(target)
    return found
