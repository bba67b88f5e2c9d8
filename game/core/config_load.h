// Loading the configuration zorv.cfg from the current directory.
#pragma once

// Reads zorv.cfg into g.conf; without it, a note on the local console, ten seconds and
// exit code 1.
void cfg_open();
