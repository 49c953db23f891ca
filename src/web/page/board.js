// Draws the scoreboard (or the stream strip) from the live state that /live pushes.
// Names and every other text are drawn on a canvas: nothing from the state is ever parsed as HTML.
"use strict";

(function () {
  const view = document.body.dataset.view; // "board" or "overlay"
  const canvas = document.getElementById("stage");
  const banner = document.getElementById("banner");
  const ctx = canvas.getContext("2d");
  const params = new URLSearchParams(location.search);
  const reportDrawn = params.get("ack") === "1";

  // ---- Faces, colours and pictures, as the scoreboard window has them ----------------------

  const FACE = {
    arial: "PArial",     // Liberation Sans
    tahoma: "PTahoma",   // DejaVu Sans Condensed Bold
    clock: "PClock",     // Quicksand Bold
    impact: "PImpact",   // Bebas Neue Bold
    cooper: "PCooper",   // URW Bookman Demi
  };
  const RED = "rgb(255,0,0)";
  const AQUA = "rgb(0,255,255)";
  const CLOCK_COLOURS = { white: "rgb(255,255,255)", yellow: "rgb(255,255,0)", red: "rgb(255,0,0)" };
  const TEXT = "rgb(0,0,0)"; // the window text colour of the lamp captions

  const pictures = {};
  for (const name of ["emblem", "logo"]) {
    const img = new Image();
    img.onload = () => schedule();
    img.src = "/" + name + ".png";
    pictures[name] = img;
  }

  function font(face, px, bold) {
    return (bold ? "bold " : "") + px + "px " + face;
  }

  // ---- The board's elements: designed rectangles at 1438 x 800, anchored to their band -----

  const AK_LEFT = 1, AK_TOP = 2, AK_RIGHT = 4, AK_BOTTOM = 8;
  const LB = AK_LEFT | AK_BOTTOM, LT = AK_LEFT | AK_TOP, TRB = AK_TOP | AK_RIGHT | AK_BOTTOM;

  // The bands at 1920 x 1080: the bottom band a third of the height, the red band half the rest;
  // the upper part has a one-pixel black frame.
  function bandsFor(W, H) {
    const bottomH = Math.floor(H / 3);
    const upperH = H - bottomH;
    const redH = Math.floor(upperH / 2);
    return {
      bottom: { x: 0, y: upperH, w: W, h: bottomH, designed: [1438, 301], fill: "rgb(0,0,0)" },
      red: { x: 1, y: 1, w: W - 2, h: redH, designed: [1436, 241], fill: "rgb(37,18,18)" },
      blue: { x: 1, y: 1 + redH, w: W - 2, h: upperH - 2 - redH, designed: [1436, 256], fill: "rgb(0,0,100)" },
    };
  }

  function axis(pos, len, delta, nearTied, farTied) {
    if (nearTied && farTied) return [pos, len + delta];
    if (farTied) return [pos + delta, len];
    if (nearTied) return [pos, len];
    return [pos + Math.trunc(delta / 2), len];
  }

  function placed(band, r, anchors) {
    const [x, w] = axis(r[0], r[2], band.w - band.designed[0], anchors & AK_LEFT, anchors & AK_RIGHT);
    const [y, h] = axis(r[1], r[3], band.h - band.designed[1], anchors & AK_TOP, anchors & AK_BOTTOM);
    return { x: band.x + x, y: band.y + y, w: w, h: h };
  }

  // One side's elements; the blue band's rectangles differ a little from the red band's.
  function sideElements(side) {
    const red = side === "red";
    const colour = red ? RED : AQUA;
    const lamps = red
      ? [[135, 163, 122, 59], [300, 163, 117, 59], [463, 163, 122, 59], [631, 163, 122, 59], [799, 163, 122, 59]]
      : [[135, 184, 122, 59], [300, 184, 117, 59], [464, 184, 121, 59], [633, 184, 120, 59], [800, 184, 121, 59]];
    const ly = red ? 163 : 185;
    const captions = [[163, "C1"], [327, "C2"], [491, "C3"], [659, "HC"], [841, "H"]];
    return {
      colour: colour,
      name: [172, 40, 63, 88],
      lamps: lamps,
      captions: captions.map(([x, t]) => ({ r: [x, ly, 64, 55], text: t })),
      ceza: red ? [62, 188, 50, 23] : [62, 206, 50, 23],
      emblem: red ? [16, 18, 120, 120] : [16, 26, 120, 120],
      senshu: red ? [896, 7, 63, 211] : [896, 6, 63, 228],
      vr: red ? [1272, 13, 154, 214] : [1272, 15, 154, 229],
      score: red ? [965, 10, 217, 214] : [965, 6, 217, 225],
      winner: red ? [1203, 13, 63, 211] : [1203, 21, 63, 211],
    };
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
      f.indexOf(FACE.cooper) >= 0 || m.fontBoundingBoxAscent === undefined ? Infinity : m.fontBoundingBoxAscent;
    const ascent = Math.min(fontAscent, capHeight(f) + 0.25 * px);
    ctx.fillStyle = colour;
    ctx.fillText(text, r.x, r.y + Math.round(ascent));
    ctx.restore();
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

  function drawSide(band, el, s) {
    ctx.fillStyle = band.fill;
    ctx.fillRect(band.x, band.y, band.w, band.h);
    const level = Number(s.penalty) || 0;
    // Stacking as in the window: labels, lamps and pictures in their order, then the panels.
    labelText(placed(band, el.name, LT), str(s.name, "..."), font(FACE.arial, 75, true), el.colour, band);
    el.lamps.forEach((r, i) => {
      if (lampLit(level, i + 1)) lamp(placed(band, r, LB), el.colour);
    });
    for (const c of el.captions) labelText(placed(band, c.r, LB), c.text, font(FACE.cooper, 48, false), TEXT, band);
    labelText(placed(band, el.ceza, LB), "CEZA", font(FACE.tahoma, 19, false), el.colour, band);
    picture("emblem", placed(band, el.emblem, LT));
    if (s.senshu) panelText(placed(band, el.senshu, TRB), "o", font(FACE.arial, 96, false), el.colour, null);
    if (s.vr) panelText(placed(band, el.vr, TRB), "VR", font(FACE.tahoma, 96, false), "rgb(0,0,0)", el.colour);
    panelText(placed(band, el.score, TRB), str(s.score, "0"), font(FACE.impact, 200, false), el.colour, null);
    if (s.winner) flag(placed(band, el.winner, TRB), 96, el.colour);
  }

  function drawBoard(state) {
    const bands = bandsFor(W, H);
    ctx.fillStyle = "rgb(0,0,0)";
    ctx.fillRect(0, 0, W, H);
    drawSide(bands.red, sideElements("red"), state.red || {});
    drawSide(bands.blue, sideElements("blue"), state.blue || {});
    const b = bands.bottom;
    picture("logo", placed(b, [1238, 168, 189, 97], AK_RIGHT | AK_BOTTOM));
    const top3 = AK_LEFT | AK_TOP | AK_RIGHT;
    const clock = state.clock || {};
    panelText(placed(b, [328, 6, 871, 131], top3), str(clock.text, "00:00"), font(FACE.clock, 171, false),
              clockColour(state), "rgb(0,0,0)");
    const extra = state.extra || {};
    if (extra.shown)
      panelText(placed(b, [408, 143, 711, 130], top3), str(extra.text, "00:00"), font(FACE.clock, 128, false),
                CLOCK_COLOURS.yellow, "rgb(0,0,0)");
  }

  // ---- The strip for a video stream ------------------------------------------------------------

  const SW = 1140, SH = 150;

  const ROW = 900; // the two sides' rows; the clock fills the rest of the strip

  function drawStripSide(y, side, s) {
    const colour = side === "red" ? RED : AQUA;
    ctx.fillStyle = side === "red" ? "rgb(37,18,18)" : "rgb(0,0,100)";
    ctx.fillRect(0, y, ROW, 75);
    ctx.fillStyle = colour;
    ctx.fillRect(0, y, 10, 75);
    labelText({ x: 24, y: y + 16 }, str(s.name, "..."), font(FACE.arial, 40, true), colour,
              { x: 0, y: y, w: 410, h: 75 });
    const level = Number(s.penalty) || 0;
    ["C1", "C2", "C3", "HC", "H"].forEach((t, i) => {
      const r = { x: 416 + i * 54, y: y + 19, w: 48, h: 37 };
      const lit = lampLit(level, i + 1);
      if (lit) lamp(r, colour);
      else {
        ctx.strokeStyle = "rgba(255,255,255,0.3)";
        ctx.lineWidth = 1;
        ctx.strokeRect(r.x + 0.5, r.y + 0.5, r.w - 1, r.h - 1);
      }
      panelText(r, t, font(FACE.cooper, 22, false), lit ? TEXT : "rgba(255,255,255,0.35)", null);
    });
    if (s.senshu) panelText({ x: 684, y: y, w: 28, h: 75 }, "o", font(FACE.arial, 48, false), colour, null);
    if (s.winner) flag({ x: 714, y: y, w: 30, h: 75 }, 44, colour);
    if (s.vr) panelText({ x: 748, y: y + 19, w: 56, h: 37 }, "VR", font(FACE.tahoma, 26, false), "rgb(0,0,0)", colour);
    panelText({ x: 808, y: y, w: 92, h: 75 }, str(s.score, "0"), font(FACE.impact, 72, false), colour, null);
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
  }

  // ---- Fitting the stage into the window, letterboxed -----------------------------------------

  const stageW = view === "overlay" ? SW : W, stageH = view === "overlay" ? SH : H;

  function fit() {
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
    draw();
  }

  // ---- State and drawing ----------------------------------------------------------------------

  let state = {};
  let pending = false;

  function draw() {
    if (view === "overlay") drawOverlay(state);
    else drawBoard(state);
  }

  function schedule() {
    if (pending) return;
    pending = true;
    requestAnimationFrame(() => {
      pending = false;
      draw();
    });
  }

  // ---- The live connection: reconnects by itself and says when it is cut off ------------------

  const decoder = new TextDecoder("utf-8");
  let socket = null;
  let retryMs = 250;

  function setConnected(connected) {
    document.body.classList.toggle("offline", !connected);
    banner.hidden = connected;
  }

  function onState(text) {
    let next;
    try {
      next = JSON.parse(text);
    } catch (e) {
      return;
    }
    if (!next || typeof next !== "object") return;
    state = next;
    schedule();
    if (reportDrawn && typeof next.seq === "number") {
      // Two frames later the state is on the screen.
      const seq = next.seq;
      requestAnimationFrame(() =>
        requestAnimationFrame(() => {
          if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify({ drawn: seq }));
        })
      );
    }
  }

  function connect() {
    const ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/live");
    ws.binaryType = "arraybuffer";
    socket = ws;
    ws.onopen = () => {
      retryMs = 250;
      setConnected(true);
    };
    ws.onmessage = (e) => onState(typeof e.data === "string" ? e.data : decoder.decode(e.data));
    ws.onclose = () => {
      if (socket !== ws) return;
      socket = null;
      setConnected(false);
      setTimeout(connect, retryMs);
      retryMs = Math.min(retryMs * 2, 4000);
    };
    ws.onerror = () => ws.close();
  }

  window.addEventListener("resize", fit);
  if (document.fonts && document.fonts.addEventListener) document.fonts.addEventListener("loadingdone", schedule);
  const faces = [font(FACE.arial, 75, true), font(FACE.arial, 96, false), font(FACE.tahoma, 96, false),
                 font(FACE.clock, 171, false), font(FACE.impact, 200, false), font(FACE.cooper, 48, false)];
  if (document.fonts && document.fonts.load) Promise.all(faces.map((f) => document.fonts.load(f))).then(schedule, schedule);
  fit();
  connect();
})();
