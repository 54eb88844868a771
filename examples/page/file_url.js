// The file URL that plays a sound file, for its absolute path as the
// extension's system writes it. The path's own form decides, not the system
// the page runs on:
//   "/home/me/a b.wav"        file:///home/me/a%20b.wav
//   "C:\Users\Ann\a b.wav"    file:///C:/Users/Ann/a%20b.wav (either separator)
//   "\\server\share\a.wav"    file://server/share/a.wav
// Each name between separators is percent-encoded, so "#", "?", "%" and
// spaces stay part of it; in a POSIX path a backslash belongs to a name.
// The page's only global besides Tallo.
"use strict";

function fileUrl(path) {
  const urlPath = (names, separator) => names.split(separator).map(encodeURIComponent).join("/");
  const windowsSeparator = /[\\/]/;
  if (/^[A-Za-z]:[\\/]/.test(path)) {
    return "file:///" + path.slice(0, 2) + urlPath(path.slice(2), windowsSeparator);
  }
  if (path.startsWith("\\\\")) return "file://" + urlPath(path.slice(2), windowsSeparator);
  return "file://" + urlPath(path, "/");
}
