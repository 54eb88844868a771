// The example page's file URLs, from which it plays a sound's preview: each
// absolute path the extension's system writes, POSIX or Windows, becomes the
// URL of that file. Nothing here needs a display.
"use strict";

const assert = require("assert");
const fs = require("fs");
const path = require("path");
const test = require("node:test");
const vm = require("vm");

// The page's script as the browser runs it: a classic script whose function
// becomes a global.
const FILE_URL_JS = path.join(__dirname, "..", "..", "examples", "page", "file_url.js");
const page = vm.createContext({});
vm.runInContext(fs.readFileSync(FILE_URL_JS, "utf8"), page, { filename: FILE_URL_JS });

const FILE_URLS = [ // [path, its file URL]
  ["/home/me/Sounds/rain.wav", "file:///home/me/Sounds/rain.wav"],
  ["/home/me/a b#1?50%.wav", "file:///home/me/a%20b%231%3F50%25.wav"],
  ["/home/me/Café/é.wav", "file:///home/me/Caf%C3%A9/%C3%A9.wav"],
  ["/mnt/C:/back\\slash.wav", "file:///mnt/C%3A/back%5Cslash.wav"],
  ["C:\\Users\\Ann\\Sounds\\a b.wav", "file:///C:/Users/Ann/Sounds/a%20b.wav"],
  ["C:/Users/Ann/Sounds/a b.wav", "file:///C:/Users/Ann/Sounds/a%20b.wav"],
  ["d:\\Mixed/separators\\x.wav", "file:///d:/Mixed/separators/x.wav"],
  ["C:\\Sounds\\#1 ?50%\\Café.wav", "file:///C:/Sounds/%231%20%3F50%25/Caf%C3%A9.wav"],
  ["C:\\rain.wav", "file:///C:/rain.wav"],
  ["\\\\server\\share\\x.wav", "file://server/share/x.wav"],
  ["\\\\server\\share/My Sounds\\a#b.wav", "file://server/share/My%20Sounds/a%23b.wav"],
];

for (const [file, url] of FILE_URLS) {
  test(`${file} is played from ${url}`, () => {
    assert.strictEqual(page.fileUrl(file), url);
    // A browser reads the URL as written: nothing re-encoded, nothing refused.
    assert.strictEqual(new URL(url).href, url);
  });
}
