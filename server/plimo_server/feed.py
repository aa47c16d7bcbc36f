"""The Atom feed of new records (RFC 4287), /scores/records.atom: one entry per record, overall
and in each team, newest first. Ids are URNs made from the competition's own id (a UUID in its
settings), so they stay the same whatever address the site is reached by; links are relative to
the feed's address."""

import uuid
import xml.etree.ElementTree as ET

from . import standings
from .records import OVERALL
from .replay_header import TEAMS

ATOM = "http://www.w3.org/2005/Atom"
ENTRIES = 50
LABELS = {OVERALL: "overall record", "gamer": "record of the gamer team",
          "business": "record of the business team"}
# A feed with no entry yet is as old as this (a fixed time, so its ETag stays put).
EMPTY_UPDATED = "2000-01-01T00:00:00+00:00"

ET.register_namespace("", ATOM)


def entries(database) -> list:
    found = []
    for team in (OVERALL,) + TEAMS:
        for row in standings.record_history(database, team, newest_first=True, limit=ENTRIES):
            found.append(dict(row, team=team))
    found.sort(key=lambda e: (e["verified_at"] or "", e["id"]), reverse=True)
    return found[:ENTRIES]


def _add(parent, tag, text=None, **attributes):
    element = ET.SubElement(parent, f"{{{ATOM}}}{tag}", attributes)
    if text is not None:
        element.text = text
    return element


def render(database, rows) -> bytes:
    competition = uuid.UUID(database.setting("competition_id"))
    root = ET.Element(f"{{{ATOM}}}feed")
    _add(root, "id", competition.urn)
    _add(root, "title", "Plimo Adventures: new records")
    _add(root, "updated", rows[0]["verified_at"] if rows else EMPTY_UPDATED)
    _add(_add(root, "author"), "name", "The Plimo Adventures competition")
    _add(root, "link", rel="self", type="application/atom+xml", href="/scores/records.atom")
    _add(root, "link", rel="alternate", type="text/html", href="/scores/records")
    for row in rows:
        entry = _add(root, "entry")
        _add(entry, "id", uuid.uuid5(competition, f"record/{row['team']}/{row['id']}").urn)
        label = LABELS[row["team"]]
        _add(entry, "title", f"New {label}: {row['score']} by {row['public_name']}")
        _add(entry, "updated", row["verified_at"])
        _add(entry, "published", row["received_at"])
        _add(entry, "link", rel="alternate", type="text/html", href=f"/play/?replay={row['id']}")
        _add(entry, "summary", f"{row['public_name']} set a new {label} of {row['score']} "
                               f"points in a game played on {row['received_at'][:10]} (UTC); "
                               "its recording was verified by the server.")
    return ET.tostring(root, encoding="utf-8", xml_declaration=True)
