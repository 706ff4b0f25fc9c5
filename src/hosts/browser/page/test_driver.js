// The test driver's handle, window.zirkopanTest: the machine run on a virtual clock or in real
// time up to a stop, the speaker's calls and their sounds, the frame against a picture, the tab
// hidden and shown. The page loads it only when its address has ?test; players never fetch it.

import {$} from './settings.js';
import {display, displaySize, frame, frameContext} from './screen.js';
import {audio} from './speaker.js';
import {driver, setHidden, wake} from './waits.js';
import {state} from './runs.js';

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
    setHidden(isHidden);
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

window.zirkopanTest = testHandle;
