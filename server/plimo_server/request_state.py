"""What a request reaches through the application: the database and the table of accepted
builds. The blueprints take them from here, so they need not know the application factory."""

from flask import current_app

from .builds import BuildTable
from .db import Database


def get_db() -> Database:
    return current_app.extensions["plimo_db"]


def builds() -> BuildTable:
    return current_app.extensions["plimo_builds"]
