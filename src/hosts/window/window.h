// The window host: one SDL2 window for both video modes, 4:3, scaled to fit with black bars,
// real speaker sound, and wall time that follows the machine's clock drift-free.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/key_script.h"
#include "hosts/common/picture_fit.h"
#include "hosts/common/speaker_wave.h"
#include "pc/host.h"

namespace pc {

struct WindowOptions {
  bool fullscreen = false;
  int scale = 0;                   // window size as a multiple of 320x240; 0: a size that fits
  Scaler scaler = Scaler::kSharp;  // how the frame is scaled to the window
  std::string renderer;            // "software" (default) or an SDL render driver name
  int volume_percent = kDefaultVolumePercent;
  bool keep_running = false;        // go on while another window has the keyboard's focus
  bool speak = false;               // say what changes on the screen through speech-dispatcher
  std::string screenshot_dir;       // where Ctrl+F5 saves; "": the pictures folder's Zirkopan
  std::string record_path;          // where every key the game receives is written; "": nowhere
  std::vector<ScriptEvent> replay;  // keys played at their times instead of the keyboard's
  std::string replay_path;          // the file replay came from, which the record never is
  std::vector<uint32_t> icon_argb;  // the window's icon, 0xAARRGGBB row by row; none when empty
  int icon_size_px = 0;             // its width and height
  // Which settings the command line gave (fullscreen above is one when true): they win over the
  // ones kept from the last run, for this run, and are not kept themselves.
  bool scaler_given = false;
  bool volume_given = false;
};

// The window host, or nullptr with error set when no display can be opened.
std::unique_ptr<Host> MakeWindowHost(const WindowOptions& options, std::string& error);

}  // namespace pc
