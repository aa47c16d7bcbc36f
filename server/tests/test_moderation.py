"""The operator's moderation from the command line, over both databases: a banned member and a
hidden registration vanish from every public page, API answer and the feed, the records read as
if their games had never been played, and lifting the act brings back every answer byte for byte;
what a banned member registers meanwhile is kept, counted nowhere, and stays so. Every act is in
the audit log, as --audit lists it."""

import datetime
import getpass
import re
import subprocess

import pytest

from conftest import SERVER_SH, TEST_KEY, opened, query
from plimo_server import ServerConfig, audit, create_app, db, moderation
from site_data import add_members, register, verdicts

NOW = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)


@pytest.fixture(scope="module")
def site(new_database, program):
    """anna, bo and "cheat", whose verified 9137 is the overall and the gamer record, ahead of
    anna's verified 800; cheat's second game, 300, is unverified."""
    where = new_database("moderated")
    app = create_app(ServerConfig(db=where, key=TEST_KEY, build_sources=[program[0]]))
    with opened(where) as database:
        m = add_members(database, ["anna", "bo", "cheat"])
        games = {
            "anna": register(database, m["anna"], 800, NOW, "browser", "gamer"),
            "cheat": register(database, m["cheat"], 9137, NOW, "windows", "gamer"),
            "anna-later": register(database, m["anna"], 850, NOW, "browser", "gamer"),
            "bo": register(database, m["bo"], 500, NOW, "linux"),
            "cheat-2": register(database, m["cheat"], 300, NOW, "linux"),
        }
        verdicts(database, [(games[g], db.VERIFIED) for g in ("anna", "cheat", "anna-later")])
    yield where, app, m, games
    app.extensions["plimo_db"].dispose()


def public_answers(app, games) -> dict:
    paths = ["/", "/scores/", "/scores/?period=week&proof=verified", "/scores/records",
             "/scores/records.atom", "/members/cheat", "/members/anna", "/api/v1/standings",
             "/api/v1/standings?team=gamer", "/api/v1/records", "/api/v1/members/cheat",
             "/api/v1/members/anna"]
    paths += [f"/api/v1/registrations/{rid}" for rid in games.values()]
    paths += [f"/replay/{games['cheat']}"]
    client = app.test_client()
    return {path: (r.status_code, r.get_data(as_text=True))
            for path, r in ((p, client.get(p)) for p in paths)}


def server_sh(where, *args):
    r = subprocess.run([str(SERVER_SH), "--db", str(where), *args], capture_output=True,
                       text=True, timeout=60)
    assert r.returncode == 0, r.stderr
    return r.stdout


def audit_rows(where, listed=False) -> list:
    """The audit log's rows without their times: as --audit lists them, or from the database."""
    if listed:
        header, *lines = server_sh(where, "--audit").splitlines()
        assert header.split("\t") == ["at", "act", "subject", "old", "new", "reason", "actor"]
        return [line.split("\t")[1:] for line in lines]
    with opened(where) as database:
        return [[e[c] for c in audit.COLUMNS[1:]] for e in audit.entries(database)]


@pytest.mark.parametrize("act, undo", [
    (["--ban", "cheat", "bot-assisted runs"],
     ["--unban", "cheat@example.com", "--reason", "appeal"]),
    (["--hide-registration", "{cheat}", "bot-assisted run"], ["--show-registration", "{cheat}"]),
], ids=["ban", "hide"])
def test_act_hides_everywhere_and_undoing_it_restores_every_answer(site, act, undo):
    where, app, m, games = site
    act = [a.format(**games) for a in act]
    undo = [a.format(**games) for a in undo]
    before = public_answers(app, games)
    logged = len(audit_rows(where))

    server_sh(where, *act)
    during = public_answers(app, games)
    cheat = str(games["cheat"])
    assert during[f"/api/v1/registrations/{cheat}"][0] == 404
    assert during[f"/replay/{cheat}"][0] == 404
    for path, (_, text) in during.items():
        assert not re.search(r"(?<![0-9a-f-])9137(?![0-9a-f-])", text), path
    # The records as if the game had never been played: anna's 800, then her 850.
    assert [(r["member"], r["score"]) for r in app.test_client().get("/api/v1/records")
            .get_json()["all"]] == [("anna", 800), ("anna", 850)]
    if act[0] == "--ban":
        assert during["/members/cheat"][0] == during["/api/v1/members/cheat"][0] == 404
        for path, (_, text) in during.items():
            assert "cheat" not in text, path
        # What a banned member sends is kept, hidden, and stays so after the ban.
        with opened(where) as database:
            kept = register(database, m["cheat"], 20_000, NOW, "windows")
    else:
        assert during["/members/cheat"][0] == 200 and "cheat" in during["/scores/"][1]

    server_sh(where, *undo)
    assert public_answers(app, games) == before
    rows = audit_rows(where, listed=act[0] == "--ban")[logged:]
    verb, undo_verb, before_state, after_state = (
        ("ban", "unban", "not banned", "banned") if act[0] == "--ban"
        else ("hide", "show", "shown", "hidden"))
    assert [(r[0], r[2], r[3]) for r in rows] == [
        (verb, before_state, after_state), (undo_verb, rows[1][2], before_state)]
    assert rows[0][4] == act[2] and rows[0][5] == getpass.getuser()
    assert rows[1][2].endswith(act[2])  # the old state names the act's reason
    if act[0] == "--ban":
        assert rows[1][4] == "appeal"
        assert query(where, "SELECT hidden_reason FROM registrations WHERE id = :r", r=kept) == [
            (db.REGISTERED_WHILE_BANNED,)]


def test_refusals_change_nothing(site):
    where, _, _, games = site
    r = subprocess.run([str(SERVER_SH), "--db", str(where), "--unban", "anna"],
                       capture_output=True, text=True, timeout=60)
    assert r.returncode == 1 and r.stderr.endswith(
        "server: member anna@example.com (public name anna) is not banned\n")
    with opened(where) as database:
        for act, why in ((lambda: moderation.ban(database, "nobody-here", "x", "t"),
                          "is no member's"),
                         (lambda: moderation.ban(database, "anna", moderation.reason_of("  "),
                                                 "t"), "give a reason"),
                         (lambda: moderation.show(database, games["bo"], None, "t"),
                          "is not hidden"),
                         (lambda: moderation.hide(database, 999999, "x", "t"),
                          "no registration 999999")):
            with pytest.raises(moderation.ModerationError, match=why):
                act()
    assert query(where, "SELECT count(*) FROM members WHERE banned_at IS NOT NULL") == [(0,)]
    assert query(where, "SELECT count(*) FROM registrations WHERE hidden_at IS NOT NULL") == [(1,)]
