"""Reading the drawn shell's trace (the JSON lines PLIMO_SHELL_TRACE gives, or the page's
window.plimo.trace): what the Linux and the browser programs' tests wait for."""

from polling import wait_until


class ShellTraceReader:
    """Mixed into a harness that gives the trace so far as a list of entries (trace())."""

    def trace(self):
        raise NotImplementedError

    def wait_trace(self, predicate, timeout=10, after=0):
        """The first trace entry from number `after` on for which predicate holds."""
        def found():
            for entry in self.trace()[after:]:
                if predicate(entry):
                    return entry
            return None
        entry = wait_until(found, timeout=timeout)
        if not entry:
            raise AssertionError("the shell never showed what the test waits for; trace: %s"
                                 % self.trace()[after:])
        return entry

    def wait_dialog(self, title, after=0, timeout=10):
        return self.wait_trace(lambda e: e["event"] == "dialog-open" and
                               e["dialog"]["title"] == title, timeout, after)["dialog"]

    def open_dialog(self):
        """The dialog on top now (the last opened and not yet closed), or None."""
        stack = []
        for entry in self.trace():
            if entry["event"] == "dialog-open":
                stack.append(entry["dialog"])
            elif entry["event"] == "dialog-command" and stack:
                stack[-1] = entry["dialog"]
            elif entry["event"] == "dialog-closed" and stack:
                stack.pop()
        return stack[-1] if stack else None
