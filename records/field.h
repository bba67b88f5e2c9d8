// Copying text into the fixed char fields of the records.
#pragma once

#include <cstddef>
#include <string_view>

// Copies `text` into a field of `width` bytes: at most width - 1 characters, then a zero
// byte; the rest of the field is zeroed too, so records compare and encode predictably.
// Returns false when `text` had to be cut.
bool copy_field(char* field, size_t width, std::string_view text);

template <size_t N>
bool copy_field(char (&field)[N], std::string_view text) {
  return copy_field(field, N, text);
}

// The text held in a field: up to its first zero byte, never past its width.
std::string_view field_text(const char* field, size_t width);

template <size_t N>
std::string_view field_text(const char (&field)[N]) {
  return field_text(field, N);
}
