// Keys: the browser's keys and the on-screen keyboard's taps, each given to the game when its
// own key table has it (the browser's own keys stay the browser's), and the page's shortcuts.

import {$} from './settings.js';
import {say} from './words.js';
import {layout, saveScreenshot, toggleFullscreen} from './screen.js';
import {readScreen, requestRun, state} from './runs.js';
import {wake} from './waits.js';

// A short ASCII name (a key's, a file's) in the game's memory, for a call that reads it at once.
var kNameBytes = 32;
var nameBuffer = 0;
export function cName(name) {
  if (!nameBuffer) nameBuffer = Module._malloc(kNameBytes);
  for (var i = 0; i < name.length; ++i) Module.HEAPU8[nameBuffer + i] = name.charCodeAt(i) & 127;
  Module.HEAPU8[nameBuffer + name.length] = 0;
  return nameBuffer;
}

// Whether a key is one of the game's, asked of the game's own key table at once: the game is
// called straight (ccall would answer with a promise while the game sleeps). While a run is on
// the game takes it too. Named keys are ASCII names, characters their code points.
function gameKey(name, codePoint, modifiers) {
  if (!Module.calledRun || name.length >= kNameBytes) return false;
  return Module._zk_key(cName(name), codePoint, modifiers) !== 0;
}

export function sendKey(name, codePoint, modifiers) {
  var taken = gameKey(name, codePoint, modifiers || 0);
  if (taken) wake();
  return taken;
}

// A key of the page as the game's table has it: a typed character or a named key.
function keyOfEvent(event) {
  var characters = Array.from(event.key);
  var modifiers = (event.ctrlKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.shiftKey ? 4 : 0);
  return characters.length === 1 ? ['', characters[0].codePointAt(0), modifiers] :
    [event.key, 0, modifiers];
}

export function keyDown(event) {
  if (event.metaKey) return;
  if (event.altKey && event.key === 'Enter') {
    toggleFullscreen();
    event.preventDefault();
    return;
  }
  // Alt+P: the picture of the screen (Ctrl+F5, the window's key, reloads a page).
  if (event.altKey && !event.ctrlKey && (event.key === 'p' || event.key === 'P')) {
    saveScreenshot();
    event.preventDefault();
    return;
  }
  // Alt+R: the screen's words read out. Alt with a letter is never a key of the game's.
  if (event.altKey && !event.ctrlKey && (event.key === 'r' || event.key === 'R')) {
    readScreen();
    event.preventDefault();
    return;
  }
  var key = keyOfEvent(event);
  if (state === 'running') {
    // Everything that is no key of the game's reaches the browser untouched.
    if (sendKey(key[0], key[1], key[2])) event.preventDefault();
    return;
  }
  // Enter or Space on a focused button of the page is that button's, and Tab moves the focus.
  if (event.target.closest && event.target.closest('button, input') &&
      (event.key === 'Enter' || event.key === ' ')) {
    return;
  }
  if (event.key === 'Tab') return;
  // Any key of the game's starts a run but the function keys, which stay the browser's here
  // (F5 reloads); before the game has loaded, a typed character alone.
  if (/^F\d+$/.test(event.key)) return;
  var starts = Module.calledRun ? gameKey(key[0], key[1], key[2]) :
    key[0] === '' && !event.ctrlKey && !event.altKey;
  if (starts) {
    requestRun();
    event.preventDefault();
  }
}

function onScreenKey(button) {
  var key = button.getAttribute('data-key');
  if (state !== 'running') {
    requestRun();
    return;
  }
  if (key.length === 1) sendKey('', key.codePointAt(0));
  else sendKey(key, 0);
}

export function buildKeyboard() {
  var rows = ['1 2 Y N', 'Q W E R T Y U I O P', 'A S D F G H J K L', 'Z X C V B N M'];
  var keyboard = $('keyboard');
  keyboard.setAttribute('aria-label', say('keys', {}));
  rows.forEach(function (row, index) {
    var line = document.createElement('div');
    line.className = index === 0 ? 'row answers' : 'row';
    row.split(' ').forEach(function (label) {
      line.appendChild(keyButton(label, label.toLowerCase()));
    });
    if (index === 0) {
      line.appendChild(keyButton(say('escape', {}), 'Escape', 'named'));
    }
    keyboard.appendChild(line);
  });
  var last = document.createElement('div');
  last.className = 'row';
  last.appendChild(keyButton(say('space', {}), ' ', 'wide'));
  last.appendChild(keyButton(say('enter', {}), 'Enter', 'wide'));
  keyboard.appendChild(last);
  // A key acts when it is touched, not when the finger lifts: quick typing loses nothing.
  var touched = null;
  keyboard.addEventListener('pointerdown', function (event) {
    var button = event.target.closest('button');
    if (!button) return;
    event.preventDefault();
    touched = button;
    onScreenKey(button);
  });
  // A screen reader presses a key by clicking it, with no touch before: the click after a touch
  // is that touch's, already typed.
  keyboard.addEventListener('click', function (event) {
    var button = event.target.closest('button');
    var typed = button === touched;
    touched = null;
    if (button && !typed) onScreenKey(button);
  });
}

// A key of the on-screen keyboard, named as it is labelled.
function keyButton(label, key, extraClass) {
  var button = document.createElement('button');
  button.type = 'button';
  button.textContent = label;
  button.setAttribute('data-key', key);
  if (extraClass) button.className = extraClass;
  return button;
}

export function showKeyboard(shown) {
  document.body.classList.toggle('with-keyboard', shown);
  layout();
}
