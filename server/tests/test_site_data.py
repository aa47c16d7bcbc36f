"""The standings, places, personal bests and records as the data layer gives them, over SQLite
and PostgreSQL alike: one competition of edge cases (ties, the edges of days, weeks and months,
pending, rejected and flagged registrations, a member's second-best game, teams and programs)
and a table of selections with the rows each must give. The bests kept a registration and a
verdict at a time must equal the window function's over everything."""

import pytest
from sqlalchemy import select

from conftest import opened
from plimo_server import bests, db, periods, records, standings
from plimo_server.standings import Selection
from plimo_server.tables import member_bests, records as records_table
from plimo_server.upgrade import open_database
from site_data import add_members, register, utc, verdicts

NOW = utc("2024-05-06T12:00:00")  # a Monday


@pytest.fixture(scope="module")
def competition(new_database):
    where = new_database("site")
    with opened(where) as database:
        open_database(database)
        m = add_members(database, ["eve", "anna", "bo", "cy", "dee", "fay", "gus"])
        r = {
            "eve": register(database, m["eve"], 900, utc("2024-04-30T10:00:00"), "windows", "gamer"),
            "anna": register(database, m["anna"], 500, utc("2024-05-05T23:59:59"), "browser", "gamer"),
            "bo": register(database, m["bo"], 500, utc("2024-05-06T00:00:00"), "windows"),
            "cy-best": register(database, m["cy"], 700, utc("2024-05-06T01:00:00"), "linux", "business"),
            "cy": register(database, m["cy"], 400, utc("2024-05-06T02:00:00"), "linux", "business"),
            "dee": register(database, m["dee"], 500, utc("2024-05-06T03:00:00"), "browser", "business"),
            "anna-2": register(database, m["anna"], 300, utc("2024-05-06T04:00:00"), "browser", "gamer"),
            "fay": register(database, m["fay"], 1000, utc("2024-05-06T05:00:00"), flags=db.FLAG_UNKNOWN_BUILD),
            "bo-2": register(database, m["bo"], 450, utc("2024-05-06T06:00:00"), "browser", "gamer"),
            "gus": register(database, m["gus"], 850, utc("2024-05-06T07:00:00"), "browser", "gamer"),
        }
        # Eve's game, the earliest, is verified last: it takes the records set after it.
        verdicts(database, [(r["anna"], db.VERIFIED), (r["dee"], db.VERIFIED),
                            (r["anna-2"], db.VERIFIED), (r["bo-2"], db.VERIFIED),
                            (r["gus"], db.VERIFIED), (r["cy-best"], db.REJECTED),
                            (r["eve"], db.VERIFIED)])
    return where, m, r


@pytest.mark.parametrize("selection, expected", [
    (Selection(), "eve 900, gus 850, anna 500, dee 500, bo 450, cy 400"),
    (Selection(proof="verified"), "eve 900, gus 850, anna 500, dee 500, bo 450"),
    (Selection("month"), "gus 850, anna 500, dee 500, bo 450, cy 400"),
    (Selection("week"), "gus 850, dee 500, bo 450, anna 300, cy 400"),
    (Selection("day"), "gus 850, dee 500, bo 450, anna 300, cy 400"),
    (Selection("day", program="windows"), "bo 500"),
    (Selection("week", team="gamer", program="windows"), ""),
    (Selection(team="gamer"), "eve 900, gus 850, anna 500, bo 450"),
    (Selection(team="business"), "dee 500, cy 400"),
    (Selection(program="windows"), "eve 900, bo 500"),
    (Selection(program="linux"), "cy 400"),
    (Selection("week", program="browser", proof="verified"), "gus 850, dee 500, bo 450, anna 300"),
    (Selection("day", team="gamer", program="browser"), "gus 850, bo 450, anna 300"),
], ids=lambda v: v if isinstance(v, str) else None)
def test_standings_of_each_selection(competition, selection, expected):
    where, _, _ = competition
    with opened(where) as database:
        rows, total = standings.standings(database, selection, NOW)
        one_a_page = [standings.standings(database, selection, NOW, page, rows=1)[0]
                      for page in range(1, total + 1)]
    assert ", ".join(f"{row['public_name']} {row['score']}" for row in rows) == expected
    assert [row["place"] for row in rows] == list(range(1, total + 1))
    assert [p[0]["id"] for p in one_a_page] == [row["id"] for row in rows]


@pytest.mark.parametrize("moment, expected", [
    ("2024-05-05T23:59:59", ("day:2024-05-05", "week:2024-04-29", "month:2024-05-01")),
    ("2024-05-06T00:00:00", ("day:2024-05-06", "week:2024-05-06", "month:2024-05-01")),
    ("2024-04-30T23:59:59", ("day:2024-04-30", "week:2024-04-29", "month:2024-04-01")),
    ("2024-12-31T23:59:59", ("day:2024-12-31", "week:2024-12-30", "month:2024-12-01")),
    ("2025-01-01T00:00:00", ("day:2025-01-01", "week:2024-12-30", "month:2025-01-01")),
])
def test_period_edges_are_utc_days_iso_weeks_and_months(moment, expected):
    assert tuple(periods.key(p, utc(moment)) for p in ("day", "week", "month")) == expected


