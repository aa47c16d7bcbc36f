"""What a request reaches through the application: the database, the table of accepted
builds and the login limits. The blueprints take them from here, so they need not know the
application factory."""

from flask import current_app

from .builds import BuildTable
from .db import Database
from .login_limits import LoginGuard


def get_db() -> Database:
    return current_app.extensions["plimo_db"]


def builds() -> BuildTable:
    return current_app.extensions["plimo_builds"]


def logins() -> LoginGuard:
    return current_app.extensions["plimo_logins"]
