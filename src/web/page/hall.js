// Every mat of the hall at a glance, from the hall's live state: {"mats": {"<mat>": {...}}}.
// Every text is set as text: nothing received is ever parsed as HTML.
// With ?ack=1 (for measuring), two frames after a state is drawn the page sends {"drawn": n},
// n the FNV-1a hash (32 bits) of the message's bytes: the overview has no number of its own, and
// every client gets the same bytes.
"use strict";

(function () {
  const reportDrawn = new URLSearchParams(location.search).get("ack") === "1";
  const list = document.getElementById("mats");
  const empty = document.getElementById("empty");
  const banner = document.getElementById("banner");
  const template = document.getElementById("card");
  const PENALTIES = ["", "C1", "C2", "C3", "HC", "H"];
  // The words a person reads, in the page's language: the program fills them into the page.
  let WORDS = {};
  try {
    WORDS = JSON.parse(document.getElementById("words").textContent) || {};
  } catch (e) {}
  // A mat's board opens in the language the overview was asked in.
  const lang = new URLSearchParams(location.search).get("lang");
  const langQuery = lang ? "?lang=" + encodeURIComponent(lang) : "";
  const cards = new Map(); // by mat name

  function text(el, value) {
    const t = value === undefined || value === null ? "" : String(value);
    if (el.textContent !== t) el.textContent = t;
  }

  function cardFor(name) {
    let card = cards.get(name);
    if (card) return card;
    card = template.content.firstElementChild.cloneNode(true);
    card.href = "/mats/" + encodeURIComponent(name) + langQuery;
    cards.set(name, card);
    return card;
  }

  function side(el, s) {
    s = s && typeof s === "object" ? s : {};
    text(el.querySelector(".player"), s.name);
    text(el.querySelector(".club"), s.club);
    const marks = [];
    const p = Number.isInteger(s.penalty) ? PENALTIES[s.penalty] || "" : "";
    if (p) marks.push(p);
    if (s.senshu) marks.push("SENSHU");
    if (s.vr) marks.push("VR");
    text(el.querySelector(".marks"), marks.join(" "));
    text(el.querySelector(".score"), s.score);
    el.classList.toggle("winner", s.winner === true);
  }

  function show(state) {
    const mats = state && typeof state.mats === "object" && state.mats ? state.mats : {};
    // Without a word from the hall about its broker, the broker is taken to be there.
    const brokerUp = !(state && typeof state.broker === "string") || state.broker === "connected";
    const names = Object.keys(mats).sort((a, b) => a.localeCompare(b, undefined, { numeric: true }));
    for (const [name, card] of cards)
      if (!(name in mats)) {
        card.remove();
        cards.delete(name);
      }
    names.forEach((name, i) => {
      const m = mats[name] && typeof mats[name] === "object" ? mats[name] : {};
      const card = cardFor(name);
      if (list.children[i] !== card) list.insertBefore(card, list.children[i] || null);
      // Dimmed, with the reason in words: a state the hall no longer hears is an old one.
      card.classList.toggle("offline", m.online !== true);
      card.classList.toggle("dim", !brokerUp || m.online !== true);
      text(card.querySelector(".head .why"), !brokerUp ? WORDS.brokerDown : m.online !== true ? WORDS.matOffline : "");
      // Files the mat cannot write: the mat is in trouble.
      const files = Array.isArray(m.unsaved) ? m.unsaved.filter((f) => typeof f === "string") : [];
      card.classList.toggle("unsaved", files.length > 0);
      text(card.querySelector(".head .trouble"),
           files.length ? String(WORDS.unsaved || "").replace("%1", () => files.join(", ")) : "");
      text(card.querySelector(".head .name"), name);
      const bout = m.bout && typeof m.bout === "object" ? m.bout : {};
      text(card.querySelector(".head .card"),
           [bout.category, bout.number ? "#" + bout.number : ""].filter(Boolean).join("  "));
      side(card.querySelector(".side.red"), m.red);
      side(card.querySelector(".side.blue"), m.blue);
      const clock = m.clock && typeof m.clock === "object" ? m.clock : {};
      const c = card.querySelector(".foot .clock");
      text(c, clock.text);
      c.className = "clock " + (clock.colour === "red" || clock.colour === "yellow" ? clock.colour : "");
      const next = m.next && typeof m.next === "object" ? m.next : null;
      // "Next #12  KATA": a function as the replacement, so that no "$" in a category is a pattern.
      const upcoming = next ? [next.number ? "#" + next.number : "", next.category || ""].filter(Boolean).join("  ") : "";
      text(card.querySelector(".next .when"),
           next ? String(WORDS.next || "").replace("%1", () => upcoming).trim() : "");
      text(card.querySelector(".next .pair"),
           next ? [(next.red || {}).name, (next.blue || {}).name].filter(Boolean).join(" – ") : "");
    });
    empty.hidden = names.length > 0;
    fill();
  }

  // ---- Every mat on the screen at once, as large as it takes ----------------------------------
  // A card is CARD_W x CARD_H of its font size; the columns that give the largest font win. Below
  // LEAST px (a phone, many mats) the font stays LEAST and the page scrolls.

  const CARD_W = 21, CARD_H = 12.6, GAP = 10, LEAST = 16;

  function fill() {
    const n = list.children.length;
    if (n === 0) return;
    const style = getComputedStyle(document.body);
    const W = document.documentElement.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const H = window.innerHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    let best = { px: 0, columns: 1, rowH: 0 };
    for (let columns = 1; columns <= n; ++columns) {
      const rows = Math.ceil(n / columns);
      const cellW = (W - (columns - 1) * GAP) / columns, cellH = (H - (rows - 1) * GAP) / rows;
      const px = Math.min(cellW / CARD_W, cellH / CARD_H);
      if (px > best.px) best = { px: px, columns: columns, rowH: cellH };
    }
    if (best.px < LEAST) {
      const columns = Math.max(1, Math.floor((W + GAP) / (CARD_W * LEAST + GAP)));
      const px = Math.max(LEAST, Math.min((W - (columns - 1) * GAP) / columns / CARD_W, 2 * LEAST));
      best = { px: px, columns: columns, rowH: CARD_H * px };
    }
    list.style.fontSize = best.px.toFixed(2) + "px";
    list.style.gridTemplateColumns = "repeat(" + best.columns + ", minmax(0, 1fr))";
    list.style.gridAutoRows = Math.floor(best.rowH) + "px";
  }

  window.addEventListener("resize", fill);

  function fnv1a(bytes) {
    let h = 0x811c9dc5;
    for (let i = 0; i < bytes.length; ++i) h = Math.imul(h ^ bytes[i], 0x01000193);
    return h >>> 0;
  }

  // ---- The live state (live.js keeps the connection) -------------------------------------------

  const encoder = new TextEncoder();

  function onState(state, data, reply) {
    show(state);
    if (reportDrawn) {
      const bytes = typeof data === "string" ? encoder.encode(data) : new Uint8Array(data);
      const drawn = fnv1a(bytes);
      requestAnimationFrame(() => requestAnimationFrame(() => reply(JSON.stringify({ drawn }))));
    }
  }

  show({ mats: {} });
  live.connect("/live", banner, onState);
})();
