// tallo-helper for the extension that starts it: start(options) resolves with
// a running helper whose exchange files, commands, restarts and end this
// module looks after. The README's "How an extension uses the helper" is the
// reference; index.d.ts gives the types.
"use strict";

const { Helper } = require("./lib/helper");

// Resolves once the helper is up, with the Helper; rejects with a reason a
// person understands when it cannot be started.
function start(options) {
  return new Promise((resolve) => resolve(new Helper(options))).then((helper) => helper.start());
}

module.exports = { start };
