// Waits: the machine's sleeps and what ends them (a timeout, a key, the tab hidden or shown, a
// new order of the test driver), and the hold at the test driver's stop on its clock.

import {testing} from './settings.js';
import {soundFollowsVisibility} from './speaker.js';

// The test driver's handle on the clock: virtual time, and a machine time to hold before.
export var driver = {virtual: testing, stop_ms: testing ? 0 : -1, onHold: null, log: []};
var pendingWake = null, wakeTimer = 0;
var hiddenOverride = null;

export function sleep(timeoutMs, wakeUp) {
  pendingWake = wakeUp;
  if (timeoutMs >= 0) wakeTimer = setTimeout(wake, timeoutMs);
}

export function wake() {
  var wakeUp = pendingWake;
  if (!wakeUp) return;
  pendingWake = null;
  clearTimeout(wakeTimer);
  wakeUp(0);
}

export function hidden() {
  return hiddenOverride !== null ? hiddenOverride : document.hidden;
}

// The tab as the test driver says it is, whatever the browser's is.
export function setHidden(isHidden) {
  hiddenOverride = isHidden;
  visibilityChanged();
}

export function visibilityChanged() {
  soundFollowsVisibility();
  wake();
}

export function hold(machineMs, waitingForKey, wakeUp) {
  pendingWake = wakeUp;
  if (driver.onHold) resolveHold({now_ms: machineMs, waiting: waitingForKey});
}

export function resolveHold(value) {
  var onHold = driver.onHold;
  driver.onHold = null;
  onHold(value);
}
