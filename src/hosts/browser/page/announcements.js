// What the screen says to a player who cannot see it: each announcement of the game's host a line
// added to a polite live region (a log, so that a screen reader reads each once, as it comes),
// and the whole screen's words when the player asks for them.

import {$} from './settings.js';

export function announce(text) {
  var line = document.createElement('p');
  line.textContent = text;
  $('said').appendChild(line);
}

// A new run: the last run's lines go (a screen reader says nothing of lines taken away).
export function clearAnnouncements() {
  $('said').replaceChildren();
}

// The reading, a line each, takes the place of the one before as a new part of its live region:
// the same screen asked for twice is read twice.
export function showReading(lines) {
  var reading = document.createElement('div');
  lines.forEach(function (text) {
    var line = document.createElement('p');
    line.textContent = text;
    reading.appendChild(line);
  });
  $('reading').replaceChildren(reading);
}
