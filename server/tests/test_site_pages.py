"""The site's pages and read API through the application, over SQLite and PostgreSQL: pages of
50 places with their links, filters that combine, "find me", member pages, the feed, the API's
paging, CORS, limit and OpenAPI document, and the caching of everything public."""

import datetime
import json
import re
from urllib.parse import parse_qs, urlsplit

import feedparser
import pytest

from conftest import TEST_KEY, add_member, opened
from plimo_server import ServerConfig, create_app, db
from plimo_server.api import bp as api_blueprint
from site_data import add_members, register, verdicts

PUBLIC_PATHS = ["/", "/scores/", "/scores/?period=week&team=gamer&program=browser&proof=verified",
                "/members/runner07", "/scores/records", "/scores/records.atom",
                "/api/v1/standings?period=all", "/api/v1/members/runner07", "/api/v1/records",
                "/api/v1/openapi.json"]


@pytest.fixture(scope="module")
def site(new_database, program):
    """55 runners with a game each this hour (runner00 the best), two of them verified; one of
    them, "me", a member who can log in."""
    where = new_database("pages")
    app = create_app(ServerConfig(db=where, key=TEST_KEY, build_sources=[program[0]]))
    add_member(where, "me@example.com", "pw")
    now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
    with opened(where) as database:
        ids = add_members(database, [f"runner{i:02}" for i in range(55)])
        ids["me"] = database.find_member("me@example.com").id
        games = {name: register(database, member_id, 10_000 - 10 * i, now, "browser", "gamer")
                 for i, (name, member_id) in enumerate(sorted(ids.items()))}
        verdicts(database, [(games["runner07"], db.VERIFIED), (games["runner03"], db.VERIFIED)])
    yield app, games
    app.extensions["plimo_db"].dispose()


def rows_of(page: str):
    return re.findall(r'<tr(?: id="me" class="me")?><td class="number">(\d+)</td><td class="name">'
                      r'<a href="/members/([^"]+)">', page)


def test_fifty_places_a_page_with_links_and_filters_that_combine(site):
    app, _ = site
    client = app.test_client()
    first = client.get("/scores/?period=week&team=gamer").get_data(as_text=True)
    second = client.get("/scores/?period=week&team=gamer&page=2").get_data(as_text=True)
    assert [int(p) for p, _ in rows_of(first)] == list(range(1, 51))
    # Verified first: runner03 and runner07 lead, then everyone by score.
    assert [n for _, n in rows_of(first)][:4] == ["runner03", "runner07", "me", "runner00"]
    assert [(int(p), n) for p, n in rows_of(second)][-1] == (56, "runner54")
    assert 'href="/scores/?period=week&amp;team=gamer&amp;page=2">2</a>' in first
    # Another program keeps the period and the team, and starts again at the first page.
    assert ('href="/scores/?period=week&amp;team=gamer&amp;program=linux">Linux</a>' in second)
    assert client.get("/scores/?period=week&team=gamer&program=linux").status_code == 200
    assert client.get("/scores/?period=week&page=3").status_code == 404
    for bad in ("period=year", "team=pirates", "program=amiga", "proof=maybe", "page=0"):
        assert client.get(f"/scores/?{bad}").status_code == 400


def test_find_me_opens_the_page_of_the_members_row_marked(site):
    app, _ = site
    client = app.test_client()
    assert client.get("/scores/find-me").status_code == 403
    login = client.get("/user/default.asp?loginname=me%40example.com&loginpassword=pw")
    assert login.status_code == 303
    page = client.get("/user/default.asp")
    assert "plimo_member=1" in page.headers["Set-Cookie"]
    found = client.get("/scores/find-me?program=browser&period=day")
    assert found.status_code == 303 and found.headers["Cache-Control"] == "no-store"
    location = urlsplit(found.headers["Location"])
    assert location.path == "/scores/" and location.fragment == "me"
    assert parse_qs(location.query) == {"period": ["day"], "program": ["browser"],
                                        "mark": ["me"]}
    marked = client.get(f"{location.path}?{location.query}").get_data(as_text=True)
    assert ('<tr id="me" class="me"><td class="number">3</td><td class="name">'
            '<a href="/members/me">') in marked
    assert client.get("/scores/find-me?team=business").status_code == 404
    client.post("/user/logout")
    assert client.get("/scores/find-me").status_code == 403


def test_member_pages_show_public_names_only(site):
    app, games = site
    client = app.test_client()
    page = client.get("/members/runner07").get_data(as_text=True)
    assert "example.com" not in page
    assert f'href="/play/?replay={games["runner07"]}"' in page
    assert client.get("/members/Runner07").status_code == 200
    assert client.get("/members/nobody").status_code == 404
    assert client.get("/members/me%40example.com").status_code == 404
    answer = client.get("/api/v1/members/runner07").get_json()
    assert answer["places"]["all"]["place"] == 2 and answer["games"] == 1
    assert "example.com" not in json.dumps(answer)


