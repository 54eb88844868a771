// Types of tallo-helper-kit: the extension's side of tallo-helper.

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

export interface StartOptions {
  /** The program to start: tallo-helper (on Linux the launcher, libexec/tallo-helper beside it). */
  program: string;
  /** The folder holding the page, tallo.html. */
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
  /** Written as "online.json" before the helper starts: what Tallo.setOnline gets. */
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
  key: boolean;
  hotkey: boolean;
  /** The panel's frame: origin at its bottom-left corner, y pointing up. */
  frame: { x: number; y: number; width: number; height: number };
}

/** The helper's test channel; only with `test: true`. One command at a time. */
export interface TestDriver {
  /** Shows the panel for the point (x, y), in screen coordinates with y pointing up. */
  show(x: number, y: number): Promise<{ visible: boolean; key: boolean }>;
  hide(): Promise<{ visible: boolean }>;
  state(): Promise<PanelState>;
  /** The script's value as text, or null; rejects with the page's error text. */
  eval(js: string): Promise<string | null>;
  /** Writes a PNG of the page to `file`; resolves with its absolute path. */
  snap(file: string): Promise<string>;
}

export interface Helper {
  /** The running helper's announcement; null while it is being restarted and after stop(). */
  readonly info: HelperInfo | null;
  /** The absolute path of the data directory. */
  readonly dataDir: string;
  /** The test channel, or null without `test: true`. */
  readonly test: TestDriver | null;

  /** Replaces "sounds.json", whole. */
  setSounds(value: unknown): void;
  /** Replaces "online.json", whole. */
  setOnline(value: unknown): void;
  /** SIGTERM, then SIGKILL after the stop timeout; releases the data directory. */
  stop(): Promise<void>;

  /** The page searched. */
  on(event: "search", listener: (search: Search) => void): this;
  /** An answer was written to "status.json". */
  on(event: "answered", listener: (command: Command, answer: Answer) => void): this;
  /** The answer to an "add" or "replace" came when the helper no longer awaited it. */
  on(event: "unanswered",
     listener: (command: Command, answer: Answer, reason: UnansweredReason) => void): this;
  /** The handler failed for a command that is not answered ("fav"), or an answer could not be
   * written. */
  on(event: "commandFailed", listener: (command: Command, error: unknown) => void): this;
  /** The helper ended unexpectedly; a restart follows after a pause. */
  on(event: "exit", listener: (status: ExitStatus) => void): this;
  /** A restarted helper is up. */
  on(event: "restart", listener: (info: HelperInfo) => void): this;
  /** A restart failed; another follows after a longer pause. */
  on(event: "restartFailed", listener: (error: Error) => void): this;
  once: Helper["on"];
  off(event: string, listener: (...args: any[]) => void): this;
}

/**
 * Starts the helper: checks the program and the data directory, locks the
 * directory, clears an earlier run's files, writes `sounds` and `online`, and
 * resolves once "helper.json" names the started process. Rejects with a reason
 * a person understands otherwise.
 */
export function start(options: StartOptions): Promise<Helper>;

/**
 * The test channel of a helper that another process started with `test: true`
 * on `dataDir`: for a test script beside the extension.
 */
export function testChannel(dataDir: string): TestDriver;
