// The page around the game: the start card, the screen on its canvas, the speaker through Web
// Audio, keys and the on-screen keyboard, the player's own lexicons, the page's words in English
// and Indonesian, the offline cache. Each is a module of its own that this one brings together;
// the test driver's (test_driver.js) is loaded only when the address has ?test.

import {$, builtName, kBuild, kVersion, params, testing} from './settings.js';
import {lang, say} from './words.js';
import {attachDisplay, displaySize, layout, present, saveScreenshot, show, toggleFullscreen}
  from './screen.js';
import {closeAudio, speaker} from './speaker.js';
import {driver, hidden, hold, sleep, visibilityChanged} from './waits.js';
import {clockStart, readScreen, requestRun, runEnded, runRequested, state, waitForRun}
  from './runs.js';
import {buildKeyboard, keyDown, sendKey, showKeyboard} from './keys.js';
import {backToShipped, loadShipped, readOwnLexicons} from './lexicons.js';
import {announce} from './announcements.js';

// The screen has the focus, so that a screen reader gives it the keys typed.
function focusScreen() {
  $('display').focus({preventScroll: true});
}

function start() {
  attachDisplay();
  document.documentElement.lang = lang;
  $('start').textContent = say('start', {});
  $('version').textContent = say('version', {version: kVersion, build: kBuild});
  $('findings-note').textContent = say('findings', {});
  ['fullscreen', 'screenshot', 'keyboard-toggle', 'own-label', 'shipped', 'read'].forEach(
    function (id) {
      var names = {'keyboard-toggle': 'keyboard', 'own-label': 'own', read: 'readLabel'};
      var key = names[id] || id;
      $(id).insertAdjacentText('afterbegin', say(key, {}));
    });
  $('display').setAttribute('aria-label', say('screenName', {}));
  $('screen-hint').textContent = say('screenHint', {});
  $('said').setAttribute('aria-label', say('said', {}));
  $('reading').setAttribute('aria-label', say('reading', {}));
  $('bar').setAttribute('aria-label', say('controls', {}));
  // The page's own keys, named where the buttons are pointed at and read out.
  var shortcuts = [['fullscreen', 'Alt+Enter'], ['screenshot', 'Alt+P'], ['read', 'Alt+R']];
  shortcuts.forEach(function (button) {
    var named = say('shortcut', {name: say(button[0], {}), keys: button[1]});
    $(button[0]).title = named;
    $(button[0]).setAttribute('aria-label', named);
    $(button[0]).setAttribute('aria-keyshortcuts', button[1]);
  });
  // A clicked button gives the focus back to the screen, so that the next Space or Enter is
  // the game's.
  Array.prototype.forEach.call(document.querySelectorAll('#bar button, #lexicons button'),
    function (button) {
      button.addEventListener('click', focusScreen);
    });
  $('drop').textContent = say('drop', {});
  buildKeyboard();
  $('fullscreen').addEventListener('click', toggleFullscreen);
  $('screenshot').addEventListener('click', saveScreenshot);
  $('keyboard-toggle').addEventListener('click', function () {
    showKeyboard(!document.body.classList.contains('with-keyboard'));
  });
  $('own-file').addEventListener('change', function () {
    readOwnLexicons(this.files);
    this.value = '';
    focusScreen();
  });
  $('shipped').addEventListener('click', backToShipped);
  $('read').addEventListener('click', readScreen);
  $('screen').addEventListener('pointerdown', function (event) {
    // During a run a tap is Space: it means nothing on the board and moves every wait for any
    // key on. Else it starts a run, but on the offer of the shipped lexicons, a button of its
    // own, and on the checker's findings, which can be scrolled.
    if (state === 'running') {
      event.preventDefault();
      sendKey('', 32);
    } else if (!event.target.closest('button, #lexicons')) {
      event.preventDefault();
      requestRun();
    }
  });
  document.addEventListener('dragover', function (event) {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', function () {
    document.body.classList.remove('dragging');
  });
  document.addEventListener('drop', function (event) {
    event.preventDefault();
    document.body.classList.remove('dragging');
    readOwnLexicons(event.dataTransfer.files);
  });
  window.addEventListener('keydown', keyDown);
  // The screen's box changes with the page and with the bar's note, which may take more lines.
  if (window.ResizeObserver) new ResizeObserver(layout).observe($('screen'));
  else window.addEventListener('resize', layout);
  document.addEventListener('visibilitychange', visibilityChanged);
  window.addEventListener('pagehide', closeAudio);
  var touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
  showKeyboard(touch || params.has('keyboard'));
  loadShipped();
  focusScreen();
  // Tests keep to the network, but for the one that plays offline.
  if ('serviceWorker' in navigator && location.protocol !== 'file:' &&
      (!testing || params.has('offline'))) {
    // The service worker is always fetched past the HTTP cache: a new build is seen at once.
    navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).catch(function () {});
  }
}

// The game's calls into the page (zirkopan_lib.js).
window.Zirkopan = {
  build: kBuild,
  driver: driver,
  sleep: sleep,
  hidden: hidden,
  present: present,
  show: show,
  displaySize: displaySize,
  speaker: speaker,
  announce: announce,
  hold: hold,
  waitForRun: waitForRun,
  clockStart: clockStart,
  runEnded: runEnded,
  runRequested: function () {
    return runRequested;
  },
};

// The game's wasm is the one of its own build. The game's script runs after this module (both
// are deferred, in the page's order), so it finds this.
window.Module = {
  locateFile: function (path) {
    return path === 'zirkopan.wasm' ? builtName(path) : path;
  },
};

if (testing) import('./test_driver.js');
document.addEventListener('DOMContentLoaded', start);
