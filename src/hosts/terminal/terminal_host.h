// The terminal host proper, for the start-up (terminal_start.cpp) to make once it has taken over
// the terminal and found out what it can show.
#pragma once

#include <memory>

#include "hosts/terminal/terminal.h"
#include "hosts/terminal/terminal_display.h"
#include "hosts/terminal/terminal_tty.h"
#include "pc/host.h"

namespace pc {

std::unique_ptr<Host> NewTerminalHost(std::unique_ptr<Tty> tty, const TerminalLook& look,
                                      const TerminalSize& size, TerminalOptions options);

}  // namespace pc
