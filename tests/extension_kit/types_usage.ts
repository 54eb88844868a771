// An extension written against the kit's declarations, as an author would:
// the compatibility test compiles it with tsc --strict.
import {
  start, testChannel, Answer, Command, ErrorCode, ExitStatus, Helper, HelperInfo, KitError,
  PageError, Search, TestDriver, UnansweredReason,
} from "../../extension-kit";

async function run(): Promise<void> {
  const helper = await start({
    program: "/ext/helper/tallo-helper",
    ext: "/ext/page",
    data: "/tmp/tallo",
    sounds: { sounds: [] },
    online: { online: true },
    key: 49,
    mods: 2048,
    preload: true,
    anyApp: false,
    test: true,
    startTimeoutMs: 20000,
    stopTimeoutMs: 3000,
    async onCommand(command: Command, self: Helper): Promise<void> {
      if (command.cmd === "fav") return self.setSounds({ sounds: [] });
      if (command.id === "") throw new Error(`No sound for ${command.cmd}`);
    },
  });
  const info: HelperInfo | null = helper.info;
  if (info) info.pid.toFixed();
  await helper.setSounds({ sounds: [{ id: "rain", name: "Rain" }] });
  await helper.setOnline({ online: true, results: { rid: 1, sounds: [] } });
  helper
    .on("search", (search: Search) => search.srcs.concat(search.q))
    .on("answered", (command: Command, answer: Answer) => answer.ok || command.seq)
    .on("unanswered", (command: Command, answer: Answer, reason: UnansweredReason) => reason)
    .on("commandFailed", (command: Command, error: KitError) => error.code === "HANDLER_FAILED")
    .on("exit", (status: ExitStatus) => status.code === null && status.signal)
    .on("restart", (restarted: HelperInfo) => restarted.key)
    .once("restartFailed", (error: KitError) => error.exitCode)
    .once("warning", (error: KitError) => error.code === "WEBVIEW2_RUNTIME_MISSING");
  // @ts-expect-error: a search is no exit status
  helper.on("search", (status: ExitStatus) => status.signal);
  const quiet = () => undefined;
  helper.on("exit", quiet).off("exit", quiet).removeAllListeners("search");

  // With `test: true` the test channel is there, no check needed.
  const state = await helper.test.state();
  const shown = await helper.test.show();
  await helper.test.show(state.frame.x, state.frame.y + state.frame.height);
  const result: string | null = await helper.test.eval("document.title");
  const { errors, dropped }: { errors: PageError[]; dropped: number } = await helper.test.errors();
  errors.map((error) => `${error.kind} ${error.source}:${error.line} ${error.message} ${dropped}`);
  await helper.test.snap(`/tmp/${result}-${shown.visible}.png`);
  await helper.test.hide();
  await helper.stop();

  const plain = await start({ program: "p", ext: "e", data: "d", onCommand() {} });
  const none: null = plain.test;
  const beside: TestDriver = testChannel("/tmp/tallo");
  await beside.state();
  return none === null ? undefined : undefined;
}

run().catch((error: KitError) => {
  const code: ErrorCode = error.code;
  if (code === "ENDED_BEFORE_READY") return [error.exitCode, error.signal, error.cause];
  return code;
});
