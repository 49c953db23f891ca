// Draws the scoreboard (or the stream strip) from the live state that /live pushes.
// Names and every other text are drawn on a canvas: nothing from the state is ever parsed as HTML.
"use strict";

(function () {
  const view = document.body.dataset.view; // "board" or "overlay"
  const canvas = document.getElementById("stage");
  const banner = document.getElementById("banner");
  const unsaved = document.getElementById("unsaved"); // the board's only: the stream strip has none
  const ctx = canvas.getContext("2d");
  const params = new URLSearchParams(location.search);
  const reportDrawn = params.get("ack") === "1";
  // The board's own base: "/mats/A" for a mat the hall serves, "" for a mat's own page.
  const base = location.pathname.replace(/\/overlay$/, "").replace(/\/$/, "");
  // The words a person reads, in the page's language: the program fills them into the page.
  const WORDS = readWords();

  function readWords() {
    try {
      const words = JSON.parse(document.getElementById("words").textContent);
      return words && typeof words === "object" ? words : {};
    } catch (e) {
      return {};
    }
  }

  // A word with its %1 filled in; a function as the replacement, so that no "$" in the value
  // is taken for a pattern.
  function phrase(key, value) {
    return String(WORDS[key] || "").replace("%1", () => String(value));
  }

  // ---- Faces, colours and pictures, as the scoreboard window has them ----------------------

  // Only Arial has a bold cut of its own here; the others are bold cuts already, and the
  // table's bold asks nothing more of them (the browser would thicken them itself).
  const FACE = {
    arial: { family: "PArial", weights: true }, // Liberation Sans
    tahoma: { family: "PTahoma" },              // DejaVu Sans Condensed Bold
    clock: { family: "PClock" },                // Quicksand Bold
    impact: { family: "PImpact" },              // Bebas Neue Bold
    cooper: { family: "PCooper" },              // URW Bookman Demi
  };
  const RED = "rgb(255,0,0)";
  const AQUA = "rgb(0,255,255)";
  const CLOCK_COLOURS = { white: "rgb(255,255,255)", yellow: "rgb(255,255,0)", red: "rgb(255,0,0)" };
  const TEXT = "rgb(0,0,0)"; // the window text colour of the lamp captions
  const WHITE = "rgb(255,255,255)";

  const pictures = {};
  for (const name of ["emblem", "logo"]) {
    const img = new Image();
    img.onload = () => schedule();
    img.src = base + "/" + name + ".png";
    pictures[name] = img;
  }

  function font(face, px, bold) {
    return (bold && face.weights ? "bold " : "") + px + "px " + face.family;
  }

  // An element's face at the height and weight the program's table gives it.
  function fontOf(face, el) {
    return font(face, el.font, el.bold);
  }

  // ---- The board's arrangement, as the program's /layout.json gives it --------------------
  // Rectangles of the designed window, each in its band; the bands are aligned in the stage as
  // the window aligns them, and every element follows the edges of its band it is anchored to.

  const ANCHOR = { left: 1, top: 2, right: 4, bottom: 8 };

  function axis(pos, len, delta, nearTied, farTied) {
    if (nearTied && farTied) return [pos, len + delta];
    if (farTied) return [pos + delta, len];
    if (nearTied) return [pos, len];
    return [pos + Math.trunc(delta / 2), len];
  }

  function placed(band, r, anchors) {
    const [x, w] = axis(r[0], r[2], band.w - band.designed[0], anchors & ANCHOR.left, anchors & ANCHOR.right);
    const [y, h] = axis(r[1], r[3], band.h - band.designed[1], anchors & ANCHOR.top, anchors & ANCHOR.bottom);
    return { x: band.x + x, y: band.y + y, w: w, h: h };
  }

  // The bands inside `box` whose parent is `parent` (null: the stage): the top ones first, then
  // the bottom ones, then the rest takes what is left, all inside the box's frame. A band with a
  // share gets that part of its parent's height, rounded down.
  function alignBands(spec, parent, box, out) {
    const inset = box.frame;
    const area = { x: box.x + inset, y: box.y + inset, w: box.w - 2 * inset, h: box.h - 2 * inset };
    for (const align of ["top", "bottom", "client"]) {
      for (const b of spec.bands) {
        if ((b.parent || null) !== parent || b.align !== align) continue;
        const h = b.share ? Math.floor((box.h * b.share[0]) / b.share[1]) : b.rect[3];
        let r;
        if (align === "top") {
          r = { x: area.x, y: area.y, w: area.w, h: h };
          area.y += h;
          area.h -= h;
        } else if (align === "bottom") {
          r = { x: area.x, y: area.y + area.h - h, w: area.w, h: h };
          area.h -= h;
        } else {
          r = { x: area.x, y: area.y, w: area.w, h: Math.max(0, area.h) };
        }
        r.designed = [b.rect[2], b.rect[3]];
        r.frame = b.frame || 0;
        out[b.name] = r;
        alignBands(spec, b.name, r, out);
      }
    }
  }

  // Every band and element on a stage of W x H: {bands: {name: rect}, at: {band: {element: rect
  // with its font and weight}}}.
  function arrangement(spec, W, H) {
    const bands = {};
    alignBands(spec, null, { x: 0, y: 0, w: W, h: H, frame: 0 }, bands);
    const at = {};
    for (const e of spec.elements) {
      const band = bands[e.band];
      let anchors = 0;
      for (const a of e.anchors) anchors |= ANCHOR[a] || 0;
      const r = placed(band, e.rect, anchors);
      r.font = e.font;
      r.bold = e.bold;
      (at[e.band] = at[e.band] || {})[e.name] = r;
    }
    // An arrangement without a place for everything the board draws is not one to draw by.
    const side = ["name", "club", "ceza", "emblem", "senshu", "vr", "score", "winner"];
    for (let k = 1; k <= 5; ++k) side.push("lamp" + k, "caption" + k);
    const needed = { bottom: ["logo", "clock", "extra"], red: side.concat(["title"]), blue: side };
    for (const band of Object.keys(needed))
      for (const name of needed[band])
        if (!(at[band] || {})[name]) throw new Error("no place for " + band + "." + name);
    return { bands: bands, at: at };
  }

  // ---- Drawing primitives, as the window's controls draw ------------------------------------

  // The browsers of older TVs lack some of the canvas's newer calls: these stand in for them.
  function roundedRect(x, y, w, h, r) {
    if (ctx.roundRect) {
      ctx.roundRect(x, y, w, h, r);
      return;
    }
    ctx.moveTo(x + r, y);
    ctx.arcTo(x + w, y, x + w, y + h, r);
    ctx.arcTo(x + w, y + h, x, y + h, r);
    ctx.arcTo(x, y + h, x, y, r);
    ctx.arcTo(x, y, x + w, y, r);
    ctx.closePath();
  }

  function pixelSize(f) {
    return parseFloat(f.match(/(\d+)px/)[1]);
  }

  function capHeight(f) {
    ctx.font = f;
    const a = ctx.measureText("H").actualBoundingBoxAscent;
    return a === undefined ? 0.7 * pixelSize(f) : a;
  }

  // A panel's caption: centred across, and centred on the capitals rather than the line box.
  function panelText(r, text, f, colour, fill) {
    ctx.save();
    ctx.beginPath();
    ctx.rect(r.x, r.y, r.w, r.h);
    ctx.clip();
    if (fill) {
      ctx.fillStyle = fill;
      ctx.fillRect(r.x, r.y, r.w, r.h);
    }
    ctx.font = f;
    ctx.textBaseline = "alphabetic";
    const width = ctx.measureText(text).width;
    const x = Math.round((r.w - width) / 2);
    const baseline = Math.round((r.h + capHeight(f)) / 2);
    ctx.fillStyle = colour;
    ctx.fillText(text, r.x + x, r.y + baseline);
    ctx.restore();
  }

  // A label: its top left at the designed place, the ascent capped near the original faces'.
  function labelText(r, text, f, colour, clip) {
    ctx.save();
    if (clip) {
      ctx.beginPath();
      ctx.rect(clip.x, clip.y, clip.w, clip.h);
      ctx.clip();
    }
    ctx.font = f;
    ctx.textBaseline = "alphabetic";
    const m = ctx.measureText(text);
    const px = pixelSize(f);
    // The browser gives Bookman a smaller ascent than Qt does, where the cap always applies.
    const fontAscent =
      f.indexOf(FACE.cooper.family) >= 0 || m.fontBoundingBoxAscent === undefined ? Infinity : m.fontBoundingBoxAscent;
    const ascent = Math.min(fontAscent, capHeight(f) + 0.25 * px);
    ctx.fillStyle = colour;
    ctx.fillText(text, r.x, r.y + Math.round(ascent));
    ctx.restore();
  }

  // A line that stops short of the nearest of its stops, as the window's labels do: its font
  // shrinks until it fits, down to LEAST of its size, and past that it is cut with an ellipsis.
  const LEAST = 0.4;

  function fittedText(r, text, face, colour, stops, clip) {
    let right = -1;
    for (const s of stops) if (s.x + s.w - 1 > r.x && (right < 0 || s.x < right)) right = s.x;
    const full = r.font;
    let px = full, shown = text;
    if (right >= 0) {
      const room = Math.max(0, right - r.x - Math.max(2, Math.round(full / 8)));
      const width = (t) => {
        ctx.font = font(face, px, r.bold);
        return Math.ceil(ctx.measureText(t).width);
      };
      const least = Math.max(1, Math.ceil(full * LEAST));
      while (px > least && width(text) > room) --px;
      while (shown.length > 0 && width(shown === text ? text : shown + "\u2026") > room) shown = shown.slice(0, -1);
      if (shown !== text) shown += "\u2026";
    }
    labelText(r, shown, font(face, px, r.bold), colour, clip);
  }

  // The card's line: the category and the bout's number ("KATA · BOUT 12" in English), either
  // alone, or nothing.
  function cardTitle(bout) {
    if (!bout || typeof bout !== "object") return "";
    const category = str(bout.category, "");
    const number = Number(bout.number) || 0;
    const match = number !== 0 ? phrase("bout", number) : "";
    return category && match ? category + " · " + match : category || match;
  }

  // A lamp: a rounded rectangle, its corner a quarter of the shorter side, outlined in black.
  function lamp(r, colour) {
    const radius = Math.floor(Math.min(r.w, r.h) / 4) / 2;
    ctx.save();
    ctx.beginPath();
    roundedRect(r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1, radius);
    ctx.fillStyle = colour;
    ctx.fill();
    ctx.lineWidth = 1;
    ctx.strokeStyle = "rgb(0,0,0)";
    ctx.stroke();
    ctx.restore();
  }

  // The winner's mark: a flag on a pole, about as tall as the font's height, centred.
  function flag(r, height, colour) {
    const h = Math.min(height, r.h);
    const w = h * 0.72;
    const ox = r.x + r.w / 2 - w / 2, oy = r.y + r.h / 2 - h / 2;
    const pole = Math.max(2, h / 14);
    ctx.save();
    ctx.fillStyle = colour;
    ctx.beginPath();
    roundedRect(ox, oy, pole, h, pole / 2);
    ctx.fill();
    const x0 = ox + pole, x1 = ox + w, top = oy + h * 0.04, ch = h * 0.46;
    ctx.beginPath();
    ctx.moveTo(x0, top);
    ctx.bezierCurveTo(x0 + (x1 - x0) * 0.33, top - ch * 0.18, x0 + (x1 - x0) * 0.66, top + ch * 0.18, x1, top);
    ctx.lineTo(x1, top + ch);
    ctx.bezierCurveTo(x0 + (x1 - x0) * 0.66, top + ch * 1.18, x0 + (x1 - x0) * 0.33, top + ch * 0.82, x0, top + ch);
    ctx.closePath();
    ctx.fill();
    ctx.restore();
  }

  function picture(name, r) {
    const img = pictures[name];
    if (img.complete && img.naturalWidth > 0) ctx.drawImage(img, r.x, r.y, r.w, r.h);
  }

  function lampLit(level, k) {
    return k < 5 ? level >= k : level === 5;
  }

  function clockColour(state) {
    return CLOCK_COLOURS[(state.clock || {}).colour] || CLOCK_COLOURS.white;
  }

  function str(v, fallback) {
    return typeof v === "string" ? v : v === undefined || v === null ? fallback : String(v);
  }

  // ---- The board ------------------------------------------------------------------------------

  const W = 1920, H = 1080;
  const FILL = { bottom: "rgb(0,0,0)", red: "rgb(37,18,18)", blue: "rgb(0,0,100)" };
  const CAPTIONS = ["C1", "C2", "C3", "HC", "H"];

  let board = null; // the arrangement on the stage, once the program has given it

  function drawSide(band, fill, el, colour, s) {
    ctx.fillStyle = fill;
    ctx.fillRect(band.x, band.y, band.w, band.h);
    const level = Number(s.penalty) || 0;
    // Stacking as in the window: labels, lamps and pictures in their order, then the panels.
    labelText(el.name, str(s.name, "..."), fontOf(FACE.arial, el.name), colour, band);
    const stops = [el.senshu, el.score, el.winner];
    const club = str(s.club, "");
    if (club) fittedText(el.club, club, FACE.arial, colour, stops, band);
    CAPTIONS.forEach((text, i) => {
      if (lampLit(level, i + 1)) lamp(el["lamp" + (i + 1)], colour);
    });
    CAPTIONS.forEach((text, i) => {
      const c = el["caption" + (i + 1)];
      labelText(c, text, fontOf(FACE.cooper, c), TEXT, band);
    });
    labelText(el.ceza, phrase("penalty", ""), fontOf(FACE.tahoma, el.ceza), colour, band);
    picture("emblem", el.emblem);
    if (s.senshu) panelText(el.senshu, "o", fontOf(FACE.arial, el.senshu), colour, null);
    if (s.vr) panelText(el.vr, "VR", fontOf(FACE.tahoma, el.vr), "rgb(0,0,0)", colour);
    panelText(el.score, str(s.score, "0"), fontOf(FACE.impact, el.score), colour, null);
    if (s.winner) flag(el.winner, el.winner.font, colour);
  }

  function drawBoard(state) {
    const bands = board.bands, at = board.at;
    ctx.fillStyle = "rgb(0,0,0)";
    ctx.fillRect(0, 0, W, H);
    drawSide(bands.red, FILL.red, at.red, RED, state.red || {});
    drawSide(bands.blue, FILL.blue, at.blue, AQUA, state.blue || {});
    const title = cardTitle(state.bout);
    if (title) fittedText(at.red.title, title, FACE.arial, WHITE, [at.red.senshu, at.red.score, at.red.winner], bands.red);
    const b = at.bottom;
    picture("logo", b.logo);
    const clock = state.clock || {};
    panelText(b.clock, str(clock.text, "00:00"), fontOf(FACE.clock, b.clock), clockColour(state), FILL.bottom);
    const extra = state.extra || {};
    if (extra.shown)
      panelText(b.extra, str(extra.text, "00:00"), fontOf(FACE.clock, b.extra), CLOCK_COLOURS.yellow, FILL.bottom);
  }

  // ?places=1: every band's and element's rectangle as laid out, in the window's CSS pixels, and
  // the window's size, as JSON in a hidden <pre id="places">, to compare with the scoreboard's.
  function reportPlaces() {
    const sx = parseFloat(canvas.style.width) / stageW, sy = parseFloat(canvas.style.height) / stageH;
    const left = parseFloat(canvas.style.left) || 0, top = parseFloat(canvas.style.top) || 0;
    const css = (r) => [left + r.x * sx, top + r.y * sy, r.w * sx, r.h * sy];
    const places = {};
    for (const name of Object.keys(board.bands)) places[name] = css(board.bands[name]);
    for (const band of Object.keys(board.at))
      for (const name of Object.keys(board.at[band])) places[band + "." + name] = css(board.at[band][name]);
    const out = { viewport: [window.innerWidth, window.innerHeight], places: places };
    let pre = document.getElementById("places");
    if (!pre) {
      pre = document.createElement("pre");
      pre.id = "places";
      pre.hidden = true;
      document.body.appendChild(pre);
    }
    pre.textContent = JSON.stringify(out);
  }

  // ---- The board on a phone held upright -----------------------------------------------------
  // A window taller than wide gets an arrangement of its own, PW wide and as tall as the window's
  // shape (PH_LEAST at least): the card's line on top, each side in a block of its own (name,
  // club, marks and score, the lamps), the clocks below. Each text line shrinks to fit down to
  // its least size, and past that is cut with an ellipsis: at 390 x 844 names are drawn at 24 px
  // at least, clubs and the card's line at 16, scores at 150 and the clock at 64.

  const PW = 390, PH_LEAST = 700;
  const UPRIGHT_TOP = 44, UPRIGHT_CLOCKS = 200;

  function uprightPlaces(h) {
    const sideH = Math.floor((h - UPRIGHT_TOP - UPRIGHT_CLOCKS) / 2);
    const side = (y) => {
      const middle = { y: y + 84, h: sideH - 84 - 56 };
      return {
        band: { x: 0, y: y, w: PW, h: sideH },
        name: { x: 16, y: y + 8, w: PW - 28, h: 40, font: 32, least: 24, bold: true },
        club: { x: 16, y: y + 52, w: PW - 28, h: 26, font: 20, least: 16, bold: false },
        senshu: { x: 16, y: middle.y, w: 44, h: middle.h, font: 64 },
        winner: { x: 62, y: middle.y, w: 56, h: middle.h, font: 64 },
        vr: { x: 122, y: middle.y + Math.floor((middle.h - 44) / 2), w: 60, h: 44, font: 28 },
        score: { x: 190, y: middle.y, w: PW - 190 - 12, h: middle.h, font: Math.min(150, middle.h) },
        lamps: { x: 16, y: y + sideH - 48, w: PW - 28, h: 40, font: 22 },
      };
    };
    const clocks = h - UPRIGHT_CLOCKS;
    return {
      title: { x: 12, y: 8, w: PW - 24, h: 30, font: 22, least: 16, bold: true },
      red: side(UPRIGHT_TOP),
      blue: side(UPRIGHT_TOP + sideH),
      clock: { x: 10, y: clocks + 4, w: PW - 20, h: 126, font: 110, least: 64 },
      extra: { x: 10, y: clocks + 132, w: PW - 20, h: 64, font: 52, least: 32 },
    };
  }

  // One line in its box: its font shrinks to fit down to its least, then it is cut.
  function uprightLine(r, text, face, colour) {
    let px = r.font;
    const width = (t) => {
      ctx.font = font(face, px, r.bold);
      return Math.ceil(ctx.measureText(t).width);
    };
    while (px > r.least && width(text) > r.w) --px;
    let shown = text;
    while (shown.length > 0 && width(shown === text ? text : shown + "\u2026") > r.w) shown = shown.slice(0, -1);
    if (shown !== text) shown += "\u2026";
    labelText(r, shown, font(face, px, r.bold), colour, r);
  }

  // A clock centred in its box, its font shrunk to the box's width.
  function uprightClock(r, text, colour) {
    ctx.font = font(FACE.clock, r.font, false);
    const px = Math.max(r.least, Math.min(r.font, Math.floor((r.font * r.w) / Math.max(1, ctx.measureText(text).width))));
    panelText(r, text, font(FACE.clock, px, false), colour, null);
  }

  function drawUprightSide(el, fill, colour, s) {
    ctx.fillStyle = fill;
    ctx.fillRect(el.band.x, el.band.y, el.band.w, el.band.h);
    ctx.fillStyle = colour;
    ctx.fillRect(el.band.x, el.band.y, 6, el.band.h);
    uprightLine(el.name, str(s.name, "..."), FACE.arial, colour);
    const club = str(s.club, "");
    if (club) uprightLine(el.club, club, FACE.arial, colour);
    const level = Number(s.penalty) || 0;
    const gap = 8, lampW = Math.floor((el.lamps.w - 4 * gap) / 5);
    CAPTIONS.forEach((text, i) => {
      const r = { x: el.lamps.x + i * (lampW + gap), y: el.lamps.y, w: lampW, h: el.lamps.h };
      const lit = lampLit(level, i + 1);
      if (lit) lamp(r, colour);
      else {
        ctx.strokeStyle = "rgba(255,255,255,0.3)";
        ctx.lineWidth = 1;
        ctx.strokeRect(r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
      }
      panelText(r, text, font(FACE.cooper, el.lamps.font, false), lit ? TEXT : "rgba(255,255,255,0.35)", null);
    });
    if (s.senshu) panelText(el.senshu, "o", font(FACE.arial, el.senshu.font, false), colour, null);
    if (s.winner) flag(el.winner, el.winner.font, colour);
    if (s.vr) panelText(el.vr, "VR", font(FACE.tahoma, el.vr.font, false), "rgb(0,0,0)", colour);
    panelText(el.score, str(s.score, "0"), font(FACE.impact, el.score.font, false), colour, null);
  }

  function drawUpright(state) {
    const at = uprightPlaces(stageH);
    ctx.fillStyle = "rgb(0,0,0)";
    ctx.fillRect(0, 0, stageW, stageH);
    const title = cardTitle(state.bout);
    if (title) uprightLine(at.title, title, FACE.arial, WHITE);
    drawUprightSide(at.red, FILL.red, RED, state.red || {});
    drawUprightSide(at.blue, FILL.blue, AQUA, state.blue || {});
    const clock = state.clock || {};
    uprightClock(at.clock, str(clock.text, "00:00"), clockColour(state));
    const extra = state.extra || {};
    if (extra.shown) uprightClock(at.extra, str(extra.text, "00:00"), CLOCK_COLOURS.yellow);
  }

  // ---- The strip for a video stream ------------------------------------------------------------
  // The strip has an arrangement of its own, which the scoreboard window has not: it stays here.

  const SW = 1140, SH = 150;

  const ROW = 900; // the two sides' rows; the clock fills the rest of the strip

  function drawStripSide(y, side, s) {
    const colour = side === "red" ? RED : AQUA;
    ctx.fillStyle = side === "red" ? "rgb(37,18,18)" : "rgb(0,0,100)";
    ctx.fillRect(0, y, ROW, 75);
    ctx.fillStyle = colour;
    ctx.fillRect(0, y, 10, 75);
    const nameBox = { x: 0, y: y, w: 410, h: 75 };
    const club = str(s.club, "");
    if (club) {
      // The club under a smaller name, both within the name's room.
      labelText({ x: 24, y: y + 6 }, str(s.name, "..."), font(FACE.arial, 34, true), colour, nameBox);
      fittedText({ x: 24, y: y + 47, font: 20, bold: false }, club, FACE.arial, colour, [{ x: 404, w: 6 }], nameBox);
    } else {
      labelText({ x: 24, y: y + 16 }, str(s.name, "..."), font(FACE.arial, 40, true), colour, nameBox);
    }
    const level = Number(s.penalty) || 0;
    ["C1", "C2", "C3", "HC", "H"].forEach((t, i) => {
      const r = { x: 416 + i * 52, y: y + 19, w: 46, h: 37 };
      const lit = lampLit(level, i + 1);
      if (lit) lamp(r, colour);
      else {
        ctx.strokeStyle = "rgba(255,255,255,0.3)";
        ctx.lineWidth = 1;
        ctx.strokeRect(r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
      }
      panelText(r, t, font(FACE.cooper, 22, false), lit ? TEXT : "rgba(255,255,255,0.35)", null);
    });
    // Each mark in a room of its own, wider than what it draws: the senshu "o" never touches the flag.
    if (s.senshu) panelText({ x: 676, y: y, w: 32, h: 75 }, "o", font(FACE.arial, 48, false), colour, null);
    if (s.winner) flag({ x: 714, y: y, w: 36, h: 75 }, 44, colour);
    if (s.vr) panelText({ x: 756, y: y + 19, w: 50, h: 37 }, "VR", font(FACE.tahoma, 26, false), "rgb(0,0,0)", colour);
    panelText({ x: 810, y: y, w: 90, h: 75 }, str(s.score, "0"), font(FACE.impact, 72, false), colour, null);
  }

  function drawOverlay(state) {
    ctx.clearRect(0, 0, SW, SH);
    drawStripSide(0, "red", state.red || {});
    drawStripSide(75, "blue", state.blue || {});
    ctx.fillStyle = "rgb(0,0,0)";
    ctx.fillRect(ROW, 0, SW - ROW, SH);
    const clock = state.clock || {};
    // Tenths and hundredths make the text longer: the face shrinks to fit.
    const text = str(clock.text, "00:00");
    ctx.font = font(FACE.clock, 60, false);
    const px = Math.min(60, Math.floor((60 * (SW - ROW - 20)) / Math.max(1, ctx.measureText(text).width)));
    panelText({ x: ROW, y: 0, w: SW - ROW, h: SH }, text, font(FACE.clock, px, false), clockColour(state), null);
    // The card: its category above the clock and its number below, each cut to the box.
    const bout = state.bout;
    if (bout && typeof bout === "object") {
      const stop = [{ x: SW - 6, w: 6 }];
      const category = str(bout.category, "");
      const number = Number(bout.number) || 0;
      if (category) fittedText({ x: ROW + 12, y: 8, font: 20, bold: true }, category, FACE.arial, WHITE, stop, null);
      if (number) fittedText({ x: ROW + 12, y: 120, font: 20, bold: true }, phrase("bout", number), FACE.arial, WHITE, stop, null);
    }
  }

  // ---- Fitting the stage into the window, letterboxed -----------------------------------------

  let stageW = view === "overlay" ? SW : W, stageH = view === "overlay" ? SH : H;
  let upright = false;

  function fit() {
    upright = view !== "overlay" && window.innerHeight > window.innerWidth;
    if (upright) {
      stageW = PW;
      stageH = Math.max(PH_LEAST, Math.floor((PW * window.innerHeight) / Math.max(1, window.innerWidth)));
    } else if (view !== "overlay") {
      stageW = W;
      stageH = H;
    }
    const scale = Math.min(window.innerWidth / stageW, window.innerHeight / stageH);
    const cssW = Math.round(stageW * scale), cssH = Math.round(stageH * scale);
    const dpr = window.devicePixelRatio || 1;
    canvas.style.width = cssW + "px";
    canvas.style.height = cssH + "px";
    if (view !== "overlay") {
      canvas.style.left = Math.floor((window.innerWidth - cssW) / 2) + "px";
      canvas.style.top = Math.floor((window.innerHeight - cssH) / 2) + "px";
    }
    canvas.width = Math.round(cssW * dpr);
    canvas.height = Math.round(cssH * dpr);
    ctx.setTransform(canvas.width / stageW, 0, 0, canvas.height / stageH, 0, 0);
    if (board && !upright && params.get("places") === "1") reportPlaces();
    draw();
  }

  // ---- State and drawing ----------------------------------------------------------------------

  let state = {};
  let pending = false;

  function draw() {
    if (view === "overlay") drawOverlay(state);
    else if (board && upright) drawUpright(state);
    else if (board) drawBoard(state);
  }

  function schedule() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      draw();
    });
  }

  // ---- The live state (live.js keeps the connection) -------------------------------------------

  function onState(next, data, reply) {
    state = next;
    schedule();
    if (unsaved) {
      // The mat's files that cannot be written: the mat is in trouble.
      const files = Array.isArray(next.unsaved) ? next.unsaved.filter((f) => typeof f === "string") : [];
      unsaved.hidden = files.length === 0;
      const line = files.length ? phrase("unsaved", files.join(", ")) : "";
      if (unsaved.textContent !== line) unsaved.textContent = line;
    }
    if (reportDrawn && typeof next.seq === "number") {
      // Two frames later the state is on the screen.
      const seq = next.seq;
      requestAnimationFrame(() =>
        requestAnimationFrame(() => {
          reply(JSON.stringify({ drawn: seq }));
        })
      );
    }
  }

  // ---- The board's arrangement: fetched once, before anything is drawn ------------------------

  let layoutRetryMs = 250;

  function loadLayout(then) {
    const retry = () => {
      live.shown(banner, false);
      setTimeout(() => loadLayout(then), layoutRetryMs);
      layoutRetryMs = Math.min(layoutRetryMs * 2, 4000);
    };
    const xhr = new XMLHttpRequest();
    xhr.open("GET", "/layout.json");
    xhr.onload = () => {
      let spec = null;
      try {
        spec = xhr.status === 200 ? JSON.parse(xhr.responseText) : null;
        board = spec && arrangement(spec, W, H);
      } catch (e) {
        board = null;
      }
      if (board) then();
      else retry();
    };
    xhr.onerror = retry;
    xhr.send();
  }

  window.addEventListener("resize", fit);
  if (document.fonts && document.fonts.addEventListener) document.fonts.addEventListener("loadingdone", schedule);
  const faces = [font(FACE.arial, 48, true), font(FACE.arial, 48, false), font(FACE.tahoma, 48, false),
                 font(FACE.clock, 48, false), font(FACE.impact, 48, false), font(FACE.cooper, 48, false)];
  if (document.fonts && document.fonts.load) Promise.all(faces.map((f) => document.fonts.load(f))).then(schedule, schedule);
  const start = () => {
    fit();
    live.connect(base + "/live", banner, onState);
  };
  if (view === "overlay") start();
  else loadLayout(start);
})();
