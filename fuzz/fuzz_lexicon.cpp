// Any bytes as the lexicon: opened as the start-up does, counted by the intro's preview, drawn by
// the word draw of three games at different times of day, and read by the lexicon checker.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/lexicon_check.h"
#include "fuzz_support.h"
#include "game/lexicon.h"
#include "game/state.h"
#include "pc/crt.h"
#include "pc/graph.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "presentation/animations.h"

namespace {

void DrawThreeWords() {
  for (int game = 0; game < 3; ++game) {
    Delay(static_cast<uint16_t>(1000 + 7919 * game));  // another time of day, another seed
    NewWord();
    fuzz::Require(SecretWord.size() <= kSecretWordCapacity, "the secret word outgrew 24");
    fuzz::Require(WordLength == static_cast<int16_t>(SecretWord.size()), "WordLength is off");
    fuzz::Require(WordPoints == WordLength * 5, "a word starts with 5 points a character");
    fuzz::Require(PointsText.size() == 5, "the points text is 5 wide");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path =
      fuzz::WriteScratch("engl.lex", std::string_view(reinterpret_cast<const char*>(data), size));
  pc::HeadlessHost host{pc::HeadlessOptions{}};
  fuzz::PowerOn(host, fuzz::ScratchFolder());
  try {
    int driver = CGA, mode = CGAC2;
    RegisterBGIdriver(CgaDriver);
    InitGraph(driver, mode, "");
    LexiconFile.Assign("engl.lex");
    fuzz::Require(LexiconFile.Reset(false) == 0, "an existing lexicon always opens");
    Intro();
    fuzz::Require(LexiconSize >= 0, "LexiconSize stays a count");
    fuzz::Require(PreviewLine.size() <= kPreviewCapacity, "the preview outgrew 80");
    DrawThreeWords();
    LexiconFile.Close();
  } catch (const pc::ProgramEnd&) {
    fuzz::Require(false, "a lexicon that exists and fits never ends the program");
  }
  pc::TheMachine().host = nullptr;
  app::LexiconReport report = app::CheckLexicon(path);
  fuzz::Require(report.exit_code >= 0 && report.exit_code <= 2, "the checker's exit codes");
  return 0;
}
