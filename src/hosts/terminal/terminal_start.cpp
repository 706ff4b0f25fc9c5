// Starting the terminal host: whether the game can be played in this terminal at all, and what
// the terminal can show (images, the cell size, 24-bit colour), asked once before the game runs.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/terminal/terminal.h"
#include "hosts/terminal/terminal_host.h"
#include "hosts/terminal/terminal_query.h"
#include "hosts/terminal/terminal_tty.h"

namespace pc {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long the terminal may take to answer what it can show.
constexpr milliseconds kQuestionPatience{1000};

bool EnvironmentSays(const char* name, std::string_view value) {
  const char* set = std::getenv(name);
  return set != nullptr && std::string_view(set) == value;
}

// Why the game cannot be played in the terminal, if it cannot: the keys or the screen are a file
// or a pipe (the game would play blind into it), or TERM says it places no cursor and shows no
// colour.
std::optional<std::string> CannotPlay(int in_fd, int out_fd) {
  if (!isatty(in_fd)) return std::string(kNeedsATerminal);
  if (!isatty(out_fd)) {
    return "zirkopan: --terminal needs a terminal on standard output too, not a file or a pipe; "
           "run with --headless to capture screens (--text, --cells, --screenshot)";
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    return "zirkopan: TERM is not set, so the terminal's kind is unknown; set it (for example "
           "TERM=xterm-256color) or run with --headless";
  }
  if (std::string_view(term) == "dumb") {
    return "zirkopan: this terminal (TERM=dumb) cannot place the cursor or show colours; play in "
           "another terminal, or run with --headless";
  }
  return std::nullopt;
}

// Sends the questions and collects the answers until the device attributes come.
TerminalReplies AskTerminal(Tty& tty) {
  if (!tty.Write(kTerminalQuestions)) return {};
  std::string bytes;
  Clock::time_point give_up = Clock::now() + kQuestionPatience;
  TerminalReplies replies;
  while (!replies.complete && Clock::now() < give_up) {
    TtyInput input = tty.Read(std::chrono::ceil<milliseconds>(give_up - Clock::now()));
    if (input.signal != 0 || input.closed) break;
    if (input.stop) tty.Suspend();
    bytes += input.bytes;
    replies = ParseReplies(bytes);
  }
  return replies;
}

}  // namespace

bool OverSsh() {
  const char* connection = std::getenv("SSH_CONNECTION");
  const char* tty = std::getenv("SSH_TTY");
  return (connection != nullptr && *connection != '\0') || (tty != nullptr && *tty != '\0');
}

bool KnownToDrawSextants() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  const char* term = std::getenv("TERM");
  const std::string_view term_name = term != nullptr ? term : "";
  return term_name == "xterm-kitty" || term_name.starts_with("foot") ||
         EnvironmentSays("TERM_PROGRAM", "WezTerm") || set("KITTY_WINDOW_ID") ||
         set("WEZTERM_PANE");
}

bool OnATerminal() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

std::unique_ptr<Host> MakeTerminalHost(TerminalOptions options, std::string& error) {
  if (std::optional<std::string> reason = CannotPlay(options.in_fd, options.out_fd)) {
    error = *reason;
    return nullptr;
  }
  std::unique_ptr<Tty> tty = Tty::Open(options.in_fd, options.out_fd, error);
  if (!tty) return nullptr;
  TerminalSize size = tty->Size();
  TerminalLook look;
  TerminalReplies replies = AskTerminal(*tty);
  if (size.cell_width_px == 0 && replies.cell_width_px > 0 && replies.cell_height_px > 0) {
    size.cell_width_px = replies.cell_width_px;
    size.cell_height_px = replies.cell_height_px;
  }
  if (replies.kitty) {
    look.protocol = ImageProtocol::kKitty;
  } else if (replies.sixel) {
    look.protocol = ImageProtocol::kSixel;
  }
  // The terminals that show 24-bit colour say so in COLORTERM; the others get the 16 colours.
  look.true_colour =
      EnvironmentSays("COLORTERM", "truecolor") || EnvironmentSays("COLORTERM", "24bit");
  look.blocks = options.blocks.value_or(KnownToDrawSextants() ? BlockKind::kSextants
                                                              : BlockKind::kHalfBlocks);
  const char* tmux = std::getenv("TMUX");
  look.in_tmux = tmux != nullptr && *tmux != '\0';
  return NewTerminalHost(std::move(tty), look, size, std::move(options));
}

}  // namespace pc
