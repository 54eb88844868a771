#!/usr/bin/env python3
"""What a first run on a Mac records about a helper, beside the smoke test.

usage: probes.py HELPER

Each probe starts HELPER in test mode on the smoke test's fixture page and
prints one line, PASS, FAIL or INFO, then the probe's name and what it saw:
- which hot keys the system lets the helper register (Option-Space, the
  default, is reported refused by macOS 15.0; the README's recommendation
  must register);
- the text of a boolean's value through the test channel's "eval";
- the helper's memory when the panel opens on a 30 MB library, and again
  5 s later, after it has given large buffers back;
- that the parent watchdog still ends the helper within a few seconds after
  two idle minutes with the panel hidden, when the system may have
  throttled the helper's timers (App Nap).
Exits 1 when a probe fails. Used by scripts/mac-check.sh; needs only
Python 3.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # importing the smoke test leaves no cache beside it
import smoke_test  # noqa: E402
from smoke_test import Channel, Failure, Seen, read_json, wait_for  # noqa: E402

SPACE = 49
HOT_KEYS = [  # (name, --mods, must register)
    ("Option-Space", 2048, False),
    ("Control-Option-Space", 6144, False),
    ("Control-Option-Command-Space", 6400, True),
]
LIBRARY_MB = 30
IDLE_SECONDS = 120
WATCHDOG_SECONDS = 4  # the watchdog looks every 2 s


class Helper:
    """A helper in test mode in a scratch folder of its own, while in a with block."""

    def __init__(self, program, options=(), before_start=None, parent=None):
        self.program = program
        self.options = list(options)
        self.before_start = before_start
        self.parent = parent

    def __enter__(self):
        self.scratch = tempfile.mkdtemp(prefix="tallo-probe-")
        self.process, self.data = smoke_test.start_helper(self.program, self.scratch,
                                                          self.options, self.parent)
        if self.before_start:
            self.before_start(self.data)
        wait_for("helper.json", smoke_test.START_SECONDS,
                 lambda: read_json(os.path.join(self.data, "helper.json")))
        self.channel = Channel(self.data, Seen())
        return self

    def __exit__(self, *_):
        smoke_test.end_helper(self.process)
        shutil.rmtree(self.scratch, ignore_errors=True)


def rss_mb(pid):
    kilobytes = subprocess.run(["ps", "-o", "rss=", "-p", str(pid)], capture_output=True,
                               text=True, check=False).stdout.strip()
    return int(kilobytes) / 1024 if kilobytes else float("nan")


def write_library(data):
    entry = {"name": "Rain on a tin roof, recorded close", "file": "/Sounds/rain.wav",
             "tags": ["weather", "water", "roof"], "dur": 1.5, "fav": False}
    count = LIBRARY_MB * 1024 * 1024 // len(json.dumps(dict(entry, id="sound-000000")))
    sounds = [dict(entry, id="sound-%06d" % n) for n in range(count)]
    smoke_test.write_whole(os.path.join(data, "sounds.json"), json.dumps({"sounds": sounds}))


def probe_hot_keys(program):
    lines = []
    for name, mods, must in HOT_KEYS:
        with Helper(program, ["--key", str(SPACE), "--mods", str(mods)]) as helper:
            registered = helper.channel.send({"do": "state"})["hotkey"]
        verdict = "PASS" if registered or not must else "FAIL"
        lines.append((verdict if must else "INFO", "hot key %s (--mods %d)" % (name, mods),
                      "registered" if registered else "refused"))
    return lines


def probe_eval_boolean(program):
    with Helper(program) as helper:
        reply = helper.channel.send({"do": "eval", "js": "1 < 2"})
    return [("INFO", "eval of a boolean", json.dumps(reply.get("result")))]


def probe_memory(program):
    with Helper(program, before_start=write_library) as helper:
        channel = helper.channel
        channel.send({"do": "show", "x": 300, "y": 400})
        wait_for("visible panel", smoke_test.PAGE_SECONDS,
                 lambda: True if channel.send({"do": "state"})["visible"] else None)
        opened = rss_mb(helper.process.pid)
        channel.send({"do": "hide"})
        time.sleep(5)
        later = rss_mb(helper.process.pid)
    return [("INFO", "memory with a %d MB library" % LIBRARY_MB,
             "%.0f MB at the opening, %.0f MB 5 s later" % (opened, later))]


def probe_watchdog(program):
    parent = subprocess.Popen(["sleep", str(IDLE_SECONDS * 10)])
    try:
        with Helper(program, parent=parent.pid) as helper:
            time.sleep(IDLE_SECONDS)
            parent.kill()
            parent.wait()
            ended = time.monotonic()
            try:
                helper.process.wait(WATCHDOG_SECONDS * 5)
                took = time.monotonic() - ended
            except subprocess.TimeoutExpired:
                took = None
    finally:
        if parent.poll() is None:
            parent.kill()
            parent.wait()
    if took is None:
        return [("FAIL", "watchdog after %d idle s" % IDLE_SECONDS,
                 "the helper outlived its parent by %d s" % (WATCHDOG_SECONDS * 5))]
    verdict = "PASS" if took <= WATCHDOG_SECONDS else "FAIL"
    return [(verdict, "watchdog after %d idle s" % IDLE_SECONDS,
             "ended %.1f s after its parent" % took)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[2])
    program = sys.argv[1]
    failed = False
    for probe in (probe_hot_keys, probe_eval_boolean, probe_memory, probe_watchdog):
        try:
            lines = probe(program)
        except Failure as failure:
            lines = [("FAIL", probe.__name__[len("probe_"):].replace("_", " "), str(failure))]
        for verdict, name, detail in lines:
            print("%s %s: %s" % (verdict, name, detail), flush=True)
            failed = failed or verdict == "FAIL"
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
