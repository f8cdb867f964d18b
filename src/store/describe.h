#pragma once
// Short English descriptions of what was wrong with a file or a record.

#include <cstdarg>
#include <cstdio>
#include <string>

namespace quentaro::store {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
inline std::string
Describe(const char* format, ...) {
  char text[160];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace quentaro::store
