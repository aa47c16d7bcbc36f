// The shell's trace file.
#include "shell/shell_trace.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::FILE* traceFile() {
  // The initializer runs once, at the first call, so the variable must be set before then; a
  // failed open is remembered as null and not tried again.
  static std::FILE* file = [] {
    const char* path = std::getenv("PLIMO_SHELL_TRACE");
    return path && *path ? std::fopen(path, "a") : nullptr;
  }();
  return file;
}

}  // namespace

bool shellTracing() {
  return traceFile() != nullptr;
}

void shellTrace(const std::string& json) {
  std::FILE* file = traceFile();
  if (!file) return;
  std::fputs(json.c_str(), file);
  std::fputc('\n', file);
  // Flushed after each line, so a test following the file sees it at once.
  std::fflush(file);
}

std::string jsonText(const std::string& latin1) {
  std::string out = "\"";
  for (char ch : latin1) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}
