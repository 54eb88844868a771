// Types of tallo-helper-kit: the extension's side of tallo-helper.

import { EventEmitter } from "events";

/** What the helper wrote into "helper.json" once it was up. */
export interface HelperInfo {
  /** The helper's process id: the child this module started. */
  pid: number;
  /** The hot key, a macOS virtual key code. */
  key: number;
  /** The hot key's modifiers, a Carbon mask. */
  mods: number;
}

/** A command from "cmd.json". */
export interface Command {
  /** Wall-clock milliseconds modulo 10^9 (never 0); tells a new command from the last. */
  seq: number;
  cmd: "fav" | "add" | "replace";
  /** The sound's id, as the page gave it. */
  id: string;
  /** For "fav": whether the sound is now a favourite. */
  on?: boolean;
}

/** A search from "search.json". */
export interface Search {
  /** The page's request number. */
  rid: number;
  /** The text typed. */
  q: string;
  /** The sources to search. */
  srcs: string[];
}

/** An answer in "status.json". */
export interface Answer {
  seq: number;
  ok: boolean;
  /** The text the panel shows, for a failure. */
  msg?: string;
}

/** How the helper ended: its exit status, or the signal that ended it. */
export interface ExitStatus {
  code: number | null;
  signal: string | null;
}

/** Why an answer was not written: "late" (60 s after the command), "replaced"
 * (a newer "add" or "replace" came), "ended" (the helper ended), "stopped". */
export type UnansweredReason = "late" | "replaced" | "ended" | "stopped";

/** The `code` of every error the kit rejects with or emits (README: "Error codes"). */
export type ErrorCode =
  | "INVALID_OPTION"
  | "NOT_JSON"
  | "PROGRAM_NOT_FOUND"
  | "PROGRAM_NOT_EXECUTABLE"
  | "PAGE_NOT_FOUND"
  | "DATA_DIR_NOT_CREATABLE"
  | "DATA_DIR_NOT_WRITABLE"
  | "DATA_DIR_IN_USE"
  | "SPAWN_FAILED"
  | "ENDED_BEFORE_READY"
  | "START_TIMEOUT"
  | "WRITE_FAILED"
  | "HANDLER_FAILED"
  | "TEST_NO_REPLY"
  | "TEST_SCRIPT_FAILED"
  | "TEST_NO_SNAPSHOT"
  | "WEBVIEW2_RUNTIME_MISSING";

/** Every code, as a list. */
export const CODES: readonly ErrorCode[];

/** An error of the kit: a TypeError for INVALID_OPTION and NOT_JSON, an Error otherwise. */
export interface KitError extends Error {
  code: ErrorCode;
  /** The system's error underneath (or, for HANDLER_FAILED, what the handler threw). */
  cause?: unknown;
  /** ENDED_BEFORE_READY: the helper's exit status, or null when a signal ended it. */
  exitCode?: number | null;
  /** ENDED_BEFORE_READY: the signal that ended the helper, or null. */
  signal?: string | null;
}

export interface StartOptions {
  /** The program to start: tallo-helper (on Linux the launcher, libexec/tallo-helper beside it;
   * on Windows tallo-helper.exe, WebView2Loader.dll beside it). */
  program: string;
  /** The folder holding the page, tallo.html; checked before anything starts. */
  ext: string;
  /** The data directory; created when missing. One helper at a time may use it. */
  data: string;
  /**
   * Carries out a command. Returning (or resolving) means success; throwing (or
   * rejecting) an Error means failure, and its message is the text the panel
   * shows. Only "add" and "replace" are answered; it may be called again while
   * an earlier call still runs. `helper` is the helper that wrote the command.
   */
  onCommand(command: Command, helper: Helper): unknown;
  /** Written as "sounds.json" before the helper starts: what the page's Tallo.setData gets. */
  sounds?: unknown;
  /** Written as "online.json" before the helper starts: what Tallo.setOnline gets first. */
  online?: unknown;
  /** The hot key as a macOS virtual key code; the helper's default is 49, Space. */
  key?: number;
  /** Its modifiers: cmd 256, shift 512, option 2048, control 4096; the default is 2048. */
  mods?: number;
  /** The process whose end ends the helper; this process by default. */
  parent?: number;
  /** Pass --preload (the default): a changed library reaches a loaded page before it opens. */
  preload?: boolean;
  /** Pass --any-app: the hot key registered whatever application is in front, and nothing else. */
  anyApp?: boolean;
  /** Pass --test: the test channel (Helper.test) and a hot key registered whatever is in front. */
  test?: boolean;
  /** How long the helper may take to write "helper.json"; 20000 by default. */
  startTimeoutMs?: number;
  /** How long after SIGTERM the helper is killed; 3000 by default. */
  stopTimeoutMs?: number;
}

/** The reply to "state". */
export interface PanelState {
  visible: boolean;
  /** Whether the panel has the keyboard now. */
  key: boolean;
  hotkey: boolean;
  /** The panel's frame: origin at its bottom-left corner, y pointing up. */
  frame: { x: number; y: number; width: number; height: number };
}

