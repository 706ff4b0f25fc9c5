// The page's own words in English and Indonesian, in the browser's language or the one ?lang=
// asks for; the game's screens are its own.

import {params} from './settings.js';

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
    screenName: 'The game\'s screen',
    screenHint: 'Type to play: what comes on the screen is read out, and Alt+R reads the ' +
      'whole screen.',
    said: 'What the screen says',
    read: 'Read the screen',
    readLabel: 'Read',
    reading: 'The screen\'s words',
    nothingInWords: 'Nothing on the screen is in words.',
    controls: 'The page\'s controls',
    keys: 'On-screen keyboard',
    space: 'Space',
    escape: 'Escape',
    enter: 'Enter',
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
    screenName: 'Layar permainan',
    screenHint: 'Ketik untuk bermain: apa yang muncul di layar dibacakan, dan Alt+R ' +
      'membacakan seluruh layar.',
    said: 'Yang dikatakan layar',
    read: 'Baca layar',
    readLabel: 'Baca',
    reading: 'Kata-kata di layar',
    nothingInWords: 'Tidak ada kata di layar.',
    controls: 'Kontrol halaman',
    keys: 'Papan tombol di layar',
    space: 'Spasi',
    escape: 'Escape',
    enter: 'Enter',
  },
};

var languages = (navigator.languages || [navigator.language || 'en']).map(function (l) {
  return String(l).toLowerCase();
});
export var lang = params.get('lang') ||
  (languages.length && /^(id|in)\b/.test(languages[0]) ? 'id' : 'en');
if (!words[lang]) lang = 'en';

export function say(key, values) {
  return words[lang][key].replace(/\{(\w+)\}/g, function (_, name) {
    return values[name];
  });
}
