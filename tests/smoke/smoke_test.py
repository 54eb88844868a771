#!/usr/bin/env python3
"""Smoke test of an installed helper, on Linux, macOS and Windows alike.

usage: smoke_test.py HELPER

Starts HELPER (the program an extension starts) in test mode on a page that
records every call the helper makes into it, then drives it through the test
command channel: state, show at a point, state (visible and key), eval of
what the page was told, snap (a PNG of the panel's size at the screen's
scale), hide, and the end an extension gives it: SIGTERM, after which the
helper must end with status 0; on Windows, which has no SIGTERM,
TerminateProcess, which ends it at once with the status that Python's kill()
passes, 1, and after which the files it wrote must still be whole.
Stops with a message at the first wrong answer, followed by what it saw
last: the last reply to `state` and the snapshot's size in pixels against
the panel's frame, so that a failure on a Mac nobody can watch can be read
from its log. Needs only Python 3.
"""

import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e", "fixture",
                       "tallo.html")
START_SECONDS = 30  # the helper writes helper.json once its panel and page exist
REPLY_SECONDS = 20
PAGE_SECONDS = 30  # a show before the page has loaded waits for the load
EXIT_SECONDS = 10
REPLACE_SECONDS = 1
SHOW_AT = (300, 400)
PANEL_WIDTH = 460
WINDOWS = os.name == "nt"
TERMINATED_STATUS = 1  # what Popen.kill() hands TerminateProcess


class Failure(Exception):
    pass


def wait_for(what, seconds, probe):
    """probe() until it returns something other than None, or fail."""
    deadline = time.monotonic() + seconds
    while True:
        found = probe()
        if found is not None:
            return found
        if time.monotonic() > deadline:
            raise Failure("no %s within %g s" % (what, seconds))
        time.sleep(0.05)


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return None


def write_whole(path, text):
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as f:
        f.write(text)
    # Windows refuses to replace a file while a reader holds it without
    # sharing its deletion; the reader lets go within moments.
    deadline = time.monotonic() + REPLACE_SECONDS
    while True:
        try:
            os.replace(temporary, path)
            return
        except PermissionError:
            if not WINDOWS or time.monotonic() > deadline:
                raise
            time.sleep(0.02)


class Seen:
    """What the helper showed so far, told when the test fails."""

    def __init__(self):
        self.last_state = None
        self.snapshot = None

    def report(self):
        state = json.dumps(self.last_state) if self.last_state else "none"
        return ("last state reply: %s\nsnapshot: %s" % (state, self.snapshot or "none taken"))


class Channel:
    def __init__(self, data, seen):
        self.data = data
        self.seen = seen
        self.last_id = 0

    def send(self, command):
        self.last_id += 1
        command = dict(command, id=self.last_id)
        write_whole(os.path.join(self.data, "test.json"), json.dumps(command))
        reply_path = os.path.join(self.data, "test-out.json")

        def reply():
            answer = read_json(reply_path)
            if isinstance(answer, dict) and answer.get("id") == self.last_id:
                return answer
            return None

        answer = wait_for('reply to "%s"' % command["do"], REPLY_SECONDS, reply)
        if command["do"] == "state":
            self.seen.last_state = answer
        return answer


def expect(condition, message):
    if not condition:
        raise Failure(message)


def parse_frame(text):
    numbers = re.fullmatch(r"\{\{(\S+), (\S+)\}, \{(\S+), (\S+)\}\}", text or "")
    expect(numbers is not None, "frame %r is not {{x, y}, {width, height}}" % text)
    return [float(n) for n in numbers.groups()]


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    expect(len(header) == 24 and header[:8] == b"\x89PNG\r\n\x1a\n" and header[12:16] == b"IHDR",
           "%s is not a PNG file" % path)
    return struct.unpack(">II", header[16:24])


def page_calls(channel):
    reply = channel.send({"do": "eval", "js": "JSON.stringify(calls)"})
    expect(reply.get("error") is None, "eval failed: %s" % reply.get("error"))
    return [call["fn"] for call in json.loads(reply["result"])]


