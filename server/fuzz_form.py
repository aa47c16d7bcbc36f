"""Property tests of the registration form decoding: whatever bytes arrive, the answer is a 400
or one of the game's answers, never a server failure.

Collected by pytest with the server tests. The number of examples is small by default; set
PLIMO_FUZZ_EXAMPLES for a longer run, e.g. PLIMO_FUZZ_EXAMPLES=20000 scripts/test-server.sh.
"""

import contextlib
import os
import re

import pytest
from hypothesis import HealthCheck, given, settings
from hypothesis import strategies as st

from conftest import CHEAP_COST, TEST_KEY
from game_client import game_fields
from plimo_server import ServerConfig, create_app, db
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
    if draw(st.integers(0, 4)) == 0:
        parts = draw(st.permutations(parts))
    extra = draw(st.binary(max_size=16)) if draw(st.integers(0, 4)) == 0 else b""
    return "&".join(parts).encode() + extra


bodies = st.one_of(st.binary(max_size=2048), near_valid_bodies())


@fuzz_settings
@given(bodies)
def test_decoding_raises_only_form_errors(body):
    try:
        result = decode_registration(split_body(body), TEST_KEY)
    except FormError:
        return
    assert isinstance(result, Registration)


@pytest.fixture(scope="module")
def client(tmp_path_factory):
    db_path = tmp_path_factory.mktemp("fuzz") / "scores.sqlite3"
    app = create_app(ServerConfig(db_path=db_path, key=TEST_KEY, build_sources=[]))
    with contextlib.closing(db.connect(db_path)) as conn:
        db.add_member(conn, USER, hash_password(PASSWORD, CHEAP_COST))
    return app.test_client()


@fuzz_settings
@given(bodies)
def test_any_body_gets_a_400_or_a_game_answer(client, body):
    r = client.post("/r0005.asp", data=body, content_type="application/x-www-form-urlencoded")
    text = r.get_data(as_text=True)
    if r.status_code == 400:
        assert text.startswith("400\r\n")
    else:
        assert r.status_code == 200 and GAME_ANSWER.fullmatch(text), (r.status_code, text)
