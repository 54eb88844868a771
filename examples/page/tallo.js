// The example sound panel shown by tallo-helper.
//
// The helper calls four functions of the global `Tallo` and receives the
// messages this page posts to the handler "zad"; everything else is the
// page's own business.
//
// Sound data: the content of "sounds.json", handed to Tallo.setData.
//   {"sounds": [{"id": "rain", "name": "Rain on a tin roof",
//                "file": "/home/me/Sounds/rain.wav", "tags": ["weather", "loop"],
//                "dur": 1.5, "fav": false}, ...]}
//   "id" and "name" are required strings. "file" is an absolute path, POSIX
//   or Windows (played for a preview through fileUrl of file_url.js), "tags"
//   an array of strings, "dur" the length in seconds and "fav" whether the
//   sound is a favourite; each may be left out.
// The live channel: the content of "online.json", handed to Tallo.setOnline
// within a tick of each change, also while the panel is open. The extension
// says there whether it is online and answers each search:
//   {"online": true, "results": {"rid": 7, "sounds": [...]}}
//   "results" holds the sounds its catalogue found for the search numbered
//   "rid" (entries as in "sounds"); the page lists those of its latest search
//   below the library's own matches.
"use strict";

(() => {
  const MIN_HEIGHT = 60;
  const MAX_HEIGHT = 560;
  const MOST_ROWS = 100; // more would slow typing down; the count says how many match
  const HOVER_DELAY_MS = 250; // passing over a row on the way elsewhere stays silent
  const SEARCH_DELAY_MS = 200; // one search per pause in typing, not per key
  const SOURCES = ["local"];

  const ui = {
    card: document.getElementById("card"),
    grip: document.getElementById("grip"),
    query: document.getElementById("query"),
    online: document.getElementById("online"),
    error: document.getElementById("error"),
    errorText: document.getElementById("error-text"),
    list: document.getElementById("list"),
    empty: document.getElementById("empty"),
    count: document.getElementById("count"),
    row: document.getElementById("row"),
    preview: document.getElementById("preview"),
  };

  const state = {
    sounds: null, // null until the extension's data has arrived
    shown: [],
    chosen: 0,
    browsing: false, // the arrows were used since the last typing: Space listens
    playing: null, // {sound, byHover}
    rid: 0,
    found: [], // the extension's results for the latest search
  };

  function post(message) {
    const handlers = window.webkit && window.webkit.messageHandlers;
    if (handlers && handlers.zad) handlers.zad.postMessage(message);
  }

  // ---- Data -----------------------------------------------------------------

  function soundsFrom(data) {
    const sounds = data && Array.isArray(data.sounds) ? data.sounds : [];
    return sounds.filter((s) => s && typeof s.id === "string" && typeof s.name === "string");
  }

  // Lower case without accents, so "cafe" finds "Café".
  function fold(text) {
    return text.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase();
  }

  function queryWords() {
    return fold(ui.query.value).split(/\s+/).filter(Boolean);
  }

  function tagsOf(sound) {
    return Array.isArray(sound.tags) ? sound.tags.filter((t) => typeof t === "string") : [];
  }

  function matches(sound, words) {
    const haystack = fold([sound.name, ...tagsOf(sound)].join(" "));
    return words.every((word) => haystack.includes(word));
  }

  function formatDuration(seconds) {
    if (typeof seconds !== "number" || !(seconds >= 0)) return "";
    if (seconds < 60) return `${seconds.toFixed(1)} s`;
    const whole = Math.round(seconds);
    return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, "0")}`;
  }

  // ---- Rendering --------------------------------------------------------------

  // Keeps the chosen sound chosen if it is still listed, unless the choice
  // should start again from the top.
  function render(keepChoice = true) {
    const words = queryWords();
    const chosen = keepChoice && state.shown[state.chosen];
    const chosenId = chosen && chosen.id;
    const all = state.sounds || [];
    const found = all.filter((sound) => matches(sound, words));
    const inLibrary = new Set(all.map((sound) => sound.id));
    const fromExtension = state.found.filter((sound) => !inLibrary.has(sound.id));
    state.shown = found.concat(fromExtension).slice(0, MOST_ROWS);
    const kept = state.shown.findIndex((sound) => sound.id === chosenId);
    state.chosen = kept >= 0 ? kept : 0;
    ui.list.replaceChildren(...state.shown.map((sound, i) => rowFor(sound, i, words)));
    ui.count.textContent = countText(found.length, all.length, fromExtension.length);
    ui.empty.textContent = emptyText(words);
    ui.empty.hidden = state.shown.length > 0;
  }

  function countText(found, all, online) {
    if (!state.sounds) return "";
    const more = online ? ` + ${online} online` : "";
    if (found === all) return (all === 1 ? "1 sound" : `${all} sounds`) + more;
    return `${found} of ${all}${more}`;
  }

  function emptyText(words) {
    if (!state.sounds) return "Waiting for the sound library…";
    if (!state.sounds.length) return "The library has no sounds yet";
    return `No sound matches “${words.join(" ")}”`;
  }

  function rowFor(sound, index, words) {
    const row = ui.row.content.firstElementChild.cloneNode(true);
    row.dataset.index = index;
    row.classList.toggle("chosen", index === state.chosen);
    row.classList.toggle("fav", sound.fav === true);
    row.classList.toggle("online", state.found.indexOf(sound) >= 0);
    row.classList.toggle("playing", isPlaying(sound));
    row.setAttribute("aria-selected", index === state.chosen);
    markWords(row.querySelector(".name"), sound.name, words);
    row.querySelector(".tags").textContent = tagsOf(sound).join(" · ");
    row.querySelector(".dur").textContent = formatDuration(sound.dur);
    return row;
  }

  // Which characters of `chars` the searched words cover, compared folded.
  function coveredChars(chars, words) {
    const starts = [];
    let text = "";
    for (const char of chars) {
      starts.push(text.length);
      text += fold(char);
    }
    const covered = chars.map(() => false);
    for (const word of words) {
      for (let at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        starts.forEach((start, i) => {
          if (start >= at && start < at + word.length) covered[i] = true;
        });
      }
    }
    return covered;
  }

  // Writes the name with the searched words picked out.
  function markWords(element, name, words) {
    const chars = Array.from(name);
    const covered = coveredChars(chars, words);
    element.replaceChildren();
    chars.forEach((char, i) => {
      const last = element.lastChild;
      if (last && (last.nodeName === "MARK") === covered[i]) last.textContent += char;
      else if (covered[i]) element.appendChild(document.createElement("mark")).textContent = char;
      else element.append(char);
    });
  }

  function rowOf(index) {
    return ui.list.children[index];
  }

  function choose(index) {
    if (!state.shown.length) return;
    const next = Math.max(0, Math.min(index, state.shown.length - 1));
    rowOf(state.chosen).classList.remove("chosen");
    rowOf(state.chosen).setAttribute("aria-selected", false);
    state.chosen = next;
    rowOf(next).classList.add("chosen");
    rowOf(next).setAttribute("aria-selected", true);
    rowOf(next).scrollIntoView({ block: "nearest" });
  }

  function chosenSound() {
    return state.shown[state.chosen];
  }

  // ---- Preview ----------------------------------------------------------------

  function isPlaying(sound) {
    return Boolean(state.playing && state.playing.sound.id === sound.id);
  }

  function markPlaying() {
    state.shown.forEach((sound, i) => rowOf(i).classList.toggle("playing", isPlaying(sound)));
  }

  function play(sound, byHover) {
    if (typeof sound.file !== "string" || !sound.file) return;
    state.playing = { sound, byHover };
    ui.preview.src = fileUrl(sound.file);
    ui.preview.play().catch(() => {
      if (state.playing && state.playing.sound === sound) stop();
    });
    markPlaying();
  }

  function stop() {
    ui.preview.pause();
    ui.preview.removeAttribute("src");
    state.playing = null;
    markPlaying();
  }

  function togglePreview(sound) {
    if (sound && isPlaying(sound)) stop();
    else if (sound) play(sound, false);
  }

  let hoverTimer = 0;
  let hoverRow = null;

  function hoverOver(row) {
    if (row === hoverRow) return;
    hoverRow = row;
    clearTimeout(hoverTimer);
    if (state.playing && state.playing.byHover) stop();
    const sound = row && state.shown[row.dataset.index];
    if (sound) hoverTimer = setTimeout(() => play(sound, true), HOVER_DELAY_MS);
  }

  ui.preview.addEventListener("ended", () => stop());

  // ---- Requests to the extension --------------------------------------------

  function send(type) {
    const sound = chosenSound();
    if (sound) post({ type, id: sound.id });
  }

  function toggleFavourite(sound) {
    sound.fav = sound.fav !== true;
    post({ type: "fav", id: sound.id, on: sound.fav });
    const row = rowOf(state.shown.indexOf(sound));
    if (row) row.classList.toggle("fav", sound.fav);
  }

  let searchTimer = 0;

  function postSearch() {
    state.rid += 1;
    post({ type: "search", rid: state.rid, q: ui.query.value.trim(), srcs: SOURCES });
  }

  // ---- Input --------------------------------------------------------------------

  // Each returns true when it used the key.
  const keys = {
    ArrowDown: () => browse(1),
    ArrowUp: () => browse(-1),
    Enter: (event) => {
      send(event.shiftKey ? "replace" : "add");
      return true;
    },
    Escape: () => {
      post({ type: "close" });
      return true;
    },
    // Space belongs to the search field until the arrows are used.
    " ": () => {
      if (!state.browsing) return false;
      togglePreview(chosenSound());
      return true;
    },
  };

  function browse(step) {
    state.browsing = true;
    choose(state.chosen + step);
    return true;
  }

  document.addEventListener("keydown", (event) => {
    const handler = keys[event.key];
    if (!event.isComposing && handler && handler(event)) event.preventDefault();
  });

  ui.query.addEventListener("input", () => {
    state.browsing = false;
    state.found = []; // the results of the last search no longer match
    render(false);
    clearTimeout(searchTimer);
    searchTimer = setTimeout(postSearch, SEARCH_DELAY_MS);
  });

  // The search field keeps the keyboard focus whatever is clicked.
  ui.list.addEventListener("mousedown", (event) => event.preventDefault());

  ui.list.addEventListener("click", (event) => {
    const row = event.target.closest(".sound");
    if (!row) return;
    const sound = state.shown[row.dataset.index];
    if (event.target.closest(".star")) toggleFavourite(sound);
    else if (event.target.closest(".play")) togglePreview(sound);
    else choose(Number(row.dataset.index));
  });

  ui.list.addEventListener("dblclick", (event) => {
    if (event.target.closest(".sound button")) return;
    if (event.target.closest(".sound")) send("add");
  });

  ui.list.addEventListener("mouseover", (event) => hoverOver(event.target.closest(".sound")));
  ui.list.addEventListener("mouseleave", () => hoverOver(null));

  ui.grip.addEventListener("mousedown", (event) => {
    event.preventDefault();
    post({ type: "drag" });
  });

  // The panel is as tall as the card, within what the helper allows.
  let postedHeight = 0;
  new ResizeObserver(() => {
    const measured = Math.ceil(ui.card.getBoundingClientRect().height);
    const height = Math.max(MIN_HEIGHT, Math.min(MAX_HEIGHT, measured));
    if (height === postedHeight) return;
    postedHeight = height;
    post({ type: "height", h: height });
  }).observe(ui.card);

  // ---- Called by the helper -----------------------------------------------------

  window.Tallo = {
    open(error) {
      ui.errorText.textContent = error || "";
      ui.error.hidden = !error;
      state.browsing = false;
      ui.query.focus();
      ui.query.select();
    },
    closed() {
      hoverOver(null);
      stop();
    },
    setData(data) {
      state.sounds = soundsFrom(data);
      render();
    },
    setOnline(value) {
      const on = value === true || Boolean(value && value.online === true);
      ui.online.textContent = on ? "Online" : "Offline";
      ui.online.classList.toggle("on", on);
      ui.online.hidden = false;
      // Results for an older search came too late: the query has changed.
      const results = value && value.results;
      if (results && results.rid === state.rid && ui.query.value.trim() !== "") {
        state.found = soundsFrom(results);
        render();
      }
    },
  };

  render();
})();