@pytest.mark.parametrize("path", PUBLIC_PATHS)
def test_public_answers_carry_an_etag_and_a_short_cache_life(site, path):
    client = site[0].test_client()
    r = client.get(path)
    assert r.status_code == 200 and r.headers["Cache-Control"] == "public, max-age=5"
    assert "Set-Cookie" not in r.headers and "Cookie" not in r.headers.get("Vary", "")
    assert (r.headers.get("Access-Control-Allow-Origin") == "*") == path.startswith("/api/")
    again = client.get(path, headers={"If-None-Match": r.headers["ETag"]})
    assert again.status_code == 304 and not again.data


def test_api_pages_through_the_standings_by_next(site):
    client = site[0].test_client()
    seen, address = [], "/api/v1/standings?team=gamer&proof=all"
    while address:
        answer = client.get(address).get_json()
        seen += answer["rows"]
        address = answer["next"]
    assert [row["place"] for row in seen] == list(range(1, 57)) and answer["total"] == 56
    assert seen[0]["member"] == "runner03" and seen[0]["watch_url"].startswith("/play/?replay=")
    bad = client.get("/api/v1/standings?period=year")
    assert bad.status_code == 400 and "period" in bad.get_json()["error"]
    assert client.get("/api/v1/nothing").get_json() == {"error": "no such route"}


def test_registration_gives_public_fields_only(site):
    app, games = site
    client = app.test_client()
    answer = client.get(f"/api/v1/registrations/{games['runner07']}").get_json()
    assert set(answer) == {"id", "member", "member_url", "score", "game_time_ms", "received_at",
                           "verification", "verified_at", "team", "program", "replay_url",
                           "watch_url", "counted"}
    assert (answer["member"], answer["team"], answer["program"], answer["verification"]) == (
        "runner07", "gamer", "browser", "verified")
    assert client.get("/api/v1/registrations/999999").status_code == 404


def test_openapi_lists_exactly_the_routes_served_and_each_answers(site):
    app, games = site
    client = app.test_client()
    document = client.get("/api/v1/openapi.json").get_json()
    assert document["openapi"].startswith("3.1")
    served = {re.sub(r"<(?:\w+:)?(\w+)>", r"{\1}", rule.rule)[len("/api/v1"):]
              for rule in app.url_map.iter_rules() if rule.endpoint.startswith("api.")}
    assert set(document["paths"]) == served
    values = {"{name}": "runner07", "{id}": str(games["runner07"])}
    for path in document["paths"]:
        for name, value in values.items():
            path = path.replace(name, value)
        r = client.get("/api/v1" + path)
        assert (r.status_code, r.headers["Content-Type"]) == (200, "application/json"), path


def test_feed_of_new_records_parses(site):
    client = site[0].test_client()
    r = client.get("/scores/records.atom")
    assert r.headers["Content-Type"] == "application/atom+xml; charset=utf-8"
    feed = feedparser.parse(r.data)
    assert not feed.bozo, feed.bozo_exception
    assert feed.feed.id.startswith("urn:uuid:") and feed.feed.title and feed.feed.updated
    # runner03's game, verified after runner07's, came before it and beat it: runner07's record
    # is no record any more.
    assert [e.title for e in feed.entries] == ["New overall record: 9960 by runner03",
                                               "New record of the gamer team: 9960 by runner03"]
    assert all(e.id.startswith("urn:uuid:") and e.updated for e in feed.entries)
    assert len({e.id for e in feed.entries}) == 2
    for tag in ("id", "title", "updated"):
        assert r.get_data(as_text=True).count(f"<{tag}>") == 1 + len(feed.entries)


def test_api_limit_per_address(new_database):
    app = create_app(ServerConfig(db=new_database(), key=TEST_KEY, api_per_minute=60,
                                  api_burst=3))
    client = app.test_client()
    answers = [client.get("/api/v1/records") for _ in range(4)]
    assert [a.status_code for a in answers] == [200, 200, 200, 429]
    assert answers[3].headers["Retry-After"] == "1"
    assert answers[3].headers["Access-Control-Allow-Origin"] == "*"
    other = client.get("/api/v1/records", environ_base={"REMOTE_ADDR": "127.0.0.9"})
    assert other.status_code == 200
    assert client.get("/scores/").status_code == 200
    app.extensions["plimo_db"].dispose()


def test_cors_only_on_the_api(site):
    client = site[0].test_client()
    assert all("Access-Control-Allow-Origin" not in client.get(p).headers
               for p in ("/", "/scores/", "/user/default.asp", "/replay/1", "/nothing"))
    assert api_blueprint.url_prefix == "/api/v1"
