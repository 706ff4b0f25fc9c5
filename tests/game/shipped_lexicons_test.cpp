// The two lexicons that come with the game: CR LF lines, 200 to 260 different entries of A to Z
// and spaces, each short enough for the reward picture to show it whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

class ShippedLexicon : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLexicon, HasCrLfLinesOfDifferentShortUpperCaseEntries) {
  std::ifstream in(std::filesystem::path(ZIRKOPAN_TEST_DATA_DIR) / GetParam(), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  std::set<std::string> entries;
  std::size_t lines = 0, start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    std::string entry = bytes.substr(start, end - start);
    ++lines;
    EXPECT_FALSE(entry.empty()) << "line " << lines;
    EXPECT_LE(entry.size(), 19u) << entry;
    EXPECT_EQ(entry.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ "), std::string::npos) << entry;
    EXPECT_NE(entry.front(), ' ') << entry;
    EXPECT_NE(entry.back(), ' ') << entry;
    EXPECT_TRUE(entries.insert(entry).second) << "twice: " << entry;
    start = end + 2;
  }
  EXPECT_GE(lines, 200u);
  EXPECT_LE(lines, 260u);
}

INSTANTIATE_TEST_SUITE_P(Both, ShippedLexicon, ::testing::Values("engl.lex", "indo.lex"));

}  // namespace
