// The speaker: one square wave through Web Audio, made and woken by the player's key or tap as
// browsers allow, each change scheduled on the sound device's clock so that every tone keeps its
// length; the device rests after a second of silence and in a hidden tab.

import {testing} from './settings.js';
import {say} from './words.js';
import {driver, hidden} from './waits.js';
import {showNote} from './lexicons.js';

var kVolume = 0.12;
export var audio = null;

// One square wave that changes its frequency, so its phase runs on from tone to tone as the PC's
// timer output does. Made by the first key or tap that starts a run, as browsers allow (one made
// before would only be refused, with a warning).
function prepareAudio() {
  if (audio) return;
  var AudioContext = window.AudioContext || window.webkitAudioContext;
  if (!AudioContext) {
    showNote(say('noAudio', {}));
    return;
  }
  var context = new AudioContext({latencyHint: 'interactive'});
  var oscillator = context.createOscillator();
  var gain = context.createGain();
  oscillator.type = 'square';
  gain.gain.value = 0;
  oscillator.connect(gain).connect(context.destination);
  oscillator.start();
  audio = {context: context, oscillator: oscillator, gain: gain, resting: false, waking: false,
    pending: [], lateMs: 0, offsetS: null, restTimer: setTimeout(restAudio, 1000), toneHz: 0};
}

// In a key or tap: the sound device wakes, as browsers allow. The run does not wait for it (the
// first sound device of a browser takes some 40 ms to open): the changes that come meanwhile
// sound once it runs, all as late as it took, so that every tone keeps its length.
export function startAudio() {
  var made = !audio;
  prepareAudio();
  if (!audio || hidden() || audio.waking) return;
  if (!made && !audio.resting && audio.context.state === 'running') return;
  audio.resting = true;
  wakeAudio();
}

// A speaker change, to sound at atMs on the page's clock (negative: the virtual clock, silent).
// After a second of silence the sound device rests; the next change wakes it, and the changes
// that come while it wakes sound as late as it took, all by the same time, so that every tone
// keeps its length.
export function speaker(machineMs, freqHz, toneHz, atMs) {
  // For the test driver: the call, the sound device's state, and when the change sounds on the
  // device's clock (once scheduled).
  var logged = [machineMs, freqHz, performance.now(), atMs,
    audio ? (audio.resting ? 'resting' : audio.context.state) : 'none', null];
  if (testing) driver.log.push(logged);
  if (!audio) return;
  var audible = toneHz > 0 && toneHz < audio.context.sampleRate / 2;
  audio.toneHz = audible && atMs >= 0 ? toneHz : 0;
  clearTimeout(audio.restTimer);
  if (atMs < 0) {
    audio.pending = [];
    schedule(false, 0, -1);
  } else if (audio.resting) {
    if (hidden()) return;  // no sound while hidden
    audio.pending.push([audible, toneHz, atMs, logged]);
    if (!audio.waking) wakeAudio();
  } else {
    logged[5] = schedule(audible, toneHz, atMs + audio.lateMs);
  }
  if (!audible) {
    audio.restTimer = setTimeout(restAudio, 1000);
  }
}

function schedule(audible, toneHz, atMs) {
  var now = audio.context.currentTime;
  if (atMs < 0) {
    audio.gain.gain.cancelScheduledValues(now);
    audio.gain.gain.setValueAtTime(0, now);
    return null;
  }
  var at = Math.max(now, deviceTime(atMs));
  if (audible) audio.oscillator.frequency.setValueAtTime(toneHz, at);
  // A short glide of the level, so that starts and stops do not click.
  audio.gain.gain.setTargetAtTime(audible ? kVolume : 0, at, 0.0005);
  return at;
}

// The sound device's time of a time on the page's clock. The device's clock moves in steps of
// its buffers, so the two are tied once and kept so while they agree within 20 ms: the
// changes keep their distances exactly, and a tone its length.
function deviceTime(pageMs) {
  var estimate = audio.context.currentTime - performance.now() / 1000;
  if (audio.offsetS === null || Math.abs(audio.offsetS - estimate) > 0.02) {
    audio.offsetS = estimate;
  }
  return audio.offsetS + pageMs / 1000;
}

function restAudio() {
  if (!audio || audio.resting || audio.context.state !== 'running') return;
  audio.resting = true;
  audio.lateMs = 0;
  audio.offsetS = null;
  audio.context.suspend();
}

function wakeAudio() {
  audio.waking = true;
  audio.context.resume().then(function () {
    audio.waking = false;
    audio.resting = false;
    audio.offsetS = null;
    var pending = audio.pending;
    audio.pending = [];
    if (pending.length) audio.lateMs = Math.max(0, performance.now() - pending[0][2]);
    pending.forEach(function (change) {
      change[3][5] = schedule(change[0], change[1], change[2] + audio.lateMs);
    });
    // One rest timer at a time: the silence that came while waking may have set one already.
    clearTimeout(audio.restTimer);
    if (!pending.length || !pending[pending.length - 1][0]) {
      audio.restTimer = setTimeout(restAudio, 1000);
    }
  }, function () {
    audio.waking = false;
  });
}

export function silence() {
  if (audio) audio.gain.gain.setValueAtTime(0, audio.context.currentTime);
}

// A hidden tab has no sound. On return the tone the speaker was sounding sounds again at once
// (the machine's wait for it starts again); else the next speaker change wakes the device.
export function soundFollowsVisibility() {
  if (audio && hidden()) {
    clearTimeout(audio.restTimer);
    audio.pending = [];
    audio.resting = true;
    audio.lateMs = 0;
    audio.offsetS = null;
    audio.context.suspend();
  } else if (audio && audio.resting && audio.toneHz && !audio.waking) {
    audio.pending.push([true, audio.toneHz, performance.now(), [0, 0, 0, 0, '', null]]);
    wakeAudio();
  }
}

// Leaving the page (a reload too) ends its sound at once.
export function closeAudio() {
  if (!audio) return;
  silence();
  audio.context.close();
  if (testing) sessionStorage.setItem('zirkopan-sound-at-exit', 'closed');
}
