// The drawn front ends' routing of the keys another source holds.
#include "shell/held_key_routing.h"

#include "engine/key_sample.h"
#include "shell/drawn_window.h"

namespace {

// The shell's name of each bit of a held-key mask.
constexpr struct {
  uint32_t bit;
  ShellKey key;
} kShellKeys[] = {{KeyBitLeft, ShellKey::Left},   {KeyBitRight, ShellKey::Right},
                  {KeyBitUp, ShellKey::Up},       {KeyBitDown, ShellKey::Down},
                  {KeyBitSpace, ShellKey::Space}, {KeyBitEnter, ShellKey::Enter},
                  {KeyBitF1, ShellKey::F1}};

}  // namespace

void HeldKeyRouting::held(uint32_t heldMask) {
  const uint32_t newlyHeld = heldMask & ~held_;
  held_ = heldMask;
  const bool gameHears = window.gameHearsKeys();
  heard = (heard & heldMask) | (gameHears ? newlyHeld : 0);
  gameKeys(heard);
  if (gameHears) return;
  for (const auto& entry : kShellKeys) {
    if (!(newlyHeld & entry.bit)) continue;
    ShellKeyEvent event;
    event.key = entry.key;
    shellKeys(event);
  }
}
