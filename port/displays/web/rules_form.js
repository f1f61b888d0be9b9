// The page's rules form, beside the timeline: a number field and a slider for each of the
// world's rules, with the table's ranges, each change asked of the session through
// window.zotlings.setRule and played from the next frame on; and the timeline's marks of the
// session's rule changes, with their text under the pointer.
"use strict";

const rulesSection = document.getElementById("rules-section");
const rulesForm = document.getElementById("rules-form");
const rulesFault = document.getElementById("rules-fault");
const ruleRows = new Map();  // name: the row's fields
let ruleChangesShown = [];
let rulesSoon = false;

// Open on a wide screen; on a narrow one (a phone) it starts folded, under the buttons, and
// the Rules button opens it and brings it into view in one tap.
rulesSection.open = window.matchMedia("(min-width: 60em)").matches;
document.getElementById("rules-button").addEventListener("click", (event) => {
  rulesSection.open = true;
  rulesSection.scrollIntoView({ block: "start" });
  event.currentTarget.blur();
});

function askRule(name, value, field) {
  try {
    window.zotlings.setRule(name, value);
    rulesFault.textContent = "";
  } catch (error) {
    rulesFault.textContent = error.message;
    field.focus();
  }
}

function ruleRow(rule) {
  const row = document.createElement("div");
  row.className = "rule";
  const label = document.createElement("label");
  label.textContent = rule.name;
  label.htmlFor = `rule-${rule.name}`;
  const number = document.createElement("input");
  number.type = "number";
  number.id = `rule-${rule.name}`;
  const slider = document.createElement("input");
  slider.type = "range";
  slider.setAttribute("aria-label", `${rule.name}, ${rule.low} to ${rule.high}`);
  for (const field of [number, slider]) {
    field.min = rule.low;
    field.max = rule.high;
    field.step = 1;
    field.value = rule.value;
  }
  const original = document.createElement("button");
  original.type = "button";
  original.className = "original";
  original.textContent = rule.original;
  original.title = `back to the original's ${rule.original}`;
  row.title = `${rule.name}: ${rule.low} to ${rule.high}, the original's ${rule.original}`;
  // The number when it is given (Enter, or leaving the field); the slider when let go, as it
  // moves through many values on the way.
  number.addEventListener("change", () => askRule(rule.name, number.value, number));
  slider.addEventListener("input", () => { number.value = slider.value; });
  slider.addEventListener("change", () => askRule(rule.name, slider.value, slider));
  original.addEventListener("click", () => askRule(rule.name, rule.original, number));
  row.append(label, number, slider, original);
  ruleRows.set(rule.name, { row, number, slider, original: rule.original });
  return row;
}

// The rules from the next frame on, into the fields that are not being edited.
function showRules() {
  rulesSoon = false;
  const rules = window.zotlings.rules();
  if (ruleRows.size === 0) rulesForm.append(...rules.map(ruleRow));
  for (const rule of rules) {
    const fields = ruleRows.get(rule.name);
    if (document.activeElement !== fields.number) fields.number.value = rule.value;
    if (document.activeElement !== fields.slider) fields.slider.value = rule.value;
    fields.row.classList.toggle("changed", rule.value !== fields.original);
  }
}

Module.zotlingsPage.rulesChanged = () => {
  if (rulesSoon) return;
  rulesSoon = true;
  requestAnimationFrame(showRules);
};
// The form's fields take their own keys, not the program.
rulesForm.addEventListener("keydown", (event) => event.stopPropagation());
rulesForm.addEventListener("submit", (event) => event.preventDefault());

// The timeline's marks: a line at each change's frame boundary, dotted, with a small flag.
const RULE_MARK_COLOUR = "#ff7050";
Module.zotlingsPage.ruleChanges = (changes) => {
  ruleChangesShown = changes;
  drawTimelineSoon();  // page.js
};

function drawRuleChangeMarks(g, view, width, height, ratio) {
  if (!view || view.lastFrame < 1) return;
  g.save();
  g.strokeStyle = g.fillStyle = RULE_MARK_COLOUR;
  g.lineWidth = 1.5 * ratio;
  g.setLineDash([2 * ratio, 2 * ratio]);
  // One mark for each pixel that has changes, all in one path: a replay's changes may be
  // hundreds of thousands (a slider dragged for long), many at a frame.
  const lines = new Path2D();
  const flags = new Path2D();
  let lastPixel = null;
  for (const change of ruleChangesShown) {
    const x = change.frame / view.lastFrame * width;
    if (Math.round(x) === lastPixel) continue;
    lastPixel = Math.round(x);
    lines.moveTo(x, 0);
    lines.lineTo(x, height);
    flags.moveTo(x, 0);
    flags.lineTo(x + 7 * ratio, 3.5 * ratio);
    flags.lineTo(x, 7 * ratio);
    flags.closePath();
  }
  g.stroke(lines);
  g.fill(flags);
  g.restore();
}

// The changes nearest the pointer, within a few pixels, as the window's tip names them.
const ruleTip = document.createElement("p");
ruleTip.id = "rule-tip";
ruleTip.hidden = true;
document.getElementById("history").append(ruleTip);
const timelineCanvas = document.getElementById("timeline");

function ruleChangesTextAt(view, x, width) {
  let nearest = null;
  for (const change of ruleChangesShown) {
    const distance = Math.abs(change.frame / view.lastFrame * width - x);
    if (distance <= 6 && (nearest === null || distance < nearest.distance)) nearest = { distance, frame: change.frame };
  }
  if (nearest === null) return "";
  // Every change of the nearest one's pixel column, each with its own frame, as the window's.
  const column = (frame) => Math.floor(frame / view.lastFrame * width);
  return ruleChangesShown.filter((change) => column(change.frame) === column(nearest.frame))
    .map((change) => `${change.change || change.text} from frame ${change.frame + 1}`).join("; ");
}

timelineCanvas.addEventListener("pointermove", (event) => {
  const view = window.zotlings.timeline();
  const box = timelineCanvas.getBoundingClientRect();
  const x = event.clientX - box.left;
  const text = view && view.lastFrame > 0 ? ruleChangesTextAt(view, x, box.width) : "";
  ruleTip.hidden = text === "";
  ruleTip.textContent = text;
  if (text) {
    const history = document.getElementById("history").getBoundingClientRect();
    ruleTip.style.left = `${Math.max(0, Math.min(box.left - history.left + x, history.width - ruleTip.offsetWidth))}px`;
    ruleTip.style.top = `${box.top - history.top - ruleTip.offsetHeight - 4}px`;
  }
});
timelineCanvas.addEventListener("pointerleave", () => { ruleTip.hidden = true; });

window.zotlings.ruleChanges = () => ruleChangesShown.map(({ frame, text }) => ({ frame, text }));
