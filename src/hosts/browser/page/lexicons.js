// The player's lexicons: chosen or dropped files, refused unread when they cannot be lexicons,
// checked by the program's own lexicon checker with its findings on the start card, and the way
// back to the shipped lexicons, which the page fetches at once.

import {$, builtName} from './settings.js';
import {say} from './words.js';
import {gameReady, requestRun, state} from './runs.js';
import {cName} from './keys.js';

var kLargestLexiconBytes = 16 * 1024 * 1024;
export var shipped = null;  // promise of the shipped lexicons' bytes
export var own = null;  // {name: bytes} of the player's lexicons, or null
var checks = {};  // {name: {code, lines}}: what the lexicon checker says of each of them

export function showNote(text) {
  $('note').textContent = text;
}

export function readOwnLexicons(fileList) {
  var files = Array.prototype.slice.call(fileList);
  if (!files.length) return;
  for (var i = 0; i < files.length; ++i) {
    var name = files[i].name.toLowerCase();
    if (name !== 'engl.lex' && name !== 'indo.lex') {
      showNote(say('badName', {name: files[i].name}));
      return;
    }
    if (files[i].size > kLargestLexiconBytes) {
      showNote(say('tooLarge', {name: files[i].name}));
      return;
    }
  }
  Promise.all(files.map(function (file) {
    return file.arrayBuffer().then(function (bytes) {
      return [file.name.toLowerCase(), new Uint8Array(bytes)];
    }, function (error) {
      throw new Error(say('unreadable', {name: file.name, reason: error.message}));
    });
  })).then(function (pairs) {
    return gameReady.then(function () {
      own = own || {};
      pairs.forEach(function (pair) {
        own[pair[0]] = pair[1];
        checks[pair[0]] = checkLexicon(pair[0], pair[1]);
      });
      showNote(lexiconsSaid('ownLoaded'));
      showLexicons();
    });
  }).catch(function (error) {
    showNote(error.message);
  });
}

// Which lexicon each language plays: the player's own where there is one, else the shipped one.
export function lexiconsSaid(key) {
  var which = function (name) {
    return say(own && own[name] ? 'yours' : 'shippedOne', {name: name});
  };
  return say(key, {english: which('engl.lex'), indonesian: which('indo.lex')});
}

// The program's own lexicon checker (zirkopan --check-lexicon) on a lexicon's bytes: its exit
// code (0 nothing to report, 1 findings), and its findings and summary, a line each.
function checkLexicon(name, bytes) {
  var FS = Module.FS;
  var folder = '/checking';
  try {
    FS.mkdir(folder);
  } catch (e) {
    // it is there from an earlier check
  }
  FS.writeFile(folder + '/' + name, bytes);
  FS.chdir(folder);  // the report names the file as the player knows it
  var said;
  try {
    said = Module.UTF8ToString(Module._zk_check_lexicon(cName(name))).split('\n');
  } finally {
    FS.chdir('/');
    FS.unlink(folder + '/' + name);
  }
  return {code: Number(said[0]), lines: said.slice(1)};
}

// The player's lexicons and what the checker found in them, with the way back to the shipped
// ones, on the start card and on the last screen.
var kShownFindings = 40;
export function showLexicons() {
  var panel = $('lexicons');
  var shown = own !== null && state !== 'running';
  panel.hidden = !shown;
  if (!shown) return;
  (state === 'ended' ? $('message') : $('card')).appendChild(panel);
  var list = $('checks');
  list.textContent = '';
  Object.keys(own).sort().forEach(function (name) {
    var check = checks[name];
    var findings = check.lines.slice(0, -1);
    var summary = document.createElement('p');
    summary.className = 'summary';
    summary.textContent = check.lines[check.lines.length - 1];
    list.appendChild(summary);
    if (!findings.length) return;
    var items = document.createElement('ul');
    findings.slice(0, kShownFindings).forEach(function (finding) {
      var item = document.createElement('li');
      item.textContent = finding;
      items.appendChild(item);
    });
    if (findings.length > kShownFindings) {
      var more = document.createElement('li');
      more.textContent = say('more', {count: findings.length - kShownFindings});
      items.appendChild(more);
    }
    list.appendChild(items);
  });
  var mended = Object.keys(own).every(function (name) {
    return checks[name].code === 0;
  });
  $('findings-note').hidden = mended;
}

// The way back: the shipped lexicons from now on; after a run, the next run starts with them.
export function backToShipped() {
  own = null;
  checks = {};
  showNote('');
  showLexicons();
  if (state === 'ended') requestRun();
}

export function loadShipped() {
  shipped = Promise.all(['engl.lex', 'indo.lex'].map(function (name) {
    return fetch(builtName(name)).then(function (response) {
      if (!response.ok) throw new Error(name + ': ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      return [name, new Uint8Array(bytes)];
    });
  })).then(Object.fromEntries);
  shipped.catch(function (error) {
    showNote(say('loadFailed', {reason: error.message}));
  });
}
