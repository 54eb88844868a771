// Whether Windows has a WebView2 runtime, which draws the helper's page.
// Without one the helper runs on, silently and without a page: the kit says
// why the hot key then shows nothing. Microsoft's way to tell ("Detect if a
// WebView2 Runtime is already installed"): the runtime's version, `pv`, under
// its EdgeUpdate client key, per machine (the 32-bit view of a 64-bit
// Windows) or per user; missing, empty or 0.0.0.0 means none.
"use strict";

const { execFileSync } = require("child_process");
const { kitError } = require("./errors");

const CLIENT = "{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
const KEYS = [
  `HKLM\\SOFTWARE\\WOW6432Node\\Microsoft\\EdgeUpdate\\Clients\\${CLIENT}`,
  `HKCU\\Software\\Microsoft\\EdgeUpdate\\Clients\\${CLIENT}`,
];
const QUERY_TIMEOUT_MS = 5000;

// The text `reg query KEY /v pv` prints; throws when the key or value is
// missing (reg's status 1).
function regQuery(key) {
  return execFileSync("reg", ["query", key, "/v", "pv"], {
    encoding: "utf8",
    stdio: ["ignore", "pipe", "ignore"],
    timeout: QUERY_TIMEOUT_MS,
    windowsHide: true,
  });
}

// The value of pv in reg's output ("    pv    REG_SZ    120.0.2210.91"),
// or "" when there is none.
function pvValue(output) {
  const found = /^[ \t]*pv[ \t]+REG_SZ[ \t]*([^\r\n]*)/im.exec(output);
  return found ? found[1].trim() : "";
}

// The installed runtime's version, or null. `query` reads one key, as
// regQuery does.
function installedRuntimeVersion(query = regQuery) {
  for (const key of KEYS) {
    let version;
    try {
      version = pvValue(query(key));
    } catch (error) {
      continue;
    }
    if (version && version !== "0.0.0.0") return version;
  }
  return null;
}

// The error that tells the extension its helper will show no page, or null:
// only Windows has the runtime to miss.
function missingRuntime(platform = process.platform, query = regQuery) {
  if (platform !== "win32" || installedRuntimeVersion(query)) return null;
  return kitError("WEBVIEW2_RUNTIME_MISSING",
                  "no WebView2 runtime is installed: the helper runs, but its panel stays " +
                    "empty until one is (https://developer.microsoft.com/microsoft-edge/webview2/)");
}

module.exports = { KEYS, pvValue, installedRuntimeVersion, missingRuntime };
