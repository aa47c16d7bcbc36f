// Guarded counters: their own operations never raise the tamper flag, any change of their
// memory from outside does at the next operation, and attached storage carries the state.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "app/app_state.h"
#include "engine/guarded_counter.h"
#include "engine/number_display.h"
#include "gfx/image_set.h"

namespace {

// The byte offsets of a counter that hold its state, found without knowing the storage form:
// the bytes that differ after set with other values.
std::vector<size_t> stateBytes(GuardedCounter& counter) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&counter);
  std::vector<bool> changed(sizeof counter);
  for (int32_t value : {0, 1, -1, 0x12345678, INT32_MIN}) {
    const std::vector<unsigned char> before(bytes, bytes + sizeof counter);
    counter.set(value);
    const std::vector<unsigned char> after(bytes, bytes + sizeof counter);
    for (size_t i = 0; i < sizeof counter; ++i) changed[i] = changed[i] || before[i] != after[i];
  }
  std::vector<size_t> offsets;
  for (size_t i = 0; i < sizeof counter; ++i)
    if (changed[i]) offsets.push_back(i);
  return offsets;
}

void alterByte(GuardedCounter& counter, size_t offset) {
  reinterpret_cast<unsigned char*>(&counter)[offset] ^= 0x01;
}

class GuardedCounterTest : public ::testing::Test {
 protected:
  void SetUp() override { appState() = AppState(); }
};

TEST_F(GuardedCounterTest, OwnOperationsKeepTheValueWithoutRaisingTheFlag) {
  GuardedCounter counter;
  EXPECT_EQ(counter.get(), 0);
  counter.set(3);
  counter.add(10);
  counter.add(-20);
  EXPECT_EQ(counter.get(), -7);
  counter.set(INT32_MAX);
  counter.add(1);  // wraps rather than being undefined
  EXPECT_EQ(counter.get(), INT32_MIN);
  EXPECT_EQ(counter.category, 0);
  EXPECT_FALSE(appState().tamperFlag);
}

TEST_F(GuardedCounterTest, EveryAlteredStateByteRaisesTheFlagAtTheNextOperation) {
  GuardedCounter probe;
  const std::vector<size_t> offsets = stateBytes(probe);
  ASSERT_GE(offsets.size(), 4u);
  enum Operation { Set, Get, Add };
  for (Operation op : {Set, Get, Add}) {
    for (size_t offset : offsets) {
      appState().tamperFlag = false;
      GuardedCounter counter;
      counter.set(500);
      alterByte(counter, offset);
      EXPECT_FALSE(appState().tamperFlag);
      if (op == Set) {
        counter.set(7);
      } else if (op == Get) {
        counter.get();
      } else {
        counter.add(1);
      }
      EXPECT_TRUE(appState().tamperFlag) << "operation " << op << " byte " << offset;

      // set and add do their work and leave agreeing words; get leaves the alteration as it is.
      appState().tamperFlag = false;
      const int32_t after = counter.get();
      EXPECT_EQ(appState().tamperFlag, op == Get) << "operation " << op << " byte " << offset;
      if (op == Set) EXPECT_EQ(after, 7);
    }
  }
}

TEST_F(GuardedCounterTest, AttachedStorageKeepsTheValueAndIsWatchedInstead) {
  NumberDisplay score;  // a display is a counter too: drawing reads it
  score.set(1234);
  const std::vector<size_t> ownBytes = stateBytes(score);
  score.set(1234);
  int32_t words[2] = {0, 0};
  score.attachStorage(&words[0], &words[1]);
  EXPECT_EQ(score.get(), 1234);
  score.add(6);
  EXPECT_EQ(score.get(), 1240);
  for (size_t offset : ownBytes) alterByte(score, offset);  // no longer consulted
  EXPECT_EQ(score.get(), 1240);
  EXPECT_FALSE(appState().tamperFlag);

  for (int word = 0; word < 2; ++word) {
    const int32_t saved = words[word];
    words[word] += 1;
    score.draw();
    EXPECT_TRUE(appState().tamperFlag) << "word " << word;
    appState().tamperFlag = false;
    words[word] = saved;
  }
  words[0] = words[1] = 0;  // a cleared pair is an alteration too
  score.get();
  EXPECT_TRUE(appState().tamperFlag);
}

}  // namespace
