// The manual's synopsis and options, made from the option table when the program is built, so
// that the installed manual describes exactly the options the program takes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The lines of the manual's source that the synopsis and the options take the place of.
constexpr std::string_view kSynopsisMarker = ".\\\" made from the option table: synopsis";
constexpr std::string_view kOptionsMarker = ".\\\" made from the option table: options";

// The roff of a synopsis line for each host with the options it takes, then the options that
// replace a run.
std::string ManualSynopsis();
// The roff of the options, a subsection for each group.
std::string ManualOptions();

// The manual's source with its two markers replaced; nothing, with error set, when a marker is
// missing or the page or --help names an option the table lacks.
std::optional<std::string> ManualPage(std::string_view page_source, std::string& error);

}  // namespace app
