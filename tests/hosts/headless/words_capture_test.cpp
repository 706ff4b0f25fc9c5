// --words on real game screens: the program run headless as a user runs it, its words at moments
// of the start-up, the board, the tree, the route map and the endings, each compared with what the
// screenshot taken at the same moment shows (looked at when the case was written).
#include <gtest/gtest.h>

#include <string>

#include "support/test_support.h"

namespace {

// Runs the program once for each row of a table and compares the whole words file it writes with
// the text in that row. A row supplies a lexicon of one word, so the word to find is known, and a
// timed key script, which decides what stands on the screen at the capture time. Each run has its
// own temporary folder, so no row depends on another. The keys of this slow start fall between the
// capture times: the title is taken at 1500, before the key at 2000, and the language question at
// 5000, before the key at 6000.
constexpr char kStartUpSlowly[] = "@2000 <SPACE>\n@6000 1\n@9000 Y\n@11000 N\n@14000 <SPACE>\n";
// CAT: C found, Q missed, A found, T solves the word; the map, then the board back.
constexpr char kCatGame[] = "@21000 C\n@25000 Q\n@30000 A\n@33000 T\n";

// The lexicon's file name has to agree with the language key in the script: engl.lex goes with 1,
// indo.lex with 2, and no other lexicon is written for the run. The script is a std::string
// because some are built at run time; the other fields point at literals.
struct Screen {
  const char* what;
  const char* lexicon_name;
  const char* lexicon;
  std::string keys;
  const char* at;  // milliseconds, or "end"
  const char* words;
};

std::string Words(const Screen& screen, std::string& output) {
  test::TempDir dir;
  dir.Write(screen.lexicon_name, screen.lexicon);
  dir.Write("keys", screen.keys);
  // The binary runs inside the temporary folder, so the relative names for data, keys and words
  // all resolve there. The time limit must stay above the latest timed capture, 606000, or that
  // moment is never reached.
  const int exit_code =
      test::RunBinary(dir.path(), "",
                      "--headless --data-dir . --keys keys --max-time 620000 --words " +
                          std::string(screen.at) + ":words.txt",
                      output);
  // Either exit code is accepted. Any other is reported with the program's output but does not end
  // the function, so the words are still read and compared.
  EXPECT_TRUE(exit_code == 0 || exit_code == 124) << screen.what << ": " << output;
  return test::ReadFile(dir.path() + "/words.txt");
}

// Twenty words, the keys coming when each board stands: WHIZZ averages 90, CAT 45.
std::string Flight(const char* start, const char* word) {
  // Times with a plus count from the line before. With a start at 0 the first word is typed at
  // 20000 and the twentieth at 20000 + 19 * 30000 = 590000, ahead of the ending captures from
  // 600000 on.
  std::string keys = std::string(start) + "+20000 " + word + "\n";
  for (int i = 1; i < 20; ++i) keys += std::string("+30000 ") + word + "\n";
  return keys;
}

// Q lost 66 times to six misses.
std::string Losses() {
  std::string keys = "@0 <SPACE>1YN<SPACE>\n";
  // None of the six letters is in Q, so each line loses one game. The last line comes at 66 * 8000
  // = 528000, and the capture at 536000 follows 8 seconds later.
  for (int i = 0; i < 66; ++i) keys += "+8000 AEIOUL\n";
  return keys;
}

TEST(WordsCapture, ReadsEachRealScreenAsItsScreenshotShowsIt) {
  const std::string cat_game = std::string(kStartUpSlowly) + kCatGame;
  // Points tie the rows together: the miss in the CAT game takes 30 points to 25 and leaves a
  // final 40, where the flights without a miss average 45. WHIZZ is typed as WHIZ because one Z
  // fills both places, and 20 games at 90 give the score of 1800.
  const Screen screens[] = {
      {"the title", "engl.lex", "CAT\r\n", kStartUpSlowly, "1500",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
       "Zirkopan - a word game for the flight between America and Indonesia\n"
       "press any key... tekan sembarang tombol...\n"},
      {"the language question", "engl.lex", "CAT\r\n", kStartUpSlowly, "5000",
       "Do You Want ENGLISH or INDONESIAN ?\n"
       "Apa Kamu Pilih B.INGGERIS atau B.INDONESIA ?\n"
       "1. ENGLISH\n2. B.INDONESIA\n"
       "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ\n"},
      {"the colour question", "engl.lex", "CAT\r\n", kStartUpSlowly, "8000",
       "Do You Want COLOR ? [ Y / N ]\n"
       "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ\n"},
      {"the instructions", "engl.lex", "CAT\r\n", kStartUpSlowly, "13000",
       "* Common Letters Cost the Most, Pay the Least\n* Type ESC to QUIT\npress any key...\n"},
      {"the board after a found letter", "engl.lex", "CAT\r\n", cat_game, "22000",
       "A B C tried D E F G H I J K L M\nN O P Q R S T U V W X Y Z\npick a letter\n30 points\n"
       "C blank blank\nscore 0 games 0 average 0\n"},
      {"the board after a miss, the figure walking", "engl.lex", "CAT\r\n", cat_game, "26000",
       "A B C tried D E F G H I J K L M\nN O P Q tried R S T U V W X Y Z\npick a letter\n"
       "time, step 1 of 13\n25 points\nC blank blank\nWRONG 1\nscore 0 games 0 average 0\n"},
      {"the solved word and its score boxes", "engl.lex", "CAT\r\n", cat_game, "33400",
       "A tried B C tried D E F G H I J K L M\nN O P Q tried R S T tried U V W X Y Z\n"
       "pick a letter\n40 points\nC A T\nWRONG 1\nscore 0 games 0 average 0\n"},
      {"the tree picture", "engl.lex", "CAT\r\n", cat_game, "33800", "40 points\nC A T\n"},
      {"the route map", "engl.lex", "CAT\r\n", cat_game, "37000",
       "average 40\nthe aeroplane, leg 1 of 20\noff course!\n"},
      {"the board back, a new word", "engl.lex", "CAT\r\n", cat_game, "47000",
       "A B C D E F G H I J K L M\nN O P Q R S T U V W X Y Z\npick a letter\n"
       "time, step 2 of 13\n15 points\nblank blank blank\nscore 40 games 1 average 40\n"},
      {"out of fuel", "engl.lex", "CAT\r\n", Flight("@0 <SPACE>1YN<SPACE>\n", "CAT"), "600000",
       "average 45\noff course!\nlow fuel!\nSORRY! out of fuel\n"},
      {"arrival", "engl.lex", "WHIZZ\r\n", Flight("@0 <SPACE>1YY<SPACE>\n", "WHIZ"), "606000",
       "average 90\nCONGRATULATIONS!\nHAVE A GOOD TIME\nIN INDONESIA\n"},
      {"the final score", "engl.lex", "WHIZZ\r\n", Flight("@0 <SPACE>1YY<SPACE>\n", "WHIZ"), "end",
       "SCORE 1800 GAMES 20 AVERAGE 90\n"},
      {"too many losses", "engl.lex", "Q\r\n", Losses(), "536000", "too many losses\n"},
      {"an Indonesian board after a miss", "indo.lex", "CAT\r\n",
       "@0 <SPACE>2YY<SPACE>\n+20000 Q\n+500 <ESC>\n", "20850",
       "A B C D E F G H I J K L M\nN O P Q sudah dicoba R S T U V W X Y Z\npilih satu huruf\n"
       "10 Angka\nkosong kosong kosong\nSALAH 1\nSkor 0 Permainan 0 Rata-Rata 0\n"},
      {"Indonesian out of fuel", "indo.lex", "CAT\r\n", Flight("@0 <SPACE>2YY<SPACE>\n", "CAT"),
       "602500", "rata-rata 45\nDI LUAR JALUR!\nBAHAN BAKAR SEDIKIT!\nBAHAN BAKAR HABIS!\n"},
      {"quit with ESC: the title's logo, no words", "engl.lex", "CAT\r\n",
       "@0 <SPACE>1NN<SPACE>\n@21000 <ESC>\n", "end", ""},
  };
  for (const Screen& screen : screens) {
    std::string output;
    EXPECT_EQ(Words(screen, output), screen.words) << screen.what << " at " << screen.at;
  }
}

}  // namespace
