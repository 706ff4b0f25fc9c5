// Runs: the start card, a run with the shipped or the player's lexicons written where the game
// reads them, and its end with the last screen, after which a key or tap starts the next; what
// the screen holds in words, read when the player asks.

import {$, params} from './settings.js';
import {say} from './words.js';
import {awaitFirstFrame} from './screen.js';
import {silence, startAudio} from './speaker.js';
import {driver, resolveHold, wake} from './waits.js';
import {lexiconsSaid, own, shipped, showLexicons, showNote} from './lexicons.js';
import {announce, clearAnnouncements, showReading} from './announcements.js';

// What the machine is doing: 'card' (start card), 'running', 'ended' (last screen).
export var state = 'card';
export var runRequested = false;
var runWaiter = null;
var ownInUse = false;
var resolveGameReady;
// Settled once the game has loaded and waits on the start card for its first run.
export var gameReady = new Promise(function (resolve) {
  resolveGameReady = resolve;
});

export function clockStart() {
  if (params.has('clock')) return Number(params.get('clock'));
  var now = new Date();
  return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds();
}

function writeLexicons(folder, files) {
  var FS = Module.FS;
  try {
    FS.mkdir(folder);
  } catch (e) {
    // it is there from an earlier run
  }
  FS.readdir(folder).forEach(function (name) {
    if (name !== '.' && name !== '..') FS.unlink(folder + '/' + name);
  });
  Object.keys(files).forEach(function (name) {
    FS.writeFile(folder + '/' + name, files[name]);
  });
}

export function waitForRun(wakeUp) {
  if (!performance.getEntriesByName('zirkopan-ready').length) {
    performance.mark('zirkopan-ready');
    resolveGameReady();
  }
  runWaiter = wakeUp;
  if (runRequested) beginRun();
}

// A key or tap on the start card or the last screen: the run begins (after the lexicons).
export function requestRun() {
  startAudio();
  if (runRequested) return;
  runRequested = true;
  awaitFirstFrame();
  if (runWaiter) beginRun();
  else wake();
}

function beginRun() {
  shipped.then(function (files) {
    writeLexicons('/shipped', files);
    ownInUse = own !== null;
    if (own) writeLexicons('/own', own);
    var waiter = runWaiter;
    runWaiter = null;
    runRequested = false;
    state = 'running';
    $('card').hidden = true;
    $('message').hidden = true;
    showNote(ownInUse ? lexiconsSaid('usingOwn') : '');
    showLexicons();
    clearAnnouncements();
    waiter(ownInUse ? 1 : 0);
  }, function (error) {
    showNote(say('loadFailed', {reason: error.message}));
  });
}

// The page's words over the last screen: the failure, when the run failed, and the way on.
function endedWords() {
  var failure = $('failure').textContent;
  return (failure ? [failure] : []).concat([$('again').textContent]);
}

// The words on the screen as they stand: the card's, or the game's screen, a line each, with the
// page's words over the last screen.
export function readScreen() {
  if (state === 'card') {
    showReading([$('start').textContent, $('note').textContent].filter(Boolean));
    return;
  }
  var lines = Module.UTF8ToString(Module._zk_screen_words()).split('\n').filter(Boolean);
  if (!lines.length) lines = [say('nothingInWords', {})];
  showReading(state === 'ended' ? lines.concat(endedWords()) : lines);
}

export function runEnded(exitCode, message) {
  state = 'ended';
  runRequested = false;
  silence();
  $('again').textContent = say('again', {});
  // A run that ends by the game's rules says all on its screen; only a failure has words here.
  $('failure').textContent = exitCode !== 0 ? say('failed', {}) + ' ' + message : '';
  $('message').hidden = false;
  showLexicons();
  announce(endedWords().join(' '));
  if (driver.onHold) resolveHold({ended: true, exitCode: exitCode, message: message});
}
