// Integer counters that notice when their memory is changed other than through their own
// operations, and then raise the process-wide tamperFlag. The score, the lives, the level and the
// score offered for registration are such counters.
#pragma once

#include <cstdint>

#include "engine/scene_object.h"

// Storage form: the value v is kept in two 32-bit words,
//   word 0 = v XOR 0x6D2B79F5
//   word 1 = seal(v), a bijective mix of v (multiply-xorshift rounds keyed with 0x3C6EF372).
// Every operation first decodes v from word 0 and recomputes seal(v); when word 1 differs, the
// words were changed from outside. Because seal is a bijection, a change of either word alone is
// always noticed; changing both so that they agree needs the seal. Two zero words do not agree,
// so a zeroed pair is noticed too.
class GuardedCounter : public SceneObject {
 public:
  GuardedCounter();

  // Each operation raises tamperFlag when it finds the words altered, and then does its work
  // all the same: set stores the value, get returns the altered value, add adds to it.
  void set(int32_t value);
  int32_t get() const;
  void add(int32_t delta);
  // From now on the state lives in the caller's two words (which must outlive the counter's use
  // of them), starting with the words as they are now. Null words are ignored.
  void attachStorage(int32_t* first, int32_t* second);

 private:
  uint32_t checkedValue() const;
  void store(uint32_t value);

  int32_t ownWords[2] = {};
  int32_t* valueWord = &ownWords[0];
  int32_t* sealWord = &ownWords[1];
};
