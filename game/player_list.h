// The ranked player list.
#pragma once

#include <string>

// Compares two names with colour codes removed, ignoring case (0 when equal).
int aliascmp(const std::string& a, const std::string& b);
void int_list();
void sort_list();
