// The replay format: a replay written and read again is the same replay and the same bytes;
// runs of unchanged keys take a few bytes; anything cut short, damaged, of another format version
// or longer than three hours is refused before a frame could be played; and the recorder codes
// its frames in runs and drops a game too long to play back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/replay_format.h"
#include "game/replay_recorder.h"

namespace {

// A replay with every start field away from its default and runs of every length class.
Replay sample() {
  Replay r;
  for (int i = 0; i < kBuildIdentitySize; ++i) r.build.bytes[i] = uint8_t(0xA0 + i);
  ReplayStart& s = r.start;
  s.randomState = 0x0123456789ABCDEFull;
  s.level = 7;
  s.audience = 1;
  s.adRandom = 3;
  s.interludeBlink = 15;
  s.walkCounter = 1234567;
  s.interludePointerFrame = 1;
  s.interludePointerDelay = 2;
  s.startRequested = true;
  s.keyboard =
      KeyboardMemory{1, 0, 1, 1, -1, 1, 0, -1, {0x25, 0x28, 0, 0}, {false, true, true, false}};
  r.runs = {{0, 1},
            {KeyBitRight | KeyBitSpace, 127},
            {KeyBitLeft, 128},
            {KeyBitNotInFront | KeyBitF1, 16384},
            {KeyBitUp | KeyBitDown | KeyBitEnter, 3}};
  for (const ReplayRun& run : r.runs) r.frames += run.frames;
  return r;
}

void expectSameStart(const ReplayStart& a, const ReplayStart& b) {
  EXPECT_EQ(a.randomState, b.randomState);
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.audience, b.audience);
  EXPECT_EQ(a.adRandom, b.adRandom);
  EXPECT_EQ(a.interludeBlink, b.interludeBlink);
  EXPECT_EQ(a.walkCounter, b.walkCounter);
  EXPECT_EQ(a.interludePointerFrame, b.interludePointerFrame);
  EXPECT_EQ(a.interludePointerDelay, b.interludePointerDelay);
  EXPECT_EQ(a.startRequested, b.startRequested);
  EXPECT_EQ(std::memcmp(&a.keyboard, &b.keyboard, sizeof a.keyboard), 0);
}

ReplayRead decode(const std::vector<uint8_t>& bytes) {
  Replay out;
  return decodeReplay(bytes.data(), bytes.size(), out);
}

TEST(ReplayFormat, AReplayReadBackIsTheSameReplayAndTheSameBytes) {
  const Replay original = sample();
  const std::vector<uint8_t> bytes = encodeReplay(original);
  // Header, then keys and length: 1, 1, 2, 3 and 1 bytes of length for the five runs.
  EXPECT_EQ(bytes.size(), kReplayHeaderSize + 5 + 1 + 1 + 2 + 3 + 1);
  Replay read;
  ASSERT_EQ(decodeReplay(bytes.data(), bytes.size(), read), ReplayRead::Ok);
  EXPECT_EQ(std::memcmp(read.build.bytes, original.build.bytes, kBuildIdentitySize), 0);
  EXPECT_EQ(read.frames, original.frames);
  ASSERT_EQ(read.runs.size(), original.runs.size());
  for (size_t i = 0; i < read.runs.size(); ++i) {
    EXPECT_EQ(read.runs[i].keys, original.runs[i].keys);
    EXPECT_EQ(read.runs[i].frames, original.runs[i].frames);
  }
  expectSameStart(read.start, original.start);
  EXPECT_EQ(encodeReplay(read), bytes);
}

TEST(ReplayFormat, EveryShorterPrefixIsRefused) {
  const std::vector<uint8_t> bytes = encodeReplay(sample());
  for (size_t size = 0; size < bytes.size(); ++size) {
    Replay out;
    EXPECT_EQ(decodeReplay(bytes.data(), size, out), ReplayRead::Unreadable) << size;
  }
}

