// zorv: the game program a bulletin board starts for one caller.
#include "game/spine.h"

int main(int argc, char* argv[]) { return zorv_main(argc, argv); }
