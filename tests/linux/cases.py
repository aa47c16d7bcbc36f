"""Lists the Linux program's end-to-end cases for ctest, one id (module.Class.method) a line, so
each becomes a test of its own (tests/linux/tests.cmake)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))
from case_list import print_cases  # noqa: E402

if __name__ == "__main__":
    sys.exit(print_cases(HERE))
