/*
 * Cuts text to fit zero-terminated fields, and finds its end again with a bounded search.
 */
#include "records/field.h"

#include <cstring>

bool copy_field(char* field, size_t width, std::string_view text) {
  // Without this, width - 1 would wrap round to a huge size_t.
  if (width == 0) return text.empty();
  size_t n = text.size() < width - 1 ? text.size() : width - 1;
  std::memcpy(field, text.data(), n);
  std::memset(field + n, 0, width - n);
  return n == text.size();
}

std::string_view field_text(const char* field, size_t width) {
  const void* zero = std::memchr(field, 0, width);
  size_t n = zero ? static_cast<const char*>(zero) - field : width;
  return std::string_view(field, n);
}
