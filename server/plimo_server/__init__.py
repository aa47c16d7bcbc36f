"""The competition server: score registration and the web pages, as one Flask application."""

from .app import ServerConfig, create_app

__all__ = ["ServerConfig", "create_app"]
