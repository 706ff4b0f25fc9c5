// zirkopan_manual SOURCE PAGE: writes the manual page, its synopsis and options made from the
// option table, at build time; fails the build when the page or --help names an option the
// program does not take.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "app/option_manual.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zirkopan_manual SOURCE PAGE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "zirkopan_manual: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  const std::optional<std::string> page = app::ManualPage(source, error);
  if (!page) {
    std::fprintf(stderr, "zirkopan_manual: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << *page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "zirkopan_manual: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
