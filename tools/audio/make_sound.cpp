// Makes one of the game's sound effects: reads a recipe, renders it and writes an 8-bit mono
// WAVE file.  Usage: make_sound <recipe> <out.wav>
#include <cstdio>

#include "effect_recipe.h"
#include "effect_synth.h"
#include "source_text.h"
#include "wave_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_sound <recipe> <out.wav>\n");
    return 2;
  }
  std::string text;
  if (!readTextFile(argv[1], text)) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 1;
  }
  EffectRecipe recipe;
  std::string error;
  if (!readEffectRecipe(text, recipe, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
    return 1;
  }
  if (!writeWaveFile(argv[2], recipe.rate, 8, renderEffect(recipe))) {
    std::fprintf(stderr, "%s: cannot write\n", argv[2]);
    return 1;
  }
  return 0;
}
