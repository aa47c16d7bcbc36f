"""What the server and its verifiers count for the operator, in Prometheus's terms (the page that
shows them is metrics_page.py). Names carry their base unit and counters end in _total; no label
names a member or an address, so the number of series stays small whatever the competition's size.

Every process counts its own events: the request threads of a worker, the verifier as it writes
verdicts. Under server.sh all of them (Gunicorn's workers and the verifiers it starts) keep their
counts in files of one folder, PROMETHEUS_MULTIPROC_DIR (prometheus_client's multiprocess mode),
which /metrics adds up; the folder must be named before prometheus_client is first imported,
which server/main.py does. Without it (the tests' application) each process keeps its counts in
memory.
"""

import os

from prometheus_client import Counter, Histogram, multiprocess

MULTIPROCESS_FOLDER = "PROMETHEUS_MULTIPROC_DIR"

# Registered nowhere by themselves: /metrics gathers them (or their files) into a registry of
# its own for each answer.
REGISTRATIONS = Counter(
    "plimo_registrations", "Score registrations answered, by outcome: stored, banned (stored "
    "hidden), repeated, not_a_member, wrong_password, malformed, too_many_logins, unavailable, "
    "failed", ["outcome"], registry=None)
FAILED_LOGINS = Counter(
    "plimo_failed_logins", "Logins refused for a wrong password or an unknown name, by the "
    "registration and the member page", registry=None)
VERDICTS = Counter(
    "plimo_verdicts", "Verdicts written by this server's verifiers, by result: verified or the "
    "reason of the rejection", ["result"], registry=None)
VERIFICATION_SECONDS = Histogram(
    "plimo_verification_seconds", "Wall-clock time of one run of the replay runner",
    buckets=(0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10, 30, 60, 180), registry=None)
REQUEST_SECONDS = Histogram(
    "plimo_http_request_duration_seconds", "Time the application took for a request, by route "
    "(the rule it matched) and method; \"none\" for both when it matched none",
    ["route", "method"], registry=None)

ALL = (REGISTRATIONS, FAILED_LOGINS, VERDICTS, VERIFICATION_SECONDS, REQUEST_SECONDS)


def multiprocess_folder():
    return os.environ.get(MULTIPROCESS_FOLDER) or os.environ.get(MULTIPROCESS_FOLDER.lower())


def process_ended(pid: int) -> None:
    """A worker process is gone (Gunicorn's child_exit): its files stop counting as live."""
    if multiprocess_folder():
        multiprocess.mark_process_dead(pid)
