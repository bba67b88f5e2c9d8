// The standard pause that ends a screen: "~&Press any key to continue", then one key.
#pragma once

// "~&Press any key to continue" after `newline` line breaks, then one key.
void press_any_key(int newline);
