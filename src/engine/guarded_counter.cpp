// Guarded counters: the two-word storage form, its check and the counter operations.
#include "engine/guarded_counter.h"

#include "engine/shared_state.h"

namespace {

constexpr uint32_t kValueMask = 0x6D2B79F5u;
constexpr uint32_t kSealKey = 0x3C6EF372u;

// Each step (xor with a constant, xor with a right shift, multiply by an odd number) can be
// undone, so the whole mix is a bijection of the 32-bit values.
uint32_t seal(uint32_t v) {
  v ^= kSealKey;
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  v ^= v >> 16;
  return v;
}

}  // namespace

GuardedCounter::GuardedCounter() {
  store(0);
}

uint32_t GuardedCounter::checkedValue() const {
  const uint32_t value = uint32_t(*valueWord) ^ kValueMask;
  if (seal(value) != uint32_t(*sealWord)) sharedState().tamperFlag = true;
  return value;
}

void GuardedCounter::store(uint32_t value) {
  *valueWord = int32_t(value ^ kValueMask);
  *sealWord = int32_t(seal(value));
}

void GuardedCounter::set(int32_t value) {
  checkedValue();
  store(uint32_t(value));
}

int32_t GuardedCounter::get() const {
  return int32_t(checkedValue());
}

void GuardedCounter::add(int32_t delta) {
  // Unsigned arithmetic: a sum past the int32 range wraps instead of being undefined.
  store(checkedValue() + uint32_t(delta));
}

void GuardedCounter::attachStorage(int32_t* first, int32_t* second) {
  if (!first || !second) return;
  *first = *valueWord;
  *second = *sealWord;
  valueWord = first;
  sealWord = second;
}
