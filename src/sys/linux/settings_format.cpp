// Writing and reading the settings file's text, see settings_format.h.
#include "sys/linux/settings_format.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace sys {
namespace {

// Turns a SettingsDocument into the file's text and back, so that each value's type and exact
// bytes survive the round trip. formatSettings writes a section line, a class line and one line
// per value, and appendEscaped and appendData keep control bytes, bytes above ASCII and bare
// syntax characters out of names and data. parseSettings splits the lines, undoes that through
// unescape and parseData, and refuses the whole file at the first line that does not fit. Section
// and value names match without regard to ASCII case.
constexpr uint32_t kText = 1;
constexpr uint32_t kBinary = 3;
constexpr uint32_t kNumber = 4;

const char kHeader[] =
    "# Settings of Plimo Adventures, kept by the game: one section per key, each value with its\n"
    "# type. Edit only while the game is not running; a file it cannot read is set aside.\n";

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void appendHexByte(std::string& out, uint8_t b) {
  static const char kDigits[] = "0123456789abcdef";
  out += kDigits[b >> 4];
  out += kDigits[b & 15];
}

// Escapes a character where the parser could take it for syntax: the backslash, =, [ and ]
// anywhere, but @, # and ; only in first place. Spaces are escaped at either end, so " a=b"
// becomes \x20a\x3db.
void appendEscaped(std::string& out, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    const bool first = i == 0;
    const bool last = i + 1 == text.size();
    if (b == '\\') {
      out += "\\\\";
    } else if (b < 0x20 || b >= 0x7F || b == '=' || b == '[' || b == ']' ||
               ((first || last) && b == ' ') || (first && (b == '@' || b == '#' || b == ';'))) {
      out += "\\x";
      appendHexByte(out, b);
    } else {
      out += static_cast<char>(b);
    }
  }
}

bool unescape(const char* at, const char* end, std::string& out) {
  out.clear();
  while (at < end) {
    const char c = *at++;
    if (c != '\\') {
      // What the writer escapes never stands bare in a well-formed file, except bytes above
      // ASCII, which a text editor may have written and which cannot be taken for syntax.
      if (c == '=' || c == '[' || c == ']' || static_cast<uint8_t>(c) < 0x20 ||
          static_cast<uint8_t>(c) == 0x7F)
        return false;
      out += c;
      continue;
    }
    // A lone backslash at the end is refused, and \x needs two hex digits after it: \x3d gives =,
    // while \x3 at the end gives false.
    if (at == end) return false;
    const char kind = *at++;
    if (kind == '\\') {
      out += '\\';
    } else if (kind == 'x' && end - at >= 2 && hexDigit(at[0]) >= 0 && hexDigit(at[1]) >= 0) {
      out += static_cast<char>(hexDigit(at[0]) * 16 + hexDigit(at[1]));
      at += 2;
    } else {
      return false;
    }
  }
  return true;
}

bool parseHex(const char* at, const char* end, std::string& out) {
  // Two digits make a byte, so 0aff gives 10 and 255; no digits at all give an empty value.
  if ((end - at) % 2) return false;
  out.clear();
  for (; at < end; at += 2) {
    const int high = hexDigit(at[0]);
    const int low = hexDigit(at[1]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
  }
  return true;
}

// Decimal digits only, no sign, no leading zeros beyond a lone "0", within 32 bits.
bool parseNumber(const char* at, const char* end, uint32_t& value) {
  // At most ten digits, so n cannot overflow its 64 bits. 4294967296 passes here and is turned
  // away by the range check below; 007 fails here for its leading zeros.
  if (at == end || end - at > 10 || (*at == '0' && end - at > 1)) return false;
  uint64_t n = 0;
  for (; at < end; ++at) {
    if (*at < '0' || *at > '9') return false;
    n = n * 10 + static_cast<uint64_t>(*at - '0');
  }
  if (n > 0xFFFFFFFFu) return false;
  value = static_cast<uint32_t>(n);
  return true;
}

bool startsWith(const char* at, const char* end, const char* prefix, const char*& rest) {
  const size_t n = std::strlen(prefix);
  if (static_cast<size_t>(end - at) < n || std::memcmp(at, prefix, n) != 0) return false;
  rest = at + n;
  return true;
}

bool parseData(const char* at, const char* end, SettingsValue& value) {
  const char* rest = nullptr;
  if (startsWith(at, end, "sz:", rest)) {
    value.type = kText;
    return unescape(rest, end, value.bytes);
  }
  if (startsWith(at, end, "dword:", rest)) {
    uint32_t n = 0;
    if (!parseNumber(rest, end, n)) return false;
    value.type = kNumber;
    // The number's bytes in the machine's own order, as setDword hands them over. appendData
    // copies them back the same way, so the decimal text in the file does not depend on that
    // order.
    value.bytes.assign(reinterpret_cast<const char*>(&n), 4);
    return true;
  }
  if (startsWith(at, end, "hex:", rest)) {
    value.type = kBinary;
    return parseHex(rest, end, value.bytes);
  }
  if (startsWith(at, end, "hex(", rest)) {
    // The type number stands in the brackets: hex(7):6100 gives type 7 and the bytes 0x61 and
    // 0x00. The check against end comes before close[1] is looked at, as the bracket may be the
    // line's last character.
    const char* close = static_cast<const char*>(std::memchr(rest, ')', end - rest));
    if (!close || close + 1 == end || close[1] != ':') return false;
    return parseNumber(rest, close, value.type) && parseHex(close + 2, end, value.bytes);
  }
  return false;
}

void appendData(std::string& out, const SettingsValue& value) {
  if (value.type == kText) {
    out += "sz:";
    appendEscaped(out, value.bytes);
    return;
  }
  // A number that is not 4 bytes long falls through to the form that names its type, such as
  // hex(4):010203, so its bytes are kept as they are.
  if (value.type == kNumber && value.bytes.size() == 4) {
    uint32_t n = 0;
    std::memcpy(&n, value.bytes.data(), 4);
    out += "dword:" + std::to_string(n);
    return;
  }
  out += value.type == kBinary ? "hex:" : "hex(" + std::to_string(value.type) + "):";
  for (char c : value.bytes) appendHexByte(out, static_cast<uint8_t>(c));
}

}  // namespace

