/*
 * Opens no line: open_line returns null, the setters do nothing.
 */
#include "door/line_open.h"

std::unique_ptr<Connection> open_line(const LineChoice&) { return nullptr; }

void set_line_speed(Connection*, long) {}

void set_line_format(Connection*, int, int, int) {}
