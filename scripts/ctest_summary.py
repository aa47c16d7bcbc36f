"""Turns the log of one ctest run into the test command's summary line for its configuration:
the results counted per group of tests, e.g.
  win32: e2e 7/7 passed, win tests 2/2 passed, checks 2/2 passed
A group with failures names them; skipped tests are counted apart from the passed ones.
Usage: ctest_summary.py CONFIG LOG [NOTE]  (NOTE is added to the e2e group, e.g. its scope)"""

import re
import sys

RESULT = re.compile(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.*\s*(?:\*\*\*)?(Passed|Failed|Skipped|Not Run|"
                    r"Timeout|Exception)")

GROUPS = [  # (name, test name pattern), first match wins
    ("e2e", re.compile(r"^e2e\.")),
    ("browser e2e", re.compile(r"^web\.")),
    ("Linux program e2e", re.compile(r"^linux\.")),
    ("win tests", re.compile(r"^win_tests")),
    ("32-bit probe", re.compile(r"^wine32_probe$")),
    ("fuzz smoke runs", re.compile(r"_smoke$")),
]


ORDER = ["unit", "fuzz smoke runs", "Linux program e2e", "win tests", "e2e", "browser e2e",
         "checks", "32-bit probe"]


def group_of(test, config):
    for name, pattern in GROUPS:
        if pattern.search(test):
            return name
    return "unit" if config == "native" else "checks"


def main():
    config, log = sys.argv[1], sys.argv[2]
    note = sys.argv[3] if len(sys.argv) > 3 else ""
    groups = {}
    with open(log, errors="replace") as lines:
        for line in lines:
            match = RESULT.match(line)
            if match:
                test, status = match.groups()
                groups.setdefault(group_of(test, config), []).append((test, status))
    if not groups:
        print("%s: no tests ran" % config)
        return
    parts = []
    for name in ORDER:
        results = groups.get(name)
        if not results:
            continue
        passed = sum(1 for _, status in results if status == "Passed")
        skipped = sum(1 for _, status in results if status == "Skipped")
        failed = [test for test, status in results if status not in ("Passed", "Skipped")]
        counted = len(results) - skipped
        counts = ["%d/%d passed" % (passed, counted)] if counted else []
        if skipped:
            counts.append("%d skipped" % skipped)
        text = "%s %s" % (name, ", ".join(counts))
        if failed:
            text += " (FAILED: %s)" % " ".join(failed)
        if name == "e2e" and note:
            text += " [%s]" % note
        parts.append(text)
    print("%s: %s" % (config, "; ".join(parts)))


if __name__ == "__main__":
    main()
