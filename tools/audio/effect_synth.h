// Renders an effect recipe into samples in -1..1: band-limited oscillators, pitch glides and
// note runs, envelopes, vibrato, one-pole filters, then a mix scaled to the recipe's peak.
#pragma once

#include <vector>

#include "effect_recipe.h"

std::vector<float> renderEffect(const EffectRecipe& recipe);
