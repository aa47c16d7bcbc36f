// Makes the game's song: reads the note data and writes a Standard MIDI File.
// Usage: make_song <song.txt> <out.mid>
#include <cstdio>

#include "smf_writer.h"
#include "song_text.h"
#include "source_text.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_song <song.txt> <out.mid>\n");
    return 2;
  }
  std::string text;
  if (!readTextFile(argv[1], text)) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  Song song;
  std::string error;
  if (!readSong(text, song, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!writeBinaryFile(argv[2], writeSmf(song, "Plimo Adventures"))) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
