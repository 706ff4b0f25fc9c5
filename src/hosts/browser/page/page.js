// The page around the game: the start card, the screen on its canvas, the speaker through Web
// Audio, keys and the on-screen keyboard, the player's own lexicons, the page's words in English
// and Indonesian, the offline cache, and (with ?test in the address) the test driver's handle.
'use strict';

var Zirkopan = (function () {
  // The build this page is, written in as the build names its files (page-ID.js and the like).
  var kBuild = '@ZIRKOPAN_BUILD@';
  var kVersion = '@ZIRKOPAN_VERSION@';
  var params = new URLSearchParams(location.search);
  var testing = params.has('test');

  // The page's own words; the game's screens are its own.
  var words = {
    en: {
      start: 'press a key or tap to start',
      version: 'version {version}, build {build}',
      again: 'press a key or tap to play again',
      fullscreen: 'Fullscreen',
      screenshot: 'Save picture',
      shortcut: '{name} ({keys})',
      keyboard: 'Keyboard',
      own: 'Use your own lexicon',
      shipped: 'Play with the shipped lexicons',
      drop: 'Drop engl.lex or indo.lex here',
      ownLoaded: 'From the next run on, English plays {english}, Indonesian {indonesian}.',
      usingOwn: 'English plays {english}, Indonesian {indonesian}.',
      yours: 'your {name}',
      shippedOne: 'the shipped {name}',
      more: '… and {count} more',
      findings: 'The game plays each file as it is. Mend a file and choose it again, or go ' +
        'back to the shipped lexicons.',
      badName: '{name}: a lexicon is named engl.lex (English) or indo.lex (Indonesian). ' +
        'Rename the file and choose it again.',
      tooLarge: '{name} is larger than 16 MiB, more than the game reads. Nothing was changed.',
      unreadable: '{name} could not be read ({reason}). Nothing was changed.',
      failed: 'The run ended with an error:',
      noAudio: 'No sound: this browser has no Web Audio.',
      loadFailed: 'The shipped lexicons could not be loaded ({reason}). Reload the page.',
    },
    id: {
      start: 'tekan tombol atau sentuh untuk mulai',
      version: 'versi {version}, build {build}',
      again: 'tekan tombol atau sentuh untuk main lagi',
      fullscreen: 'Layar penuh',
      screenshot: 'Simpan gambar',
      shortcut: '{name} ({keys})',
      keyboard: 'Papan tombol',
      own: 'Pakai leksikon sendiri',
      shipped: 'Main dengan leksikon bawaan',
      drop: 'Letakkan engl.lex atau indo.lex di sini',
      ownLoaded: 'Mulai permainan berikutnya, bahasa Inggris memakai {english}, bahasa ' +
        'Indonesia {indonesian}.',
      usingOwn: 'Bahasa Inggris memakai {english}, bahasa Indonesia {indonesian}.',
      yours: '{name} Anda',
      shippedOne: '{name} bawaan',
      more: '… dan {count} lagi',
      findings: 'Permainan memakai setiap berkas apa adanya. Perbaiki berkas dan pilih lagi, ' +
        'atau kembali ke leksikon bawaan.',
      badName: '{name}: leksikon bernama engl.lex (Inggris) atau indo.lex (Indonesia). ' +
        'Ganti nama berkas dan pilih lagi.',
      tooLarge: '{name} lebih besar dari 16 MiB, lebih dari yang dibaca permainan. ' +
        'Tidak ada yang diubah.',
      unreadable: '{name} tidak dapat dibaca ({reason}). Tidak ada yang diubah.',
      failed: 'Permainan berakhir dengan galat:',
      noAudio: 'Tanpa suara: peramban ini tidak punya Web Audio.',
      loadFailed: 'Leksikon bawaan tidak dapat dimuat ({reason}). Muat ulang halaman.',
    },
  };
  var languages = (navigator.languages || [navigator.language || 'en']).map(function (l) {
    return String(l).toLowerCase();
  });
  var lang = params.get('lang') ||
    (languages.length && /^(id|in)\b/.test(languages[0]) ? 'id' : 'en');
  if (!words[lang]) lang = 'en';
  function say(key, values) {
    return words[lang][key].replace(/\{(\w+)\}/g, function (_, name) {
      return values[name];
    });
  }

  var kLargestLexiconBytes = 16 * 1024 * 1024;
  var kVolume = 0.12;

  var $ = function (id) {
    return document.getElementById(id);
  };
  var frame = document.createElement('canvas');  // the emulated frame, one pixel a pixel
  frame.width = 0;  // nothing shown yet
  frame.height = 0;
  var frameContext = frame.getContext('2d', {willReadFrequently: testing});
  // The canvas's pixels, drawn already scaled by the game's host. Handed to an OffscreenCanvas
  // where the browser can: its frames go to the screen without a redraw of the page.
  var display, surface, displayContext;

  // What the machine is doing: 'card' (start card), 'running', 'ended' (last screen).
  var state = 'card';
  var pendingWake = null, wakeTimer = 0;
  var runWaiter = null, runRequested = false, runDrawn = false;
  var shipped = null;  // promise of the shipped lexicons' bytes
  var own = null;  // {name: bytes} of the player's lexicons, or null
  var ownInUse = false;
  var checks = {};  // {name: {code, lines}}: what the lexicon checker says of each of them
  var resolveGameReady;
  var gameReady = new Promise(function (resolve) {
    resolveGameReady = resolve;
  });
  var audio = null;
  var hiddenOverride = null;

  // The test driver's handle on the clock: virtual time, and a machine time to hold before.
  var driver = {virtual: testing, stop_ms: testing ? 0 : -1, onHold: null, log: []};

  // ---- the screen ----

  // The canvas is the largest 4:3 rectangle of whole device pixels that fits, centred between
  // black bars. The host scales the frame into it as the window does: along each axis by the
  // largest whole number that fits with no smoothing, then the rest of the way smoothly.
  function layout() {
    var box = $('screen').getBoundingClientRect();
    var scale = window.devicePixelRatio || 1;
    var unit = Math.max(1, Math.floor(Math.min(box.width * scale / 4, box.height * scale / 3)));
    var width = unit * 4, height = unit * 3;
    display.style.width = width / scale + 'px';
    display.style.height = height / scale + 'px';
    display.style.left = Math.floor((box.width - width / scale) / 2) + 'px';
    display.style.top = Math.floor((box.height - height / scale) / 2) + 'px';
    if (surface.width === width && surface.height === height) return;
    surface.width = width;  // which blanks it
    surface.height = height;
    if (Module.calledRun) Module._zk_display_resized();
  }

  function displaySize() {
    return [surface.width, surface.height];
  }

  // An area of the canvas from the host, already scaled.
  function show(heap, rgba, x, y, width, height) {
    var pixels = new Uint8ClampedArray(heap.buffer, rgba, width * height * 4);
    displayContext.putImageData(new ImageData(pixels, width, height), x, y);
    if (state === 'running' && !runDrawn) {
      runDrawn = true;
      performance.mark('zirkopan-first-frame');  // for the page's benchmarks and devtools
    }
  }

  // An area of the frame, kept at the frame's own size.
  function present(heap, rgba, width, height, x, y, areaWidth, areaHeight) {
    if (frame.width !== width || frame.height !== height) {
      frame.width = width;
      frame.height = height;
    }
    var pixels = new Uint8ClampedArray(heap.buffer, rgba, width * height * 4);
    frameContext.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, areaWidth,
      areaHeight);
  }

  function saveScreenshot() {
    if (!frame.width) return;
    frame.toBlob(function (blob) {
      var link = document.createElement('a');
      var stamp = new Date().toISOString().replace(/[-:]/g, '').replace(/\..*/, '');
      link.download = 'zirkopan-' + stamp + '.png';
      link.href = URL.createObjectURL(blob);
      link.click();
      setTimeout(function () {
        URL.revokeObjectURL(link.href);
      }, 1000);
    }, 'image/png');
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  // ---- the speaker ----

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
  function startAudio() {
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
  function speaker(machineMs, freqHz, toneHz, atMs) {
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

  function silence() {
    if (audio) audio.gain.gain.setValueAtTime(0, audio.context.currentTime);
  }

  // ---- waits ----

  function sleep(timeoutMs, wakeUp) {
    pendingWake = wakeUp;
    if (timeoutMs >= 0) wakeTimer = setTimeout(wake, timeoutMs);
  }

  function wake() {
    var wakeUp = pendingWake;
    if (!wakeUp) return;
    pendingWake = null;
    clearTimeout(wakeTimer);
    wakeUp(0);
  }

  function hidden() {
    return hiddenOverride !== null ? hiddenOverride : document.hidden;
  }

  // A hidden tab has no sound. On return the tone the speaker was sounding sounds again at once
  // (the machine's wait for it starts again); else the next speaker change wakes the device.
  function visibilityChanged() {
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
    wake();
  }

  // ---- runs ----

  function clockStart() {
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

  function waitForRun(wakeUp) {
    if (!performance.getEntriesByName('zirkopan-ready').length) {
      performance.mark('zirkopan-ready');
      resolveGameReady();
    }
    runWaiter = wakeUp;
    if (runRequested) beginRun();
  }

  // A key or tap on the start card or the last screen: the run begins (after the lexicons).
  function requestRun() {
    startAudio();
    if (runRequested) return;
    runRequested = true;
    runDrawn = false;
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
      waiter(ownInUse ? 1 : 0);
    }, function (error) {
      showNote(say('loadFailed', {reason: error.message}));
    });
  }

  function runEnded(exitCode, message) {
    state = 'ended';
    runRequested = false;
    silence();
    $('again').textContent = say('again', {});
    // A run that ends by the game's rules says all on its screen; only a failure has words here.
    $('failure').textContent = exitCode !== 0 ? say('failed', {}) + ' ' + message : '';
    $('message').hidden = false;
    showLexicons();
    if (driver.onHold) resolveHold({ended: true, exitCode: exitCode, message: message});
  }

  // ---- keys ----

  // A short ASCII name (a key's, a file's) in the game's memory, for a call that reads it at once.
  var kNameBytes = 32;
  var nameBuffer = 0;
  function cName(name) {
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

  function sendKey(name, codePoint, modifiers) {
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

  function keyDown(event) {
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

  function buildKeyboard() {
    var rows = ['1 2 Y N', 'Q W E R T Y U I O P', 'A S D F G H J K L', 'Z X C V B N M'];
    var keyboard = $('keyboard');
    rows.forEach(function (row, index) {
      var line = document.createElement('div');
      line.className = index === 0 ? 'row answers' : 'row';
      row.split(' ').forEach(function (label) {
        line.appendChild(keyButton(label, label.toLowerCase()));
      });
      if (index === 0) {
        line.appendChild(keyButton('Esc', 'Escape'));
      }
      keyboard.appendChild(line);
    });
    var last = document.createElement('div');
    last.className = 'row';
    last.appendChild(keyButton('Space', ' ', 'wide'));
    last.appendChild(keyButton('Enter', 'Enter', 'wide'));
    keyboard.appendChild(last);
    // A key acts when it is touched, not when the finger lifts: quick typing loses nothing.
    keyboard.addEventListener('pointerdown', function (event) {
      var button = event.target.closest('button');
      if (!button) return;
      event.preventDefault();
      onScreenKey(button);
    });
  }

  function keyButton(label, key, extraClass) {
    var button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.setAttribute('data-key', key);
    if (extraClass) button.className = extraClass;
    return button;
  }

  function showKeyboard(shown) {
    document.body.classList.toggle('with-keyboard', shown);
    layout();
  }

  // ---- the player's lexicons ----

  function showNote(text) {
    $('note').textContent = text;
  }

  function readOwnLexicons(fileList) {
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
  function lexiconsSaid(key) {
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
  function showLexicons() {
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
  function backToShipped() {
    own = null;
    checks = {};
    showNote('');
    showLexicons();
    if (state === 'ended') requestRun();
  }

  // A file of this build by the name the build gave it: engl.lex is engl-ID.lex.
  function builtName(name) {
    return name.replace('.', '-' + kBuild + '.');
  }

  function loadShipped() {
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

  // ---- the test driver ----

  function hold(machineMs, waitingForKey, wakeUp) {
    pendingWake = wakeUp;
    if (driver.onHold) resolveHold({now_ms: machineMs, waiting: waitingForKey});
  }

  function resolveHold(value) {
    var onHold = driver.onHold;
    driver.onHold = null;
    onHold(value);
  }

  // Each order lets the machine run until it holds again (or its run ends).
  function order(virtualClock, stopMs) {
    return new Promise(function (resolve) {
      driver.onHold = resolve;
      driver.virtual = virtualClock;
      driver.stop_ms = stopMs;
      wake();
    });
  }

  // The pixels of a picture (a data URL of a PNG): {width, height, data} as a canvas reads them.
  function picturePixels(pngUrl) {
    return new Promise(function (resolve, reject) {
      var image = new Image();
      image.onload = function () {
        var canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        var context = canvas.getContext('2d', {willReadFrequently: true});
        context.drawImage(image, 0, 0);
        resolve(context.getImageData(0, 0, image.width, image.height));
      };
      image.onerror = function () {
        reject(new Error('the picture does not load'));
      };
      image.src = pngUrl;
    });
  }

  var testHandle = {
    runTo: function (ms) {
      return order(true, ms);
    },
    realTimeTo: function (ms) {
      return order(false, ms);
    },
    speakerLog: function () {
      return driver.log.map(function (entry) {
        return entry[0] + (entry[1] ? ' sound ' + entry[1] : ' nosound');
      });
    },
    // What the sound device was doing at each speaker call.
    speakerSoundStates: function () {
      return driver.log.map(function (entry) {
        return entry[4];
      });
    },
    // [machine ms, Hz, the device's clock in seconds] of each change that sounded.
    speakerSoundLog: function () {
      return driver.log.filter(function (entry) {
        return entry[5] !== null;
      }).map(function (entry) {
        return [entry[0], entry[1], entry[5]];
      });
    },
    speakerWallLog: function () {
      return driver.log.map(function (entry) {
        return [entry[0], entry[1], entry[2]];
      });
    },
    state: function () {
      return state;
    },
    keysWaiting: function () {
      return Module._zk_keys_waiting();
    },
    setHidden: function (isHidden) {
      hiddenOverride = isHidden;
      visibilityChanged();
    },
    // The frame as the canvas holds it, compared with a picture (a data URL of a PNG): the number
    // of pixels that differ, or -1 when the sizes do.
    compareFrame: function (pngUrl) {
      return picturePixels(pngUrl).then(function (image) {
        var size = [frame.width, frame.height];
        if (image.width !== frame.width || image.height !== frame.height) {
          return {differing: -1, size: size};
        }
        var want = image.data;
        var got = frameContext.getImageData(0, 0, frame.width, frame.height).data;
        var differing = 0;
        for (var i = 0; i < want.length; i += 4) {
          if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) {
            ++differing;
          }
        }
        return {differing: differing, size: size};
      });
    },
    // Seconds from a scheduled sound to the output (the context's own, and the device's), and
    // the milliseconds the sounds are late by since the device last woke from rest.
    audioLatency: function () {
      return audio ? [audio.context.baseLatency || 0, audio.context.outputLatency || 0,
        audio.lateMs] : null;
    },
    canvasSize: function () {
      return displaySize();
    },
    // A picture of the tab (a data URL of a PNG) against the frame: at the middle of every third
    // frame pixel whose neighbours share its colour the picture has that colour, and the bars
    // beside the canvas are black.
    shownOnScreen: function (pngUrl) {
      return picturePixels(pngUrl).then(function (image) {
        var picture = image.data;
        var scale = window.devicePixelRatio || 1;
        var box = display.getBoundingClientRect(), screen = $('screen').getBoundingClientRect();
        var width = frame.width, height = frame.height;
        var pixels = frameContext.getImageData(0, 0, width, height).data;
        var rgb = function (data, rowLength, x, y) {
          var i = (y * rowLength + x) * 4;
          return (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        };
        var result = {checked: 0, differing: 0, barsChecked: 0, barsLit: 0};
        for (var y = 1; y < height - 1; y += 3) {
          for (var x = 1; x < width - 1; x += 3) {
            var colour = rgb(pixels, width, x, y), same = true;
            for (var dy = -1; dy <= 1; ++dy) {
              for (var dx = -1; dx <= 1; ++dx) {
                same = same && rgb(pixels, width, x + dx, y + dy) === colour;
              }
            }
            if (!same) continue;
            var shownX = Math.floor(box.left * scale + (x + 0.5) * box.width * scale / width);
            var shownY = Math.floor(box.top * scale + (y + 0.5) * box.height * scale / height);
            ++result.checked;
            if (rgb(picture, image.width, shownX, shownY) !== colour) ++result.differing;
          }
        }
        // Halfway across each bar, down its whole length.
        var bars = [];
        if (box.left - screen.left >= 2) bars.push([(screen.left + box.left) / 2, null]);
        if (screen.right - box.right >= 2) bars.push([(box.right + screen.right) / 2, null]);
        if (box.top - screen.top >= 2) bars.push([null, (screen.top + box.top) / 2]);
        if (screen.bottom - box.bottom >= 2) bars.push([null, (box.bottom + screen.bottom) / 2]);
        bars.forEach(function (bar) {
          for (var t = 0; t < 1; t += 0.01) {
            var barX = bar[0] !== null ? bar[0] : screen.left + t * screen.width;
            var barY = bar[1] !== null ? bar[1] : screen.top + t * screen.height;
            ++result.barsChecked;
            if (rgb(picture, image.width, Math.floor(barX * scale), Math.floor(barY * scale))) {
              ++result.barsLit;
            }
          }
        });
        return result;
      });
    },
    audioState: function () {
      return audio ? {state: audio.context.state, level: audio.gain.gain.value} : null;
    },
  };

  // ---- the page ----

  function start() {
    display = $('display');
    surface = display.transferControlToOffscreen ? display.transferControlToOffscreen() : display;
    displayContext = surface.getContext('2d');
    document.documentElement.lang = lang;
    $('start').textContent = say('start', {});
    $('version').textContent = say('version', {version: kVersion, build: kBuild});
    $('findings-note').textContent = say('findings', {});
    ['fullscreen', 'screenshot', 'keyboard-toggle', 'own-label', 'shipped'].forEach(function (id) {
      var key = {'keyboard-toggle': 'keyboard', 'own-label': 'own'}[id] || id;
      $(id).insertAdjacentText('afterbegin', say(key, {}));
    });
    // The page's own keys, named where the buttons are pointed at and read out.
    [['fullscreen', 'Alt+Enter'], ['screenshot', 'Alt+P']].forEach(function (button) {
      var named = say('shortcut', {name: say(button[0], {}), keys: button[1]});
      $(button[0]).title = named;
      $(button[0]).setAttribute('aria-label', named);
      $(button[0]).setAttribute('aria-keyshortcuts', button[1]);
    });
    // A clicked button gives the focus back, so that the next Space or Enter is the game's.
    Array.prototype.forEach.call(document.querySelectorAll('button'), function (button) {
      button.addEventListener('click', function () {
        button.blur();
      });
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
      this.blur();
    });
    $('shipped').addEventListener('click', backToShipped);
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
    // Leaving the page (a reload too) ends its sound at once.
    window.addEventListener('pagehide', function () {
      if (!audio) return;
      silence();
      audio.context.close();
      if (testing) sessionStorage.setItem('zirkopan-sound-at-exit', 'closed');
    });
    var touch = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    showKeyboard(touch || params.has('keyboard'));
    loadShipped();
    // Tests keep to the network, but for the one that plays offline.
    if ('serviceWorker' in navigator && location.protocol !== 'file:' &&
        (!testing || params.has('offline'))) {
      // The service worker is always fetched past the HTTP cache: a new build is seen at once.
      navigator.serviceWorker.register('sw.js', {updateViaCache: 'none'}).catch(function () {});
    }
  }

  if (testing) window.zirkopanTest = testHandle;
  document.addEventListener('DOMContentLoaded', start);

  return {
    build: kBuild,
    driver: driver,
    sleep: sleep,
    hidden: hidden,
    present: present,
    show: show,
    displaySize: displaySize,
    speaker: speaker,
    hold: hold,
    waitForRun: waitForRun,
    clockStart: clockStart,
    runEnded: runEnded,
    runRequested: function () {
      return runRequested;
    },
  };
})();

// The game's wasm is the one of its own build.
var Module = {
  locateFile: function (path) {
    return path === 'zirkopan.wasm' ? 'zirkopan-' + Zirkopan.build + '.wasm' : path;
  },
};
