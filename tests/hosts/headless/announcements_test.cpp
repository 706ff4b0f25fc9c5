// --announcements over whole games: what a player who cannot see the screen is told from the title
// to the end, in English and Indonesian, each change said once and the board calm enough to
// follow, under one announcement a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

struct Said {
  uint64_t time_ms = 0;
  std::string text;
};

std::vector<Said> Announcements(const char* lexicon_name, const char* lexicon, const char* keys,
                                const char* more_options = "") {
  test::TempDir dir;
  dir.Write(lexicon_name, lexicon);
  dir.Write("keys", keys);
  std::string output;
  const int exit_code = test::RunBinary(
      dir.path(), "",
      std::string("--headless --data-dir . --keys keys --announcements said.txt ") + more_options,
      output);
  EXPECT_TRUE(exit_code == 0 || exit_code == 124) << output;
  std::vector<Said> said;
  std::istringstream lines(test::ReadFile(dir.path() + "/said.txt"));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t space = line.find(' ');
    said.push_back({std::stoull(line.substr(0, space)), line.substr(space + 1)});
  }
  return said;
}

std::vector<std::string> Texts(const std::vector<Said>& said) {
  std::vector<std::string> texts;
  for (const Said& s : said) texts.push_back(s.text);
  return texts;
}

// From the first board on: fewer announcements than seconds, none said twice in a row.
void ExpectCalmBoard(const std::vector<Said>& said, const std::string& board_prompt) {
  std::size_t first = 0;
  while (first < said.size() && said[first].text.find(board_prompt) == std::string::npos) ++first;
  ASSERT_LT(first + 1, said.size());
  const double seconds = static_cast<double>(said.back().time_ms - said[first].time_ms) / 1000.0;
  const double count = static_cast<double>(said.size() - first - 1);
  EXPECT_LT(count / seconds, 1.0) << count << " announcements in " << seconds << " s";
  for (std::size_t i = first + 1; i < said.size(); ++i) {
    EXPECT_NE(said[i].text, said[i - 1].text) << "at " << said[i].time_ms << " ms";
    EXPECT_LT(said[i - 1].time_ms, said[i].time_ms);
  }
}

// The start-up answered slowly, then CAT: C found, Q missed, A found, T solves it; the route map,
// the next word, E missed, E again (the warning) and ESC.
TEST(Announcements, TellAWholeEnglishGameOnceEach) {
  const std::vector<Said> said = Announcements(
      "engl.lex", "CAT\r\n",
      "@2000 <SPACE>\n@6000 1\n@9000 Y\n@11000 N\n@14000 <SPACE>\n@21000 C\n@25000 Q\n"
      "@30000 A\n@33000 T\n@48000 E\n@50000 E\n@52000 <ESC>\n");
  const std::vector<std::string> expected = {
      "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ. Zirkopan - "
      "a word game for the flight between America and Indonesia. press any key... tekan "
      "sembarang tombol...",
      "Do You Want ENGLISH or INDONESIAN ? Apa Kamu Pilih B.INGGERIS atau B.INDONESIA ? 1. "
      "ENGLISH. 2. B.INDONESIA",
      "Do You Want COLOR ? [ Y / N ]",
      "Do You Want SOUND ? [ Y / N ]",
      "* Common Letters Cost the Most, Pay the Least. * Type ESC to QUIT. press any key...",
      "READY TO PLAY ZIRKOPAN ?",
      "WATCH CAREFULLY \u2193",
      "A B C tried D E F G H I J K L M. N O P Q R S T U V W X Y Z. pick a letter. time, step 1 of "
      "13. 30 points. C blank blank. score 0 games 0 average 0",
      "time, step 2 of 13",
      "Q tried. time, step 1 of 13. 25 points. WRONG 1",
      "time, step 2 of 13",
      "A tried. time, step 1 of 13. 30 points. C A blank",
      "T tried. 40 points. C A T. score 40 games 1 average 40",
      "40 points",  // the tree
      "average 40. the aeroplane, leg 1 of 20. off course!",
      "A B C D E F G H I J K L M. N O P Q R S T U V W X Y Z. time, step 1 of 13. 15 points. blank "
      "blank blank",
      "time, step 2 of 13",
      "time, step 3 of 13",
      "E tried. time, step 1 of 13. -5 points. WRONG 1",
      "PAY ATTENTION",
      "pick a letter. time, step 1 of 13",
  };
  EXPECT_EQ(Texts(said), expected);
  ExpectCalmBoard(said, "pick a letter");
}

