// The browser host's calls into the page (declared in src/hosts/browser/browser_page.h). They
// are thin: the page's modules, whose calls page.js gathers in window.Zirkopan, draw, sound, wait
// and hold for the test driver.
mergeInto(LibraryManager.library, {
  zk_page_now_ms: function () {
    return performance.now();
  },
  zk_page_wait__deps: ['$Asyncify'],
  zk_page_wait: function (timeout_ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Zirkopan.sleep(timeout_ms, wakeUp);
    });
  },
  zk_page_hidden: function () {
    return Zirkopan.hidden() ? 1 : 0;
  },
  zk_page_present: function (rgba, width, height, x, y, area_width, area_height) {
    Zirkopan.present(HEAPU8, rgba, width, height, x, y, area_width, area_height);
  },
  zk_page_display_width: function () {
    return Zirkopan.displaySize()[0];
  },
  zk_page_display_height: function () {
    return Zirkopan.displaySize()[1];
  },
  zk_page_show: function (rgba, x, y, width, height) {
    Zirkopan.show(HEAPU8, rgba, x, y, width, height);
  },
  zk_page_speaker: function (machine_ms, freq_hz, tone_hz, at_ms) {
    Zirkopan.speaker(machine_ms, freq_hz, tone_hz, at_ms);
  },
  zk_page_announce: function (text) {
    Zirkopan.announce(UTF8ToString(text));
  },
  zk_page_clock_mode: function () {
    return Zirkopan.driver.virtual ? 1 : 0;
  },
  zk_page_stop_ms: function () {
    return Zirkopan.driver.stop_ms;
  },
  zk_page_hold__deps: ['$Asyncify'],
  zk_page_hold: function (machine_ms, waiting_for_key) {
    return Asyncify.handleSleep(function (wakeUp) {
      Zirkopan.hold(machine_ms, waiting_for_key !== 0, wakeUp);
    });
  },
  zk_page_wait_for_run__deps: ['$Asyncify'],
  zk_page_wait_for_run: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Zirkopan.waitForRun(wakeUp);
    });
  },
  zk_page_clock_start_s: function () {
    return Zirkopan.clockStart();
  },
  zk_page_run_ended: function (exit_code, message) {
    Zirkopan.runEnded(exit_code, UTF8ToString(message));
  },
  zk_page_run_requested: function () {
    return Zirkopan.runRequested() ? 1 : 0;
  },
});
