// An extension written against the kit's declarations, as an author would:
// the compatibility test compiles it with tsc --strict.
import {
  start, testChannel, Answer, Command, ExitStatus, Helper, HelperInfo, Search, TestDriver,
  UnansweredReason,
} from "../../extension-kit";

async function run(): Promise<void> {
  const helper: Helper = await start({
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
  helper.setSounds({ sounds: [{ id: "rain", name: "Rain" }] });
  helper.setOnline(false);
  helper
    .on("search", (search: Search) => search.srcs.concat(search.q))
    .on("answered", (command: Command, answer: Answer) => answer.ok || command.seq)
    .on("unanswered", (command: Command, answer: Answer, reason: UnansweredReason) => reason)
    .on("commandFailed", (command: Command, error: unknown) => String(error))
    .on("exit", (status: ExitStatus) => status.code === null && status.signal)
    .on("restart", (restarted: HelperInfo) => restarted.key)
    .once("restartFailed", (error: Error) => error.message);
  if (helper.test) {
    const state = await helper.test.state();
    const shown = await helper.test.show(state.frame.x, state.frame.y + state.frame.height);
    const result: string | null = await helper.test.eval("document.title");
    await helper.test.snap(`/tmp/${result}-${shown.visible}.png`);
    await helper.test.hide();
  }
  await helper.stop();
  const beside: TestDriver = testChannel("/tmp/tallo");
  await beside.state();
}

run();
