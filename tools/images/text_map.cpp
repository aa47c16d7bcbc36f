// Reading pixel-art text maps.
#include "images/text_map.h"

#include "tool_files.h"

#include <sstream>
#include <vector>

namespace images {

// Splits the text into lines, then walks them once, filling a legend and turning picture rows into
// palette indices through it. A legend line must come before the pictures that use it, and a later
// one for the same character replaces it. Parsing stops at the first error, leaving pictures
// already finished in out. loadTextMaps reads the file first and puts its path before any parse
// error.
bool parseTextMaps(const std::string& text, const PaletteTable& palette, TextMaps& out,
                   std::string& error) {
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      // Without this, a row from a file with CRLF line ends would be one character too long and
      // fail the width check.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
  }
  std::map<char, uint8_t> legend;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string where = "line " + std::to_string(n + 1) + ": ";
    std::istringstream words(lines[n]);
    std::string kind;
    // Applies only between pictures: rows are read by the image branch, so '#' can be a pixel
    // there.
    if (!(words >> kind) || kind[0] == '#') continue;
    if (kind == "legend") {
      std::string symbol, colour;
      if (!(words >> symbol >> colour) || symbol.size() != 1) {
        error = where + "expected: legend <character> <colour>";
        return false;
      }
      int index = colour == "clear" ? kClear : palette.find(colour);
      if (index < 0) {
        error = where + "unknown colour '" + colour + "'";
        return false;
      }
      legend[symbol[0]] = uint8_t(index);
    } else if (kind == "image") {
      std::string name;
      int width = 0, height = 0;
      if (!(words >> name >> width >> height) || width <= 0 || height <= 0) {
        error = where + "expected: image <name> <width> <height>";
        return false;
      }
      IndexedImage picture(width, height);
      for (int row = 0; row < height; ++row) {
        size_t at = n + 1 + size_t(row);
        // Also catches a picture cut short by the end of the text.
        if (at >= lines.size() || lines[at].size() != size_t(width)) {
          error = "line " + std::to_string(at + 1) + ": row " + std::to_string(row) + " of '" +
                  name + "' is not " + std::to_string(width) + " characters";
          return false;
        }
        for (int col = 0; col < width; ++col) {
          auto found = legend.find(lines[at][size_t(col)]);
          if (found == legend.end()) {
            error = "line " + std::to_string(at + 1) + ": character '" +
                    std::string(1, lines[at][size_t(col)]) + "' has no legend";
            return false;
          }
          picture.at(col, row) = found->second;
        }
      }
      // A repeated picture name replaces the earlier picture.
      out[name] = std::move(picture);
      // Skips the rows just read. For a header at n = 4 with height 12, n becomes 16 and the loop
      // goes on at 17.
      n += size_t(height);
    } else {
      error = where + "unknown line kind '" + kind + "'";
      return false;
    }
  }
  return true;
}

bool loadTextMaps(const std::string& path, const PaletteTable& palette, TextMaps& out,
                  std::string& error) {
  std::string text;
  if (!readTextFile(path, text)) {
    error = "cannot read " + path;
    return false;
  }
  if (!parseTextMaps(text, palette, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace images
