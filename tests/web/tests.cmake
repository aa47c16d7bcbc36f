# The browser program's tests (filled in below).
