// The drawn front ends' routing of game pads.
#include "shell/pad_routing.h"

#include "engine/key_sample.h"
#include "shell/drawn_window.h"
#include "shell/shell_keys.h"
#include "sys/drawn/event_keys.h"

namespace {

// The key state's held-key mask has its bits in the key sample's order, so the pads' key bits
// are handed over as they are.
constexpr bool heldOrderIsSampleOrder() {
  const struct {
    int key;
    uint8_t bit;
  } order[] = {{sys::kKeyLeft, KeyBitLeft},   {sys::kKeyRight, KeyBitRight},
               {sys::kKeyUp, KeyBitUp},       {sys::kKeyDown, KeyBitDown},
               {sys::kKeySpace, KeyBitSpace}, {sys::kKeyReturn, KeyBitEnter},
               {sys::kKeyF1, KeyBitF1}};
  // Each position is checked twice: the key state must list the same key there, and that key's
  // sample bit must be 1 shifted by the position. Swapping two entries in either header, say Left
  // and Right, stops the build at the static_assert below instead of steering the game the wrong
  // way.
  for (int i = 0; i < sys::kHeldKeyCount; ++i)
    if (sys::kHeldKeyOrder[i] != order[i].key || order[i].bit != 1u << i) return false;
  return true;
}
static_assert(heldOrderIsSampleOrder(), "held-key mask bits must be the key sample's bits");

// What the pads hold for the shell.
enum Control : uint32_t {
  ControlUp = 1u << 0,
  ControlDown = 1u << 1,
  ControlLeft = 1u << 2,
  ControlRight = 1u << 3,
  ControlActivate = 1u << 4,  // South
  ControlGoOn = 1u << 5,      // Start
  ControlCancel = 1u << 6,    // East
  ControlMenu = 1u << 7,      // Guide or the left shoulder
};
constexpr uint32_t kDirections = ControlUp | ControlDown | ControlLeft | ControlRight;

ShellKeyEvent shellKey(ShellKey key, bool shift = false) {
  ShellKeyEvent event;
  event.key = key;
  event.shift = shift;
  return event;
}

}  // namespace

// All connected pads merge into one mask, so a control held on two pads counts as a single hold,
// and pressing it on the second pad while the first holds it gives no new press in poll().
uint32_t PadRouting::shellControls(const PadState (&pads)[kMaxPads]) const {
  uint32_t controls = 0;
  for (int i = 0; i < kMaxPads; ++i) {
    const PadState& pad = pads[i];
    if (!pad.connected) continue;
    const uint8_t directions = mapping.directions(i);
    if (directions & KeyBitUp) controls |= ControlUp;
    if (directions & KeyBitDown) controls |= ControlDown;
    if (directions & KeyBitLeft) controls |= ControlLeft;
    if (directions & KeyBitRight) controls |= ControlRight;
    if (pad.has(PadSouth)) controls |= ControlActivate;
    if (pad.has(PadStart)) controls |= ControlGoOn;
    if (pad.has(PadEast)) controls |= ControlCancel;
    if (pad.has(PadGuide) || pad.has(PadLeftShoulder)) controls |= ControlMenu;
  }
  return controls;
}

void PadRouting::poll(const PadState (&pads)[kMaxPads], uint32_t nowMs) {
  const uint8_t keys = mapping.read(pads, nowMs);
  const uint32_t controls = shellControls(pads);
  // Only what was not held at the last poll counts: previous 0x10 and controls 0x11 give pressed
  // 0x01. The mask is remembered while the game has the keys too, so a button already down when a
  // dialog opens does not act on it.
  uint32_t pressed = controls & ~previous;
  previous = controls;
  // The newest direction repeats while it stays held.
  if (pressed & kDirections) {
    // Keeps the lowest set bit, so one direction repeats even if two arrive together: Up and Left
    // (binary 0101) leave Up (0001).
    repeatBit = pressed & kDirections & (~(pressed & kDirections) + 1);
    repeatAt = nowMs + kRepeatDelayMs;
  } else if (!(controls & repeatBit)) {
    repeatBit = 0;
  } else if (int32_t(nowMs - repeatAt) >= 0) {
    // The signed difference in the test keeps working when the millisecond count wraps. The next
    // repeat is counted from this poll, so a late poll gives one repeat and no burst.
    pressed |= repeatBit;
    repeatAt = nowMs + kRepeatEveryMs;
  }

  if (window.gameHearsKeys()) {
    heldKeys(keys);
    if (pressed & ControlMenu) window.key(shellKey(ShellKey::F10));
    return;
  }
  // Done at every poll the shell has the keys, together with an empty held mask, so that no pad
  // key stays down for the game behind a menu or dialog.
  mapping.holdBack();
  heldKeys(0);
  toShell(pressed);
}

void PadRouting::toShell(uint32_t pressed) {
  // Read once before any key is sent, since Escape or Enter may change the answer; the arrows of
  // the same poll still follow the state it began with.
  const bool menu = window.menuStripOpen();
  if ((pressed & ControlMenu) && menu) window.key(shellKey(ShellKey::F10));
  if (pressed & ControlCancel) window.key(shellKey(ShellKey::Escape));
  if (pressed & (ControlActivate | ControlGoOn)) window.key(shellKey(ShellKey::Enter));
  const struct {
    uint32_t control;
    ShellKey arrow;
    bool backwards;
  } ways[] = {{ControlUp, ShellKey::Up, true},
              {ControlDown, ShellKey::Down, false},
              {ControlLeft, ShellKey::Left, true},
              {ControlRight, ShellKey::Right, false}};
  for (const auto& way : ways) {
    if (!(pressed & way.control)) continue;
    const bool vertical = way.control == ControlUp || way.control == ControlDown;
    if (menu || (vertical && window.focusScrollsText()))
      window.key(shellKey(way.arrow));
    else
      window.key(shellKey(ShellKey::Tab, way.backwards));
  }
}
