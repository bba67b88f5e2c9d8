// zorvcfg: the sysop's configuration editor, run in the game directory.
#include "cfg/program.h"

int main() { return cfg::zorvcfg_main(); }
