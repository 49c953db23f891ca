// The live connection of every page: a WebSocket to the program's /live that comes back by itself,
// waiting longer after each try that fails (a quarter of a second, doubled up to four), and says
// when it is cut off: the page dims under its banner.
"use strict";

const live = (function () {
  // Shows whether the page is connected: the body's "offline" class and the banner.
  function shown(banner, connected) {
    document.body.classList.toggle("offline", !connected);
    banner.hidden = connected;
  }

  // Connects to `path` and keeps connected. onState(state, data, reply) gets each message that is
  // a JSON object, read, and as it came (an ArrayBuffer, or the text); anything else is passed
  // over. reply(text) answers on the connection that brought it, while it is still the open one.
  function connect(path, banner, onState) {
    const decoder = new TextDecoder("utf-8");
    let socket = null;
    let retryMs = 250;

    function open() {
      const ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + path);
      ws.binaryType = "arraybuffer";
      socket = ws;
      ws.onopen = () => {
        retryMs = 250;
        shown(banner, true);
      };
      ws.onmessage = (e) => {
        let state;
        try {
          state = JSON.parse(typeof e.data === "string" ? e.data : decoder.decode(e.data));
        } catch (err) {
          return;
        }
        if (!state || typeof state !== "object") return;
        onState(state, e.data, (reply) => {
          if (socket === ws && ws.readyState === WebSocket.OPEN) ws.send(reply);
        });
      };
      ws.onclose = () => {
        if (socket !== ws) return;
        socket = null;
        shown(banner, false);
        setTimeout(open, retryMs);
        retryMs = Math.min(retryMs * 2, 4000);
      };
      ws.onerror = () => ws.close();
    }

    open();
  }

  return { shown, connect };
})();
