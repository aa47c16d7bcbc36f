// A key script played into the scripted keys frame by frame: the events of a frame are applied
// before that frame runs, in the order the script gives them. The runner's --keys and the browser
// program's key runs play scripts this one way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "scripted_keys.h"

class KeyScriptRun {
 public:
  explicit KeyScriptRun(std::vector<KeyEvent> events) : events_(std::move(events)) {}
  // Sets the keys of every event up to and including the frame.
  void applyFor(uint32_t frame, ScriptedKeys& keys) {
    for (; next_ < events_.size() && events_[next_].frame <= frame; ++next_)
      keys.set(events_[next_].key, events_[next_].down);
  }

 private:
  std::vector<KeyEvent> events_;
  size_t next_ = 0;
};
