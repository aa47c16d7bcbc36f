"""What a request reaches through the application: the per-request database connection and the
table of accepted builds. The blueprints take them from here, so they need not know the
application factory."""

from flask import current_app, g

from . import db
from .builds import BuildTable


def get_db():
    if "db" not in g:
        g.db = db.connect(current_app.config["PLIMO"].db_path)
    return g.db


def close_db(_exc):
    conn = g.pop("db", None)
    if conn is not None:
        conn.close()


def builds() -> BuildTable:
    return current_app.extensions["plimo_builds"]