def test_places_and_personal_bests(competition):
    where, m, r = competition
    with opened(where) as database:
        anna = standings.member_record(database, standings.find_member(database, "ANNA"), NOW)
        cy = standings.member_record(database, standings.find_member(database, "cy"), NOW)
        fay = standings.member_record(database, standings.find_member(database, "fay"), NOW)
        assert standings.place_of(database, Selection(team="business"), NOW, m["cy"]) == 2
        assert standings.place_of(database, Selection("week"), NOW, m["eve"]) is None
    assert {p: v and v["place"] for p, v in anna["places"].items()} == {
        "day": 4, "week": 4, "month": 2, "all": 3}
    assert (anna["games"], anna["time_played"]) == (2, 120_000)
    assert [g["score"] for g in anna["personal_bests"]] == [500]
    # The rejected 700 is not cy's best: the second-best game is.
    assert [(g["id"], g["score"]) for g in cy["personal_bests"]] == [(r["cy"], 400)]
    assert cy["places"]["all"] == dict(place=6, score=400, registration=r["cy"], verified=False)
    assert fay["games"] == 0 and all(p is None for p in fay["places"].values())


def test_records_overall_and_per_team(competition):
    where, _, r = competition
    with opened(where) as database:
        history = {team: [(row["public_name"], row["score"])
                          for row in standings.record_history(database, team)]
                   for team in ("all", "gamer", "business")}
    assert history == {"all": [("eve", 900)], "gamer": [("eve", 900)],
                       "business": [("dee", 500)]}


def test_kept_bests_and_records_equal_the_window_functions(competition):
    where, _, _ = competition
    with opened(where) as database:
        def tables():
            with database.engine.begin() as conn:
                return (sorted(conn.execute(select(member_bests)).all()),
                        sorted(conn.execute(select(records_table)).all()))
        kept = tables()
        with database.writing() as conn:
            for moment in ("2024-04-30T10:00:00", "2024-05-05T23:59:59", NOW):
                bests.rebuild(conn, moment)
            records.rebuild(conn)
        computed = tables()
    assert kept == computed


def test_upgrade_fills_a_live_database(new_database):
    """A database of the revision before the site: names, programs and teams (from the kept
    replays) filled in, and the bests and records computed from what is there."""
    from alembic import command
    from plimo_server.upgrade import _alembic_config
    from site_data import replay_of

    where = new_database("before-site")
    with opened(where) as database:
        with database.writing() as conn:
            command.upgrade(_alembic_config(conn), "0003")
            conn.exec_driver_sql(
                "INSERT INTO members (id, user_name, password_hash, created_at) VALUES "
                "(1, 'anna@example.com', 'h', 't'), (2, 'Anna@example.org', 'h', 't'), "
                "(3, '..@example.net', 'h', 't')")
            rows = [(1, 1, 700, "plimo-web", "verified"), (2, 2, 800, "plimo-linux-x86_64",
                                                            "pending"),
                    (3, 3, 900, "win32", "verified"), (4, 1, 950, None, "unverified"),
                    (5, 2, 600, "plimo-web", "verified")]
            for rid, mid, score, build, mark in rows:
                conn.exec_driver_sql(
                    "INSERT INTO registrations (id, member_id, score, best_game_time, "
                    "total_play_time, computer_id, build, program_size, program_crc32, system, "
                    "clock_rate, received_at, flags, request_digest, verification) VALUES "
                    f"({rid}, {mid}, {score}, 1, 1, 'c', {repr(build) if build else 'NULL'}, 1, 1, "
                    f"'s', 1, '2024-05-0{rid}T10:00:00+00:00', {1 if build is None else 0}, "
                    f"'d{rid}', '{mark}')")
            teams = {1: "business", 2: "gamer", 3: "gamer", 5: None}
            for rid, team in teams.items():
                data = replay_of(team) if team else b"not a replay at all" * 4
                conn.execute(db.replays.insert().values(registration_id=rid, data=data))
        open_database(database)
        with database.engine.begin() as conn:
            filled = conn.exec_driver_sql("SELECT id, team, program FROM registrations "
                                          "ORDER BY id").all()
            names = conn.exec_driver_sql("SELECT public_name FROM members ORDER BY id").all()
        top, _ = standings.standings(database, Selection(), utc("2024-05-06T00:00:00"))
        gamers, _ = standings.standings(database, Selection(team="gamer"), NOW)
        history = standings.record_history(database)
    assert [tuple(r) for r in filled] == [(1, "business", "browser"), (2, "gamer", "linux"),
                                          (3, "gamer", "windows"), (4, None, None),
                                          (5, None, "browser")]
    assert [n for (n,) in names] == ["anna", "Anna.2", "member"]
    assert [(r["public_name"], r["score"]) for r in top] == [("member", 900), ("anna", 700),
                                                             ("Anna.2", 600)]
    assert [(r["public_name"], r["score"]) for r in gamers] == [("member", 900), ("Anna.2", 800)]
    assert [(r["public_name"], r["score"]) for r in history] == [("anna", 700), ("member", 900)]
