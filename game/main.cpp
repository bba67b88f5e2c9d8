// zorv: the game program a bulletin board starts for one caller (`zorv DOORCFG [LOCAL]
// [--drop PATH]`); `zorv --check DOORCFG [LOCAL] [--drop PATH]` checks the set-up instead.
#include <cstring>
#include <iostream>

#include "game/check/setup_check.h"
#include "game/visit/visit.h"

int main(int argc, char* argv[]) {
  if (argc > 1 && std::strcmp(argv[1], "--check") == 0)
    return setup_check(std::vector<std::string>(argv + 2, argv + argc), std::cout);
  return zorv_main(argc, argv);
}
