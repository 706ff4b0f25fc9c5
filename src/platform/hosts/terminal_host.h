// The terminal host proper, for the start-up (terminal_start.cpp) to make once it has taken over
// the terminal and found out what it can show.
#pragma once

#include <memory>

#include "platform/host.h"
#include "platform/hosts/terminal.h"
#include "platform/hosts/terminal_display.h"
#include "platform/hosts/terminal_tty.h"

namespace pc {

std::unique_ptr<Host> NewTerminalHost(std::unique_ptr<Tty> tty, const TerminalLook& look,
                                      const TerminalSize& size, TerminalOptions options);

}  // namespace pc