// Damage at a known place of the sample's encoding: each must be refused as unreadable.
TEST(ReplayFormat, DamagedReplaysAreUnreadable) {
  const std::vector<uint8_t> good = encodeReplay(sample());
  // The runs from kReplayHeaderSize: keys and length of 1 | 127 | 128 (0x81 0x00) | 16384
  // (0x81 0x80 0x00) | 3 frames; 16643 (0x4103) frames in all.
  const size_t run = kReplayHeaderSize;
  const struct {
    const char* name;
    size_t at;
    uint8_t value;
  } damage[] = {
      {"magic", 0, 'X'},
      {"another format version", 4, kReplayFormatVersion + 1},
      {"format version 0", 4, 0},
      {"frame count below the runs", 13, 0x02},
      {"frame count above the runs", 13, 0x04},
      {"level below 0", 28, 0x80},
      {"walk counter below 0", 32, 0x80},
      {"audience 2", 33, 2},
      {"ad number 4", 34, 4},
      {"blink counter 16", 35, 16},
      {"pointer frame 2", 36, 2},
      {"pointer delay 3", 37, 3},
      {"unknown start flag", 38, 0x20},
      {"direction 2", 39, 2},
      {"recent key not an arrow", 43, 0x20},
      {"unknown previous bit", 47, 0x10},
      {"a run of no frames", run + 1, 0},
      {"a run with the keys of the one before", run + 2, 0},
      {"game keys heard while away", run + 7, KeyBitNotInFront | KeyBitLeft},
  };
  for (const auto& d : damage) {
    std::vector<uint8_t> bytes = good;
    bytes[d.at] = d.value;
    EXPECT_EQ(decode(bytes), ReplayRead::Unreadable) << d.name;
  }
  std::vector<uint8_t> noFrames = good;
  std::memset(&noFrames[13], 0, 4);
  noFrames.resize(kReplayHeaderSize);
  EXPECT_EQ(decode(noFrames), ReplayRead::Unreadable) << "no frames";
  // The last run's 3 frames written as 0x80 0x03: the same number, not in its one form.
  std::vector<uint8_t> longForm = good;
  longForm.insert(longForm.end() - 1, 0x80);
  EXPECT_EQ(decode(longForm), ReplayRead::Unreadable) << "a length with an empty leading group";
  std::vector<uint8_t> trailing = good;
  trailing.push_back(0);
  EXPECT_EQ(decode(trailing), ReplayRead::Unreadable) << "a byte after the last run";
  EXPECT_EQ(decode(std::vector<uint8_t>(200, 0xFF)), ReplayRead::Unreadable) << "garbage";
}

TEST(ReplayFormat, MoreThanThreeHoursIsOverTheLimitsAndThreeHoursIsRead) {
  Replay r = sample();
  r.runs = {{0, kMaxReplayFrames}};
  r.frames = kMaxReplayFrames;
  EXPECT_EQ(decode(encodeReplay(r)), ReplayRead::Ok);
  r.runs = {{0, kMaxReplayFrames + 1}};
  r.frames = kMaxReplayFrames + 1;
  EXPECT_EQ(decode(encodeReplay(r)), ReplayRead::OverTheLimits);
  // Said by the header alone: refused before any run is read.
  std::vector<uint8_t> header = encodeReplay(r);
  header.resize(kReplayHeaderSize);
  EXPECT_EQ(decode(header), ReplayRead::OverTheLimits);
  // More bytes than any replay of three hours can take, whatever they are.
  std::vector<uint8_t> huge = encodeReplay(sample());
  huge.resize(kMaxReplayBytes + 1);
  EXPECT_EQ(decode(huge), ReplayRead::OverTheLimits);
}

KeySample keys(uint8_t bits) {
  KeySample k;
  k.bits = bits;
  return k;
}

TEST(ReplayRecorder, CodesUnchangedFramesAsOneRun) {
  ReplayRecorder recorder;
  recorder.arm();
  ASSERT_TRUE(recorder.waitingOnTitle());
  recorder.begin(sample().start);
  // Ten minutes of a player who changes keys twice a second.
  for (int second = 0; second < 600; ++second)
    for (int frame = 0; frame < 25; ++frame)
      recorder.addFrame(keys(frame < 12 ? KeyBitRight : KeyBitRight | KeyBitSpace));
  recorder.finish();
  const std::vector<uint8_t>& bytes = recorder.finished();
  EXPECT_EQ(bytes.size(), kReplayHeaderSize + 1200 * 2);
  Replay read;
  ASSERT_EQ(decodeReplay(bytes.data(), bytes.size(), read), ReplayRead::Ok);
  EXPECT_EQ(read.frames, 15000u);
  EXPECT_EQ(std::memcmp(read.build.bytes, buildIdentity().bytes, kBuildIdentitySize), 0);
  // A new game drops it.
  recorder.arm();
  EXPECT_TRUE(recorder.finished().empty());
}

TEST(ReplayRecorder, AGameTooLongToPlayBackLeavesNoReplay) {
  for (uint32_t frames : {kMaxReplayFrames, kMaxReplayFrames + 1}) {
    ReplayRecorder recorder;
    recorder.arm();
    recorder.begin(ReplayStart());
    for (uint32_t i = 0; i < frames; ++i) recorder.addFrame(keys(uint8_t(i / 100 % 2)));
    recorder.finish();
    EXPECT_EQ(recorder.finished().empty(), frames > kMaxReplayFrames) << frames;
  }
}

}  // namespace
