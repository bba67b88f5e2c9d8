// Loading the configuration zorv.cfg from the current directory.
#pragma once

void cfg_open();
