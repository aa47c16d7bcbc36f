"""/metrics as the operator's Prometheus reads it, over both databases: the real server with two
Gunicorn workers and the verifier it starts itself, its answer parsed by prometheus_client's own
parser, its counters moving with registrations, verdicts and failed logins wherever a worker
served them; no label names a member. Answered to this machine alone: not through the checked-in
nginx site, not to another address, not for a request a proxy forwarded."""

import re
from concurrent.futures import ThreadPoolExecutor

import pytest
from prometheus_client.parser import text_string_to_metric_families

from conftest import TEST_KEY, LiveServer, add_member, http_request, query, unique_name
from game_client import game_body
from private_nginx import PrivateNginx
from replay_tools import wait_until, write_stand_in

# Verifies any replay.
RUNNER = r"""#!/bin/bash
claimed=$4
read -r -n 5 word
if [ -z "$word" ]; then
  printf '{"verified": false, "reason": "unreadable replay", "score": null, "claimed": %s, "frames": null, "digest": null}\n' "$claimed"
  exit 1
fi
printf '{"verified": true, "reason": "verified", "score": %s, "claimed": %s, "frames": 1, "digest": "0"}\n' "$claimed" "$claimed"
"""


@pytest.fixture(scope="module")
def metered(tmp_path_factory, program, new_database):
    """The server with two workers and one verifier of its own (its runner a stand-in, unfenced:
    the fence is test_fence.py's)."""
    folder = tmp_path_factory.mktemp("metered")
    runner = write_stand_in(folder, RUNNER)
    server = LiveServer(folder, program[0], new_database("metered"), workers=2, verifiers=1,
                        extra=["--runner", str(runner), "--runner-unfenced", "--poll", "0.1"])
    yield server
    assert server.stop() == 0


def samples(server) -> dict:
    reply = server.get("/metrics")
    assert reply.status == 200 and reply.headers["Content-Type"].startswith("text/plain")
    found = {}
    for family in text_string_to_metric_families(reply.text):
        for s in family.samples:
            found[(s.name, tuple(sorted(s.labels.items())))] = s.value
    return found


def value(found, name, **labels) -> float:
    return sum(v for (n, ls), v in found.items()
               if n == name and all(dict(ls).get(k) == w for k, w in labels.items()))


def test_counters_move_across_both_workers_and_the_verifier(metered, program):
    # The last is guessed at: its attempts, counted in advance, must not hold up the others'.
    members = [unique_name("metered") for _ in range(5)]
    for user in members:
        add_member(metered.db, user, "pw")
    before = samples(metered)
    bodies = ([game_body(TEST_KEY, members[i % 4], "pw", 100 + i, program[1], replay=b"GAME!" * 8)
               for i in range(12)]
              + [game_body(TEST_KEY, members[1], "pw", 1, program[1], total_play_time=i)
                 for i in range(3)])
    wrong = [game_body(TEST_KEY, members[4], "not-pw", 5, program[1], total_play_time=9 + i)
             for i in range(3)]
    stranger = game_body(TEST_KEY, "nobody@example.com", "pw", 5, program[1])
    with ThreadPoolExecutor(max_workers=8) as pool:
        replies = list(pool.map(lambda b: metered.post("/r0005.asp", b),
                                bodies + wrong + [stranger]))
    assert [r.text[:1] for r in replies] == ["0"] * 15 + ["3"] * 3 + ["2"]
    wait_until(lambda: query(metered.db, "SELECT count(*) FROM registrations WHERE "
                                         "verification = 'pending'") == [(0,)], 60, "the verdicts")
    after = samples(metered)

    def moved(name, **labels):
        return value(after, name, **labels) - value(before, name, **labels)

    assert moved("plimo_registrations_total", outcome="stored") == 15
    assert moved("plimo_registrations_total", outcome="wrong_password") == 3
    assert moved("plimo_registrations_total", outcome="not_a_member") == 1
    assert moved("plimo_failed_logins_total") == 4
    assert moved("plimo_verdicts_total", result="verified") == 12
    assert moved("plimo_verification_seconds_count") >= 12
    assert moved("plimo_http_request_duration_seconds_count", route="/r0005.asp",
                 method="POST") == 19
    assert value(after, "plimo_verification_queue_replays") == 0
    assert value(after, "plimo_database_up") == 1
    # Both workers served the registrations, and /metrics added up what each counted.
    served = set(re.findall(r"\[(\d+)\] plimo_server\.access INFO \S+ \"POST /r0005\.asp",
                            metered.log_text()))
    assert len(served) == 2, served
    # Units in the names, counters in _total, and nothing per member.
    names = {name for name, _ in after}
    assert {"plimo_verification_queue_oldest_age_seconds",
            "plimo_http_request_duration_seconds_bucket"} <= names
    assert not [labels for _, labels in after for _, v in labels if "metered" in v]


def test_answered_to_this_machine_alone(metered, app_target, tmp_path):
    nginx = PrivateNginx(tmp_path, metered.port)
    try:
        for path in ("/metrics", "//metrics", "/%6Detrics", "/metrics/", "/metrics?x=1"):
            reply = nginx_get(nginx, path)
            assert reply.status == 404 and "plimo_" not in reply.text, path
    finally:
        nginx.stop()
    client = app_target.client
    for environ, headers, status in (({"REMOTE_ADDR": "127.0.0.1"}, {}, 200),
                                     ({"REMOTE_ADDR": "::1"}, {}, 200),
                                     ({"REMOTE_ADDR": "192.0.2.7"}, {}, 404),
                                     ({"REMOTE_ADDR": "127.0.0.1"},
                                      {"X-Forwarded-For": "127.0.0.1"}, 404),
                                     ({"REMOTE_ADDR": "127.0.0.1"}, {"Forwarded": "for=x"}, 404)):
        reply = client.get("/metrics", environ_base=environ, headers=headers)
        assert reply.status_code == status, (environ, headers)
        assert status == 404 or reply.headers["Cache-Control"] == "no-store"


def nginx_get(nginx, path):
    return http_request(nginx.port, "GET", path)