def drive(helper, channel, data):
    started = wait_for("helper.json", START_SECONDS,
                       lambda: read_json(os.path.join(data, "helper.json")))
    expect(started.get("pid") == helper.pid,
           "helper.json names process %s, not %s" % (started.get("pid"), helper.pid))

    state = channel.send({"do": "state"})
    expect(set(state) == {"id", "visible", "key", "hotkey", "frame"},
           "state replied with the keys %s" % sorted(state))
    expect(state["visible"] is False, "the panel is visible before any show")

    channel.send({"do": "show", "x": SHOW_AT[0], "y": SHOW_AT[1]})

    def shown_state():
        state = channel.send({"do": "state"})
        return state if state["visible"] else None

    state = wait_for("visible panel after show", PAGE_SECONDS, shown_state)
    expect(state["key"] is True, "the shown panel is not the key window")
    x, y, width, height = parse_frame(state["frame"])
    expect(width == PANEL_WIDTH, "the panel is %g wide, not %g" % (width, PANEL_WIDTH))
    expect(x <= SHOW_AT[0] <= x + width, "the panel (%s) is not at x %g" % (state["frame"],
                                                                            SHOW_AT[0]))

    calls = page_calls(channel)
    expect("open" in calls, "the page was not opened; it was told %s" % calls)

    scale = channel.send({"do": "eval", "js": "window.devicePixelRatio"})["result"]
    snap = os.path.join(data, "smoke.png")
    reply = channel.send({"do": "snap", "path": snap})
    expect(reply.get("done") is True, "snap replied %s" % reply)
    expected = (round(width * float(scale)), round(height * float(scale)))
    size = png_size(snap)
    channel.seen.snapshot = ("%dx%d pixels for the frame %s at scale %s (%dx%d expected)"
                             % (size + (state["frame"], scale) + expected))
    expect(size == expected, "the snapshot is %dx%d pixels, not %dx%d" % (size + expected))

    reply = channel.send({"do": "hide"})
    expect(reply.get("visible") is False, "the panel is still visible after hide")
    closed = page_calls(channel).count("closed")
    expect(closed == 1, "the page was told closed() %d times for one hide" % closed)

    end(helper, data)


def end(helper, data):
    """Ends the helper as the extension kit does."""
    if WINDOWS:
        helper.kill()
        how, expected = "TerminateProcess", TERMINATED_STATUS
    else:
        helper.send_signal(signal.SIGTERM)
        how, expected = "SIGTERM", 0
    try:
        status = helper.wait(EXIT_SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure("the helper did not end within %g s of %s" % (EXIT_SECONDS, how))
    expect(status == expected, "the helper ended with status %s after %s" % (status, how))
    if WINDOWS:
        # Ended at any moment, it leaves each file whole: it renames every
        # one into place.
        for name in ("helper.json", "test-out.json"):
            expect(read_json(os.path.join(data, name)) is not None,
                   "%s is not whole JSON after TerminateProcess" % name)


def start_helper(program, scratch, options=(), parent=None):
    """Starts PROGRAM in test mode on the fixture page, with its data and
    extension folders in SCRATCH, watching PARENT (by default this process):
    (process, data folder)."""
    data = os.path.join(scratch, "data")
    ext = os.path.join(scratch, "ext")
    os.mkdir(data)
    os.mkdir(ext)
    shutil.copy(FIXTURE, os.path.join(ext, "tallo.html"))
    helper = subprocess.Popen([program, "--test", "--data", data, "--ext", ext,
                               "--parent", str(parent or os.getpid())] + list(options))
    return helper, data


def end_helper(helper):
    if helper.poll() is None:
        helper.kill()
        helper.wait()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[2])
    scratch = tempfile.mkdtemp(prefix="tallo-smoke-")
    seen = Seen()
    helper, data = start_helper(sys.argv[1], scratch)
    try:
        drive(helper, Channel(data, seen), data)
    except Failure as failure:
        print("smoke test FAILED: %s\n%s" % (failure, seen.report()), file=sys.stderr)
        return 1
    finally:
        end_helper(helper)
        shutil.rmtree(scratch, ignore_errors=True)
    print("smoke test passed: %s" % sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
