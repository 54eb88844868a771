// Every rejection and error event of the kit carries a stable `code`, so that
// an extension tells one failure from another without reading its text; the
// README's table lists them. `cause` holds the system's error underneath,
// `exitCode` and `signal` how a helper that ended did so.
"use strict";

const CODES = [
  "INVALID_OPTION", // start(): an option of the wrong type
  "NOT_JSON", // a value that JSON cannot hold
  "PROGRAM_NOT_FOUND", // the program, or on Linux libexec/tallo-helper beside it
  "PROGRAM_NOT_EXECUTABLE",
  "PAGE_NOT_FOUND", // `ext` is no readable folder holding a readable tallo.html
  "DATA_DIR_NOT_CREATABLE",
  "DATA_DIR_NOT_WRITABLE",
  "DATA_DIR_IN_USE", // another live process, or an earlier run's helper that will not end
  "SPAWN_FAILED", // the system refused to start the program
  "ENDED_BEFORE_READY", // with exitCode or signal
  "START_TIMEOUT", // no helper.json naming the helper within startTimeoutMs
  "WRITE_FAILED", // a file of the data directory could not be written
  "HANDLER_FAILED", // onCommand failed for a command that is not answered
  "TEST_NO_REPLY", // the test channel did not reply in time
  "TEST_SCRIPT_FAILED", // the page's script threw
  "TEST_NO_SNAPSHOT", // the helper wrote no image
  "WEBVIEW2_RUNTIME_MISSING", // Windows: the helper runs, without a page to show
];

// An Error (or TypeError) with its code and the details given:
// {cause, exitCode, signal}.
function kitError(code, message, details, Kind) {
  if (CODES.indexOf(code) < 0) throw new RangeError(`unknown error code ${code}`);
  const error = new (Kind || Error)(message);
  error.code = code;
  const extra = details || {};
  for (const name of ["cause", "exitCode", "signal"]) {
    if (extra[name] !== undefined) error[name] = extra[name];
  }
  return error;
}

module.exports = { CODES, kitError };
