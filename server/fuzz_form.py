"""Property tests of the registration form decoding: whatever bytes arrive, the answer is a 400
or one of the game's answers, never a server failure.

Collected by pytest with the server tests. The number of examples is small by default; set
PLIMO_FUZZ_EXAMPLES for a longer run, e.g. PLIMO_FUZZ_EXAMPLES=20000 scripts/test-server.sh.

The long run (scripts/fuzz-long.sh) runs this file as a program instead: Hypothesis's own search
manages about 60 examples a second, so the decoding property is fed random choice buffers through
`fuzz_one_input`, which draws each example from the same strategies some twenty times faster:

    /usr/bin/python3 server/fuzz_form.py --examples 1000000 [--seed N]
"""

import argparse
import os
import random
import re
import sys
import time

if __name__ == "__main__":  # run as a program: find the test helpers as pytest would
    sys.path.insert(1, os.path.join(os.path.dirname(os.path.abspath(__file__)), "tests"))

import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

from conftest import CHEAP_COST, TEST_KEY
from game_client import game_fields
from plimo_server import ServerConfig, create_app
from plimo_server.form import FIELDS, FormError, Registration, decode_registration, split_body
from plimo_server.passwords import hash_password

EXAMPLES = int(os.environ.get("PLIMO_FUZZ_EXAMPLES", "150"))
PROGRAM = (123_456, 4_022_250_974)
USER, PASSWORD = "fuzz@example.com", "pw"
GAME_ANSWER = re.compile(r"[023]\r\n1\r\n")

fuzz_settings = settings(max_examples=EXAMPLES, deadline=None,
                         suppress_health_check=[HealthCheck.too_slow])

VALID = game_fields(TEST_KEY, USER, PASSWORD, 1230, PROGRAM)
HEXISH = st.text(alphabet="0123456789ABCDEFabcdefg%&=+-", max_size=80)
# The replay field: base64url, its padding and its neighbours in other alphabets.
REPLAYISH = st.text(alphabet="ABCXYZabcxyz0189-_=%3D+/.", max_size=80)


@st.composite
def near_valid_bodies(draw):
    """The game's form with a few fields dropped, replaced, repeated or re-ordered, so the search
    reaches the checks behind the hex decoding."""
    parts = []
    for name in FIELDS:
        roll = draw(st.integers(0, 39))
        if roll == 0:
            continue
        parts.append(f"{name}={draw(HEXISH) if roll < 5 else VALID[name]}")
        if roll == 5:
            parts.append(f"{name}={draw(HEXISH)}")
    if draw(st.integers(0, 2)) == 0:
        parts.append(f"fr={draw(REPLAYISH)}")
    if draw(st.integers(0, 4)) == 0:
        parts = draw(st.permutations(parts))
    extra = draw(st.binary(max_size=16)) if draw(st.integers(0, 4)) == 0 else b""
    return "&".join(parts).encode() + extra


bodies = st.one_of(st.binary(max_size=2048), near_valid_bodies())


@fuzz_settings
@given(bodies)
def test_decoding_raises_only_form_errors(body):
    try:
        fields = split_body(body)
        result = decode_registration(fields, TEST_KEY)
    except FormError:
        return
    assert isinstance(result, Registration)
    # A replay field never fails the registration: it is a replay or has a reason not to be one.
    assert (result.replay, result.replay_refusal).count(None) == (1 if "fr" in fields else 2)


@pytest.fixture(scope="module")
def client(tmp_path_factory):
    db_path = tmp_path_factory.mktemp("fuzz") / "scores.sqlite3"
    app = create_app(ServerConfig(db=db_path, key=TEST_KEY, build_sources=[]))
    app.extensions["plimo_db"].add_member(USER, hash_password(PASSWORD, CHEAP_COST))
    yield app.test_client()
    app.extensions["plimo_db"].dispose()


@fuzz_settings
@given(bodies)
def test_any_body_gets_a_400_or_a_game_answer(client, body):
    r = client.post("/r0005.asp", data=body, content_type="application/x-www-form-urlencoded")
    text = r.get_data(as_text=True)
    if r.status_code == 400:
        assert text.startswith("400\r\n")
    else:
        assert r.status_code == 200 and GAME_ANSWER.fullmatch(text), (r.status_code, text)


def fuzz(examples, seed):
    """Feeds the decoding property `examples` random buffers; a failing example raises."""
    run_one = test_decoding_raises_only_form_errors.hypothesis.fuzz_one_input
    rng = random.Random(seed)
    start = time.monotonic()
    for done in range(1, examples + 1):
        run_one(rng.randbytes(rng.randrange(1, 4097)))
        if done % 100_000 == 0:
            print(f"{done} examples, {done / (time.monotonic() - start):.0f}/s", flush=True)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Long fuzz run of the form decoding.")
    parser.add_argument("--examples", type=int, default=1_000_000)
    parser.add_argument("--seed", type=int, default=0)
    args = parser.parse_args()
    fuzz(args.examples, args.seed)
    print(f"fuzz_form: {args.examples} examples, seed {args.seed}: clean")
