// The page's side of the browser host: functions of page/zirkopan_lib.js, called from C++. The
// ones marked "async" give control back to the browser until they return (Asyncify).
#pragma once

#include <cstdint>

extern "C" {

// Milliseconds of the page's monotonic clock (performance.now).
double zk_page_now_ms();
// async: returns after timeout_ms (a negative timeout: none), or sooner when a key comes in, the
// tab is hidden or shown, or the test driver has a new order.
void zk_page_wait(double timeout_ms);
// Whether the tab is hidden (the game pauses).
int zk_page_hidden();

// Keeps an area of the frame, the screen at its own size (for pictures of it): rgba holds
// width x height pixels, 4 bytes each.
void zk_page_present(const uint8_t* rgba, int width_px, int height_px, int x_px, int y_px,
                     int area_width_px, int area_height_px);
// The canvas's size in its own pixels, and an area of it to show: rgba holds width x height
// pixels, 4 bytes each, already scaled.
int zk_page_display_width();
int zk_page_display_height();
void zk_page_show(const uint8_t* rgba, int x_px, int y_px, int width_px, int height_px);
// The speaker changed: freq_hz as the game asked for it (0: silent), tone_hz as the PC's timer
// gives it; at_ms on the page's clock is when it should sound, machine_ms the machine's time.
void zk_page_speaker(double machine_ms, int freq_hz, double tone_hz, double at_ms);

// Says the words that came on the screen (UTF-8, one line) in the page's live region.
void zk_page_announce(const char* text);

// The test driver's orders. Clock: 0 real time, 1 virtual (every wait passes at once). The
// machine holds before its clock passes the stop time (negative: no stop).
int zk_page_clock_mode();
double zk_page_stop_ms();
// async: the machine is held at machine_ms (waiting_for_key when in an untimed key wait) until
// the test driver gives a new order.
void zk_page_hold(double machine_ms, int waiting_for_key);

// async: the start card, or the wait after a run; returns 1 when the player has lexicons of their
// own (each looked up there first), 0 for the shipped ones alone.
int zk_page_wait_for_run();
// The local time of day in seconds since midnight (or the test driver's).
int zk_page_clock_start_s();
// The run has ended; the page shows the message (when not empty) over the last screen.
void zk_page_run_ended(int exit_code, const char* message);
// Whether a key or tap has asked for the next run since.
int zk_page_run_requested();
}
