// The page's inspector: a click or a tap on or near a Zotling selects it, marked by a ring
// over the picture and described in the inspector's panel; Tab (or Next) goes to the next
// one near the pointer, Parent and Eldest child follow its family on. The wheel or a pinch
// zooms the picture around the pointer in whole steps, a drag pans it, Whole picture (or
// Ctrl+Home) shows it whole. The picture's canvas is only moved and scaled, never drawn
// on: a screenshot stays the world's pixels. Nothing of it reaches the program.
"use strict";

const inspector = (() => {
  const frame = document.getElementById("frame");
  const screen = document.getElementById("screen");
  const ring = document.getElementById("inspector-ring");
  const panel = document.getElementById("inspector");
  const surroundings = document.getElementById("surroundings");
  // As InspectorAsk::Kind numbers them (port/displays/inspector_view.h).
  const ASK = { pickAt: 0, nextNear: 1, parent: 2, eldestChild: 3, number: 4, clear: 5 };
  const MOST_ZOOM = 8;
  const CLICK_SLACK = 4;    // CSS pixels a press may move and still be a click
  const PICK_REACH = 10;    // how near to the pointer a Zotling is picked, in CSS pixels
  const PINCH_STEP = 1.25;  // the change of the fingers' distance that makes a step
  // The text screen of the title, where there is nothing to pick or zoom.
  const TEXT_SCREEN = [640, 350];

  let view = null;  // the session's newest view of the selected Zotling
  let zoom = { zoom: 1, left: 0, top: 0 };
  let pointer = null;  // the last place of the pointer over the picture, in CSS pixels
  const presses = new Map();  // pointer id to where it went down
  let drag = null;
  let pinch = null;

  const world = () => ({ w: screen.width, h: screen.height });
  const showsAWorld = () => !(screen.width === TEXT_SCREEN[0] && screen.height === TEXT_SCREEN[1]);

  // The maths of port/displays/picture_zoom.cpp, in the frame's CSS pixels.
  function shownPart(z = zoom) {
    const { w, h } = world();
    const times = Math.min(MOST_ZOOM, Math.max(1, z.zoom));
    const pw = Math.max(1, Math.floor(w / times));
    const ph = Math.max(1, Math.floor(h / times));
    const within = (edge, size, shown) => Math.min(Math.max(edge, 0), Math.max(0, size - shown));
    return { x: within(z.left, w, pw), y: within(z.top, h, ph), w: pw, h: ph };
  }
  function area() {
    const box = frame.getBoundingClientRect();
    return { x: box.left, y: box.top, w: box.width, h: box.height };
  }
  function worldPixelAt(clientX, clientY) {
    const a = area();
    const part = shownPart();
    const fx = (clientX - a.x) / a.w;
    const fy = (clientY - a.y) / a.h;
    if (fx < 0 || fy < 0 || fx >= 1 || fy >= 1) return null;
    return { x: part.x + Math.floor(fx * part.w), y: part.y + Math.floor(fy * part.h) };
  }
  function zoomAround(steps, clientX, clientY) {
    const { w, h } = world();
    const a = area();
    const part = shownPart();
    const next = Math.min(MOST_ZOOM, Math.max(1, zoom.zoom + steps));
    const fx = Math.min(1, Math.max(0, (clientX - a.x) / a.w));
    const fy = Math.min(1, Math.max(0, (clientY - a.y) / a.h));
    const worldX = part.x + fx * part.w;
    const worldY = part.y + fy * part.h;
    const pw = Math.max(1, Math.floor(w / next));
    const ph = Math.max(1, Math.floor(h / next));
    zoom = { zoom: next, left: Math.round(worldX - fx * pw), top: Math.round(worldY - fy * ph) };
    const shown = shownPart();
    zoom.left = shown.x;
    zoom.top = shown.y;
    place();
  }
  function pannedBy(from, dx, dy) {
    const a = area();
    const part = shownPart(from);
    const shown = shownPart({ zoom: from.zoom, left: part.x - Math.round(dx * part.w / a.w),
      top: part.y - Math.round(dy * part.h / a.h) });
    return { zoom: from.zoom, left: shown.x, top: shown.y };
  }

  // The canvas moved and scaled so that the frame shows the part.
  function place() {
    const { w, h } = world();
    const part = shownPart();
    if (zoom.zoom === 1) {
      screen.style.transform = "";
    } else {
      const a = area();
      const sx = w / part.w;
      const sy = h / part.h;
      screen.style.transformOrigin = "0 0";
      screen.style.transform =
        `scale(${sx}, ${sy}) translate(${-part.x * a.w / w}px, ${-part.y * a.h / h}px)`;
    }
    drawRing();
  }

  // Whether the ring and the surroundings show a Zotling: without one they are cleared once,
  // not at every picture, which would ask the page's layout for the frame's box each time.
  const selectedShown = () => Boolean(view && view.number && view.alive && showsAWorld());
  let ringBlank = false;
  let surroundingsBlank = false;
  function drawRing() {
    if (!selectedShown() && ringBlank) return;
    const ratio = window.devicePixelRatio || 1;
    const a = area();
    const width = Math.max(1, Math.round(a.w * ratio));
    const height = Math.max(1, Math.round(a.h * ratio));
    if (ring.width !== width || ring.height !== height) {
      ring.width = width;
      ring.height = height;
    }
    const g = ring.getContext("2d");
    g.clearRect(0, 0, width, height);
    ringBlank = !selectedShown();
    if (ringBlank) return;
    const part = shownPart();
    const x = (view.PosX - part.x + 0.5) / part.w * width;
    const y = (view.PosY - part.y + 0.5) / part.h * height;
    const radius = (7 + width / part.w / 2) ;
    g.lineWidth = 3 * ratio;
    g.strokeStyle = "rgba(0, 32, 24, 0.8)";
    g.beginPath();
    g.arc(x, y, radius, 0, 2 * Math.PI);
    g.stroke();
    g.lineWidth = 1.5 * ratio;
    g.strokeStyle = "#00ffc8";
    g.beginPath();
    g.arc(x, y, radius, 0, 2 * Math.PI);
    g.stroke();
  }

  function drawSurroundings() {
    if (!selectedShown() && surroundingsBlank) return;
    const g = surroundings.getContext("2d");
    g.fillStyle = "#000";
    g.fillRect(0, 0, 21, 21);
    surroundingsBlank = !selectedShown();
    if (surroundingsBlank) return;
    g.drawImage(screen, view.PosX - 10, view.PosY - 10, 21, 21, 0, 0, 21, 21);
  }

  function ask(kind, pixel = { x: 0, y: 0 }, reach = 0, number = 0) {
    Module._zotlings_inspector_ask(kind, pixel.x, pixel.y, reach, number);
    typeKey.wake();
  }
  function reachAt() {
    return Math.max(2, Math.ceil(PICK_REACH * shownPart().w / area().w));
  }
  function next() {
    if (!view || !view.number) return;
    const pixel = (pointer && worldPixelAt(pointer.x, pointer.y)) || { x: view.PosX, y: view.PosY };
    ask(ASK.nextNear, pixel);
  }
  function resetZoom() {
    zoom = { zoom: 1, left: 0, top: 0 };
    place();
  }

  function setField(name, text) {
    for (const element of panel.querySelectorAll(`[data-field="${name}"]`)) element.textContent = text;
  }
  function show(newView) {
    view = newView;
    const selected = Boolean(view && view.number);
    panel.hidden = !selected && !(view && view.answer);
    panel.classList.toggle("dead", selected && !view.alive);
    if (view && view.answer) say(view.answer);
    if (selected) {
      const dash = (value) => (value ? String(value) : "-");
      setField("number", view.number);
      setField("parent", dash(view.parent));
      setField("generation", view.generation);
      setField("children", view.children);
      setField("born", view.born ? `frame ${view.born}` : "-");
      // Its own values once seen alive; an ancestor selected after its death has the book's only.
      const seen = (value) => (view.looked ? String(value) : "-");
      setField("life-left", seen(view.Age));  // Age counts down to the end
      setField("satiety", seen(view.Satiety));
      setField("sight", seen(view.Sight));
      setField("position", seen(`${view.PosX}, ${view.PosY}`));
      const died = view.died ? `died in frame ${view.died}` : "died";
      setField("doing", view.alive ? view.doing : `${died}${view.cause ? " of " + view.cause : ""}`);
      document.getElementById("inspect-parent").disabled = !view.parent;
      document.getElementById("inspect-child").disabled = !view.childAlive;
    }
    drawRing();
    drawSurroundings();
  }

  // The picture came: the ring and the surroundings with it.
  const showPicture = Module.zotlingsPage.show;
  let shownSize = "";
  Module.zotlingsPage.show = (bytes, width, height) => {
    showPicture(bytes, width, height);
    if (`${width}x${height}` !== shownSize) {
      shownSize = `${width}x${height}`;
      resetZoom();  // a new mode
    }
    drawRing();
    drawSurroundings();
  };
  Module.zotlingsPage.inspection = show;

  frame.addEventListener("pointerdown", (event) => {
    if (!showsAWorld()) return;
    event.preventDefault();
    frame.setPointerCapture(event.pointerId);
    presses.set(event.pointerId, { x: event.clientX, y: event.clientY });
    pointer = { x: event.clientX, y: event.clientY };
    if (presses.size === 1) {
      drag = { x: event.clientX, y: event.clientY, from: { ...zoom }, moved: false, button: event.button };
    } else if (presses.size === 2) {
      const [a, b] = [...presses.values()];
      pinch = { distance: Math.hypot(a.x - b.x, a.y - b.y) || 1 };
      drag = null;
    }
  });
  frame.addEventListener("pointermove", (event) => {
    pointer = { x: event.clientX, y: event.clientY };
    if (!presses.has(event.pointerId)) return;
    presses.set(event.pointerId, { x: event.clientX, y: event.clientY });
    if (pinch && presses.size === 2) {
      const [a, b] = [...presses.values()];
      const distance = Math.hypot(a.x - b.x, a.y - b.y) || 1;
      const steps = Math.trunc(Math.log(distance / pinch.distance) / Math.log(PINCH_STEP));
      if (steps !== 0) {
        zoomAround(steps, (a.x + b.x) / 2, (a.y + b.y) / 2);
        pinch.distance *= Math.pow(PINCH_STEP, steps);
      }
      return;
    }
    if (!drag) return;
    const dx = event.clientX - drag.x;
    const dy = event.clientY - drag.y;
    if (Math.abs(dx) > CLICK_SLACK || Math.abs(dy) > CLICK_SLACK) drag.moved = true;
    if (drag.moved) {
      zoom = pannedBy(drag.from, dx, dy);
      place();
    }
  });
  for (const end of ["pointerup", "pointercancel"]) {
    frame.addEventListener(end, (event) => {
      if (!presses.has(event.pointerId)) return;
      presses.delete(event.pointerId);
      if (presses.size < 2) pinch = null;
      if (end === "pointerup" && drag && !drag.moved && presses.size === 0) {
        const pixel = worldPixelAt(drag.x, drag.y);
        if (pixel && drag.button === 2) ask(ASK.clear);
        else if (pixel) ask(ASK.pickAt, pixel, reachAt());
      }
      if (presses.size === 0) drag = null;
    });
  }
  frame.addEventListener("contextmenu", (event) => event.preventDefault());
  frame.addEventListener("wheel", (event) => {
    if (!showsAWorld() || event.deltaY === 0) return;
    event.preventDefault();
    zoomAround(event.deltaY < 0 ? 1 : -1, event.clientX, event.clientY);
  }, { passive: false });
  new ResizeObserver(() => place()).observe(frame);

  // Tab while a Zotling is selected, and Ctrl+Home; the program reads neither.
  document.addEventListener("keydown", (event) => {
    if (event.key === "Tab" && !event.ctrlKey && !event.altKey && view && view.number) {
      event.preventDefault();
      next();
    } else if (event.key === "Home" && event.ctrlKey) {
      event.preventDefault();
      resetZoom();
    }
  });
  const button = (id, action) => document.getElementById(id).addEventListener("click", (event) => {
    event.currentTarget.blur();
    action();
  });
  button("inspect-next", next);
  button("inspect-parent", () => ask(ASK.parent));
  button("inspect-child", () => ask(ASK.eldestChild));
  button("inspect-clear", () => ask(ASK.clear));
  button("zoom-reset", resetZoom);

  return {
    // Selects the Zotling of the number, a whole number or a text of its decimal digits, at
    // the program's next look; any other value, a number that never lived in the session, and
    // any number once the program has ended, are answered at once (page.js's askProgram).
    inspect(number) {
      const answer = askProgram(Module._zotlings_inspect, number);
      if (answer) {
        say(answer, true);
        return { selected: false, answer };
      }
      typeKey.wake();
      return { selected: true, answer: "" };
    },
    selected: () => (view && view.number ? { ...view } : null),
    zoom: () => ({ ...zoom, part: shownPart() }),
  };
})();
window.zotlings.inspect = inspector.inspect;
window.zotlings.selected = inspector.selected;
window.zotlings.zoom = inspector.zoom;
