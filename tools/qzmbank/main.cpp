#include <iostream>
#include <string>
#include <vector>

#include "qzmbank/bank_commands.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return qzm::bank::RunQzmbank(args, std::cout, std::cerr);
}
