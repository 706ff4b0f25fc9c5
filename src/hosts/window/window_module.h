// The window's module: the window host and the sound card in a shared library of their own, with
// SDL and everything it brings, which the program opens only for a window or a first tone. The
// program finds one function in it and refuses a module built from other sources than its own.
#pragma once

#include <memory>
#include <string>

#include "hosts/sound_card/sound_card.h"
#include "hosts/window/window.h"
#include "pc/host.h"

namespace pc {

inline constexpr char kWindowModuleFile[] = "zirkopan-window.so";
inline constexpr char kWindowModuleEntry[] = "zirkopan_window_module";

// What the module gives the program that opened it. Everything else in the module is hidden; the
// module in turn takes the machine, the frames and the files from the program, so there is one
// machine however many libraries are loaded.
struct WindowModule {
  const char* build;  // the module's build; the program opens only one of its own build
  std::unique_ptr<Host> (*make_window_host)(const WindowOptions& options, std::string& error);
  // The sound card for the terminal: false (error set) when there is none.
  bool (*open_sound_card)(int volume_percent, std::function<void()> became_silent,
                          SoundCardTones& tones, std::string& error);
};

}  // namespace pc

// The module's one exported function.
extern "C" const pc::WindowModule* zirkopan_window_module();