const SettingsValue* SettingsSection::find(const std::string& name) const {
  for (const auto& entry : values)
    if (sameName(entry.first, name)) return &entry.second;
  return nullptr;
}

void SettingsSection::set(const std::string& name, const SettingsValue& value) {
  for (auto& entry : values)
    if (sameName(entry.first, name)) {
      // The entry keeps its place and the spelling it was first stored under; just the value
      // changes.
      entry.second = value;
      return;
    }
  values.emplace_back(name, value);
}

const SettingsSection* SettingsDocument::find(const std::string& path) const {
  for (const SettingsSection& s : sections)
    if (sameName(s.path, path)) return &s;
  return nullptr;
}

SettingsSection* SettingsDocument::find(const std::string& path) {
  for (SettingsSection& s : sections)
    if (sameName(s.path, path)) return &s;
  return nullptr;
}

SettingsSection& SettingsDocument::section(const std::string& path, const std::string& className) {
  // An existing section keeps its own class string; className is used only for a new one.
  if (SettingsSection* found = find(path)) return *found;
  sections.push_back(SettingsSection{path, className, {}});
  return sections.back();
}

std::string formatSettings(const SettingsDocument& document) {
  std::string out = kHeader;
  for (const SettingsSection& s : document.sections) {
    out += "\n[";
    appendEscaped(out, s.path);
    out += "]\n@class=";
    appendEscaped(out, s.className);
    out += '\n';
    for (const auto& entry : s.values) {
      appendEscaped(out, entry.first);
      out += '=';
      appendData(out, entry.second);
      out += '\n';
    }
  }
  return out;
}

bool parseSettings(const std::string& text, SettingsDocument& document) {
  // Filled apart and moved out at the end, so a false return leaves document untouched.
  SettingsDocument read;
  SettingsSection* current = nullptr;
  bool classGiven = false;
  size_t at = 0;
  while (at < text.size()) {
    size_t lineEnd = text.find('\n', at);
    if (lineEnd == std::string::npos) lineEnd = text.size();
    const char* begin = text.data() + at;
    const char* end = text.data() + lineEnd;
    at = lineEnd + 1;
    // A line end of another system is the one bare byte allowed: the writer escapes every CR.
    if (end > begin && end[-1] == '\r') --end;
    if (begin == end || *begin == '#' || *begin == ';') continue;
    if (*begin == '[') {
      if (end[-1] != ']' || end - begin < 2) return false;
      std::string path;
      // A section path that appears twice, even in another case, makes the file invalid, since
      // find would reach only the first; value names follow the same rule below.
      if (!unescape(begin + 1, end - 1, path) || read.find(path)) return false;
      read.sections.push_back(SettingsSection{path, "", {}});
      current = &read.sections.back();
      classGiven = false;
      continue;
    }
    if (!current) return false;
    const char* rest = nullptr;
    if (startsWith(begin, end, "@class=", rest)) {
      if (classGiven || !unescape(rest, end, current->className)) return false;
      classGiven = true;
      continue;
    }
    // The first = ends the name, as the writer escapes any = inside one. A name that starts with @
    // is written with \x40, so a bare @ here is not a value line.
    const char* equals = static_cast<const char*>(std::memchr(begin, '=', end - begin));
    if (!equals || *begin == '@') return false;
    std::string name;
    SettingsValue value;
    if (!unescape(begin, equals, name) || current->find(name) || !parseData(equals + 1, end, value))
      return false;
    current->values.emplace_back(name, value);
  }
  document = std::move(read);
  return true;
}

}  // namespace sys
