// The screen: the emulated frame, kept at its own size for pictures of it, and the canvas that
// shows it at 4:3 in whole device pixels; the picture of the screen and fullscreen.

import {$, testing} from './settings.js';
import {state} from './runs.js';

export var frame = document.createElement('canvas');  // the emulated frame, one pixel a pixel
frame.width = 0;  // nothing shown yet
frame.height = 0;
export var frameContext = frame.getContext('2d', {willReadFrequently: testing});
// The canvas's pixels, drawn already scaled by the game's host. Handed to an OffscreenCanvas
// where the browser can: its frames go to the screen without a redraw of the page.
export var display;
var surface, displayContext;
var runDrawn = false;  // whether the run has shown its first frame

export function attachDisplay() {
  display = $('display');
  surface = display.transferControlToOffscreen ? display.transferControlToOffscreen() : display;
  displayContext = surface.getContext('2d');
}

// A run is starting: its first frame is marked when it comes.
export function awaitFirstFrame() {
  runDrawn = false;
}

// The canvas is the largest 4:3 rectangle of whole device pixels that fits, centred between
// black bars. The host scales the frame into it as the window does: along each axis by the
// largest whole number that fits with no smoothing, then the rest of the way smoothly.
export function layout() {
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

export function displaySize() {
  return [surface.width, surface.height];
}

// An area of the canvas from the host, already scaled.
export function show(heap, rgba, x, y, width, height) {
  var pixels = new Uint8ClampedArray(heap.buffer, rgba, width * height * 4);
  displayContext.putImageData(new ImageData(pixels, width, height), x, y);
  if (state === 'running' && !runDrawn) {
    runDrawn = true;
    performance.mark('zirkopan-first-frame');  // for the page's benchmarks and devtools
  }
}

// An area of the frame, kept at the frame's own size.
export function present(heap, rgba, width, height, x, y, areaWidth, areaHeight) {
  if (frame.width !== width || frame.height !== height) {
    frame.width = width;
    frame.height = height;
  }
  var pixels = new Uint8ClampedArray(heap.buffer, rgba, width * height * 4);
  frameContext.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, areaWidth,
    areaHeight);
}

export function saveScreenshot() {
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

export function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen().catch(function () {});
  }
}

