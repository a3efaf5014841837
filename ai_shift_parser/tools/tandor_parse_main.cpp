// tandor-parse: reads one JSON request object per line on standard input and
// prints one answer line per input line (see parse_line.hpp).
#include <iostream>
#include <string>

#include "parse_line.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::cout << ai_shift_parser::cli::answer_line(line) << '\n' << std::flush;
  }
  return 0;
}
