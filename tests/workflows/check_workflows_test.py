#!/usr/bin/env python3
"""The workflow check finds each fault of faulty/faulty.yml on its line.

usage: check_workflows_test.py CHECKED_VERSIONS
"""

import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# (line, what the fault's message must contain)
EXPECTED = [
    (7, "runs-on: macos-14 is not among the images checked"),
    (9, "uses: actions/checkout@v4 is not an action at a major release checked"),
    (10, "uses: actions/checkout@main is not an action at a major release checked"),
    (16, "run: warning: Use 'cd ... || exit' or 'cd ... || return' in case cd fails. [SC2164]"),
    (20, "runs-on: ubuntu-22.04 is not among the images checked"),
    (25, "runs-on: windows-2019 is not among the images checked"),
    # PowerShell by default on Windows, or named: nothing here checks it.
    (27, "run: a pwsh block, which shellcheck cannot read"),
    (29, "run: warning: Use 'cd ... || exit' or 'cd ... || return' in case cd fails. [SC2164]"),
    (31, "run: a powershell block, which shellcheck cannot read"),
    # The job's default shell, bash, is checked on Windows too.
    (38, "run: warning: Use 'cd ... || exit' or 'cd ... || return' in case cd fails. [SC2164]"),
    (40, "run: a cmd block, which shellcheck cannot read"),
]


def main():
    folder = os.path.join(HERE, "faulty")
    result = subprocess.run([sys.executable, os.path.join(HERE, "check_workflows.py"), folder,
                             sys.argv[1]], capture_output=True, text=True, check=False)
    prefix = os.path.join(folder, "faulty.yml") + ":"
    found = []
    for line in result.stdout.splitlines():
        if line.startswith(prefix):
            number, message = line[len(prefix):].split(": ", 1)
            found.append((int(number), message))
    missing = [(n, text) for n, text in EXPECTED
               if not any(n == m and text in message for m, message in found)]
    unexpected = [(m, message) for m, message in found
                  if not any(n == m and text in message for n, text in EXPECTED)]
    if result.returncode != 1 or missing or unexpected:
        print("exit status %d (1 expected)" % result.returncode)
        for n, text in missing:
            print("not reported: line %d: %s" % (n, text))
        for m, message in unexpected:
            print("reported but not expected: line %d: %s" % (m, message))
        print("the check's output:\n" + result.stdout + result.stderr)
        return 1
    print("each of the %d faults reported on its line" % len(EXPECTED))
    return 0


if __name__ == "__main__":
    sys.exit(main())
