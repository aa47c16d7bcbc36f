// Makes the game's song: reads the note data and writes a Standard MIDI File.
// Usage: make_song <song.txt> <out.mid>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "smf_writer.h"
#include "song_text.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_song <song.txt> <out.mid>\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  Song song;
  std::string error;
  if (!readSong(text.str(), song, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::vector<uint8_t> file = writeSmf(song, "Plimo Adventures");
  FILE* out = std::fopen(argv[2], "wb");
  bool ok = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
  if (out && std::fclose(out) != 0) ok = false;
  if (!ok) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