// KUDA letter by letter after a miss, the map, then the next word's timer runs until the stop.
TEST(Announcements, TellAnIndonesianGameInIndonesian) {
  const std::vector<Said> said = Announcements(
      "indo.lex", "KUDA\r\n",
      "@2000 <SPACE>\n@6000 2\n@9000 T\n@11000 T\n@14000 <SPACE>\n@21000 K\n@23000 Z\n"
      "@26000 U\n@28000 D\n@30000 A\n",
      "--max-time 48000");
  const std::vector<std::string> expected = {
      "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ. Zirkopan - "
      "a word game for the flight between America and Indonesia. press any key... tekan "
      "sembarang tombol...",
      "Do You Want ENGLISH or INDONESIAN ? Apa Kamu Pilih B.INGGERIS atau B.INDONESIA ? 1. "
      "ENGLISH. 2. B.INDONESIA",
      "Apa Kamu Pilih Berwarna? [ Y / T ]",
      "Apa Kamu Pilih Bersuara ? [ Y / T ]",
      "Tekan ESC untuk STOP. tekan sembarang tombol...",
      "Siap Untuk Bermain Zirkopan ?",
      "Lihat Baik-Baik \u2193",
      "A B C D E F G H I J K sudah dicoba L M. N O P Q R S T U V W X Y Z. pilih satu huruf. "
      "waktu, langkah 1 dari 16. 35 Angka. K kosong kosong kosong. Skor 0 Permainan 0 Rata-Rata 0",
      "Z sudah dicoba. waktu, langkah 1 dari 16. 30 Angka. SALAH 1",
      "U sudah dicoba. waktu, langkah 1 dari 16. 35 Angka. K U kosong kosong",
      "D sudah dicoba. waktu, langkah 1 dari 16. 50 Angka. K U D kosong",
      "A sudah dicoba. 55 Angka. K U D A. Skor 55 Permainan 1 Rata-Rata 55",
      "55 Angka",
      "rata-rata 55. pesawat, etape 1 dari 20 DI LUAR JALUR!",
      "A B C D E F G H I J K L M. N O P Q R S T U V W X Y Z. waktu, langkah 1 dari 16. 20 Angka. "
      "kosong kosong kosong kosong",
      "waktu, langkah 2 dari 16",
      "waktu, langkah 3 dari 16",
      "waktu, langkah 4 dari 16",
  };
  EXPECT_EQ(Texts(said), expected);
  ExpectCalmBoard(said, "pilih satu huruf");
}

// Six misses lose the word; the next word's blanks are said, though they stand where the lost
// word's blanks stood.
TEST(Announcements, TellTheNextWordAfterALoss) {
  const std::vector<Said> said = Announcements(
      "engl.lex", "CAT\r\n", "@0 <SPACE>1NN<SPACE>\n@21000 QZXJKV\n", "--max-time 30000");
  const std::vector<std::string> texts = Texts(said);
  const auto loss = std::find_if(texts.begin(), texts.end(), [](const std::string& text) {
    return text.find("YOU BLEW IT") != std::string::npos;
  });
  ASSERT_NE(loss, texts.end());
  EXPECT_EQ(*loss, "-15 points. YOU BLEW IT. score -15 games 1 average -15");
  ASSERT_NE(loss + 1, texts.end());
  EXPECT_EQ(loss[1],
            "A B C D E F G H I J K L M. N O P Q R S T U V W X Y Z. time, step 1 of 13. 15 points. "
            "blank blank blank");
}

// The last leg, the arrival and the final score band, which stays on the screen, are said.
TEST(Announcements, TellTheEndingOfAFlight) {
  std::string keys = "@0 <SPACE>1NY<SPACE>\n+20000 WHIZ\n";
  for (int i = 1; i < 20; ++i) keys += "+30000 WHIZ\n";
  const std::vector<Said> said = Announcements("engl.lex", "WHIZZ\r\n", keys.c_str());
  ASSERT_GE(said.size(), 3u);
  const std::vector<std::string> texts = Texts(said);
  const std::vector<std::string> ending(texts.end() - 3, texts.end());
  const std::vector<std::string> expected = {"average 90. the aeroplane, leg 20 of 20",
                                             "CONGRATULATIONS! HAVE A GOOD TIME. IN INDONESIA",
                                             "SCORE 1800 GAMES 20 AVERAGE 90"};
  EXPECT_EQ(ending, expected);
  ExpectCalmBoard(said, "pick a letter");
}

}  // namespace