/** An error of the page that test mode kept: uncaught ("error"; a Tallo function that throws
 * when the helper calls it included) or a promise rejected with no handler ("rejection"). */
export interface PageError {
  kind: "error" | "rejection";
  message: string;
  /** The script's URL, or "" when the engine does not say. */
  source: string;
  /** 0 when the engine does not say. */
  line: number;
  column: number;
}

/**
 * The helper's test channel. Each command goes through "test.json", which the
 * helper reads once a tick (0.15 s): a command takes up to a tick more than
 * the same action by a user. One command at a time; later ones wait.
 */
export interface TestDriver {
  /**
   * Shows the panel for the point (x, y), in screen coordinates with y pointing up; 400 and 600
   * by default. Resolves once a visible panel has the keyboard, or after 2 s with `key` false.
   */
  show(x?: number, y?: number): Promise<{ visible: boolean; key: boolean }>;
  hide(): Promise<{ visible: boolean }>;
  state(): Promise<PanelState>;
  /** The script's value as text, or null; rejects with TEST_SCRIPT_FAILED and the page's error. */
  eval(js: string): Promise<string | null>;
  /** The page's errors kept so far, oldest first (the latest 100), and how many older ones were
   * dropped. */
  errors(): Promise<{ errors: PageError[]; dropped: number }>;
  /** Writes a PNG of the page to `file`; resolves with its absolute path. */
  snap(file: string): Promise<string>;
}

/** The events of a Helper, with their listeners' arguments. */
export interface HelperEvents {
  /** The page searched. */
  search: [search: Search];
  /** An answer was written to "status.json". */
  answered: [command: Command, answer: Answer];
  /** The answer to an "add" or "replace" came when the helper no longer awaited it. */
  unanswered: [command: Command, answer: Answer, reason: UnansweredReason];
  /** The handler failed for a command that is not answered ("fav": HANDLER_FAILED), or an answer
   * could not be written (WRITE_FAILED). */
  commandFailed: [command: Command, error: KitError];
  /** The helper ended unexpectedly; a restart follows after a pause. */
  exit: [status: ExitStatus];
  /** A restarted helper is up. */
  restart: [info: HelperInfo];
  /** A restart failed, with the code a start would have; another follows after a longer pause. */
  restartFailed: [error: KitError];
  /** Right after start resolved, something the helper lacks without stopping: on Windows, no
   * WebView2 runtime (WEBVIEW2_RUNTIME_MISSING), so its panel stays empty. */
  warning: [error: KitError];
}

export type HelperEvent = keyof HelperEvents;

export interface Helper<Test extends TestDriver | null = TestDriver | null> extends EventEmitter {
  /** The running helper's announcement; null while it is being restarted and after stop(). */
  readonly info: HelperInfo | null;
  /** The absolute path of the data directory. */
  readonly dataDir: string;
  /** The test channel with `test: true`, else null. */
  readonly test: Test;

  /** Replaces "sounds.json", the library, whole, without blocking: resolves once it is in place.
   * Rejects with NOT_JSON (a TypeError, before anything is written) or WRITE_FAILED. */
  setSounds(value: unknown): Promise<void>;
  /** Replaces "online.json", the live channel, whole: an open page gets the value within a tick
   * through Tallo.setOnline. Resolves and rejects as setSounds. */
  setOnline(value: unknown): Promise<void>;
  /** SIGTERM, then SIGKILL after the stop timeout (on Windows TerminateProcess at once); releases
   * the data directory. Resolves once the helper has ended; the web view's own processes may
   * outlive it by a second or two. */
  stop(): Promise<void>;

  on<E extends HelperEvent>(event: E, listener: (...args: HelperEvents[E]) => void): this;
  once<E extends HelperEvent>(event: E, listener: (...args: HelperEvents[E]) => void): this;
  off<E extends HelperEvent>(event: E, listener: (...args: HelperEvents[E]) => void): this;
  addListener<E extends HelperEvent>(event: E, listener: (...args: HelperEvents[E]) => void): this;
  removeListener<E extends HelperEvent>(event: E,
                                        listener: (...args: HelperEvents[E]) => void): this;
  emit<E extends HelperEvent>(event: E, ...args: HelperEvents[E]): boolean;
}

/**
 * Starts the helper: checks the program, the page and the data directory,
 * locks the directory, clears an earlier run's files, writes `sounds` and
 * `online`, and resolves once "helper.json" names the started process.
 * Rejects with a KitError whose `code` says why otherwise.
 */
export function start(options: StartOptions & { test: true }): Promise<Helper<TestDriver>>;
export function start(options: StartOptions & { test?: false }): Promise<Helper<null>>;
export function start(options: StartOptions): Promise<Helper>;

/**
 * The test channel of a helper that another process started with `test: true`
 * on `dataDir`: for a test script beside the extension.
 */
export function testChannel(dataDir: string): TestDriver;
