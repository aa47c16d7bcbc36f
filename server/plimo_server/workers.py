"""Serving through Gunicorn with several worker processes (server.sh --workers N).

The application is made once in the master, before the workers are forked: the database is
upgraded and its session secret read there, so a worker that Gunicorn starts again while the
database is away still comes up and answers "try again" until the database is back. The master
gives its database connections back before forking; each worker opens its own.
"""

from gunicorn.app.base import BaseApplication

from . import metrics
from .app import create_app


class WorkerPool(BaseApplication):
    def __init__(self, config, host: str, port: int, workers: int, threads: int, announce):
        self._config = config
        self._settings = {
            "bind": [f"[{host}]:{port}" if ":" in host else f"{host}:{port}"],
            "workers": workers,
            # Threads per worker: a request waiting for the database or the password hash
            # (which runs without the interpreter lock) leaves the others going.
            "worker_class": "gthread",
            "threads": threads,
            "preload_app": True,
            "proc_name": "plimo-server",
            "errorlog": "-",
            "loglevel": "info",
            "graceful_timeout": 10,
            "when_ready": lambda arbiter: announce(arbiter.LISTENERS[0].sock.getsockname()),
            "child_exit": lambda _arbiter, worker: metrics.process_ended(worker.pid),
        }
        super().__init__()

    def load_config(self):
        for name, value in self._settings.items():
            self.cfg.set(name, value)

    def load(self):
        app = create_app(self._config)
        app.extensions["plimo_db"].dispose()
        return app
