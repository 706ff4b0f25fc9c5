// The lexicon checker: reads a lexicon exactly as the game does and lists, by line, what will
// surprise its author.
#pragma once

#include <string>
#include <vector>

namespace app {

struct LexiconReport {
  std::vector<std::string> findings;  // "line N: ..." or whole-file remarks
  std::string summary;                // one line
  int exit_code = 0;                  // 0 nothing to report, 1 findings, 2 unreadable
};

LexiconReport CheckLexicon(const std::string& path);

}  // namespace app
