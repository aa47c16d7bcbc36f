// Writing and reading replays. Numbers are little-endian; a run is its keys (one byte) and its
// length in frames as a variable-length number (7 bits a byte, most significant first, a set
// top bit means another byte follows), always in its shortest form.
#include "game/replay_format.h"

#include <utility>

#include "base/byte_reader.h"
#include "engine/key_sample.h"
#include "sys/key_state.h"

namespace {

// The array also holds a terminating zero; encodeReplay writes just the four letters.
constexpr char kMagic[] = "PLRP";
// Bounds that keep every later sum within 32 bits; real games stay far below them.
constexpr int32_t kMaxCounter = 1 << 30;

// These bit positions are part of the stored format, so moving one changes the meaning of existing
// replays.
enum StartFlag : uint8_t {
  FlagStartRequested = 1u << 0,
  FlagButton1Held = 1u << 1,
  FlagButton1Pressed = 1u << 2,
  FlagButton2Held = 1u << 3,
  FlagButton2Pressed = 1u << 4,
};
// All five flags together. A new flag must be added here too, or readStart refuses every replay
// that sets it.
constexpr uint8_t kStartFlags = 0x1F;

bool isArrowKey(int32_t key) {
  return key >= sys::kKeyLeft && key <= sys::kKeyDown;  // Left, Up, Right, Down
}

// Appends to a vector it only borrows, which must outlive it.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  // Keeps the low eight bits, so a direction of -1 is stored as 0xFF.
  void u8(uint32_t v) { out_.push_back(uint8_t(v)); }
  void u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) u8(v >> (8 * i));
  }
  void u64(uint64_t v) {
    u32(uint32_t(v));
    u32(uint32_t(v >> 32));
  }
  // Groups are collected from the lowest up and written in reverse. For 300 they are 44 and 2,
  // written as 0x82 0x2C. Five groups hold any 32-bit value, and zero still takes one byte.
  void length(uint32_t v) {
    uint8_t groups[5];
    int n = 0;
    do {
      groups[n++] = uint8_t(v & 0x7Fu);
      v >>= 7;
    } while (v != 0);
    while (n > 1) u8(groups[--n] | 0x80u);
    u8(groups[0]);
  }

 private:
  std::vector<uint8_t>& out_;
};

// The bytes Writer::length needs for a value: 1 up to 127, 2 from 128. decodeReplay uses it to
// refuse padded lengths.
uint32_t lengthSize(uint32_t v) {
  uint32_t n = 1;
  while (v >>= 7) ++n;
  return n;
}

bool flag(uint8_t flags, StartFlag f) {
  return (flags & f) != 0;
}

// Reads the start as written by encodeReplay; false for a value the game could not have had.
bool readStart(ByteReader& in, ReplayStart& s) {
  // The reads follow encodeReplay's order byte for byte; a field added or moved there must be
  // added or moved here.
  s.randomState = in.u32le();
  s.randomState |= uint64_t(in.u32le()) << 32;
  s.level = int32_t(in.u32le());
  s.walkCounter = int32_t(in.u32le());
  s.audience = in.u8();
  s.adRandom = in.u8();
  s.interludeBlink = in.u8();
  s.interludePointerFrame = in.u8();
  s.interludePointerDelay = in.u8();
  const uint8_t flags = in.u8();
  KeyboardMemory& k = s.keyboard;
  s.startRequested = flag(flags, FlagStartRequested);
  k.button1Held = flag(flags, FlagButton1Held);
  k.button1Pressed = flag(flags, FlagButton1Pressed);
  k.button2Held = flag(flags, FlagButton2Held);
  k.button2Pressed = flag(flags, FlagButton2Pressed);
  // Each is read as a signed byte, so 0xFF comes back as -1.
  int32_t* directions[] = {&k.dirX, &k.dirY, &k.dirXPressed, &k.dirYPressed};
  bool ok = (flags & ~kStartFlags) == 0;
  for (int32_t* d : directions) {
    *d = int8_t(in.u8());
    ok = ok && *d >= -1 && *d <= 1;
  }
  for (int32_t& key : k.recentKeys) {
    key = in.u8();
    // Zero is accepted beside the four arrow keys.
    ok = ok && (key == 0 || isArrowKey(key));
  }
  const uint8_t previous = in.u8();
  for (int i = 0; i < 4; ++i) k.previous[i] = (previous >> i) & 1u;
  // Level and walk counter come from full 32-bit values and may turn out negative, so they are
  // tested at both ends; the byte-sized fields cannot be negative and need only an upper bound.
  return ok && !in.overrun() && (previous & ~0x0Fu) == 0 && s.level >= 0 &&
         s.level <= kMaxCounter && s.walkCounter >= 0 && s.walkCounter <= kMaxCounter &&
         s.audience <= 1 && s.adRandom <= 3 && s.interludeBlink <= 15 &&
         s.interludePointerFrame <= 1 && s.interludePointerDelay <= 2;
}

}  // namespace

// Writes the values as given, without checking them: a replay outside the bounds of readStart or
// decodeReplay is still encoded, but is refused when read.
std::vector<uint8_t> encodeReplay(const Replay& replay) {
  std::vector<uint8_t> bytes;
  // Two bytes a run are enough for runs of up to 127 frames; longer ones may make the vector grow.
  bytes.reserve(kReplayHeaderSize + 2 * replay.runs.size());
  Writer out(bytes);
  for (int i = 0; i < 4; ++i) out.u8(uint8_t(kMagic[i]));
  out.u8(kReplayFormatVersion);
  for (uint8_t b : replay.build.bytes) out.u8(b);
  out.u32(replay.frames);
  const ReplayStart& s = replay.start;
  const KeyboardMemory& k = s.keyboard;
  out.u64(s.randomState);
  out.u32(uint32_t(s.level));
  out.u32(uint32_t(s.walkCounter));
  out.u8(uint32_t(s.audience));
  out.u8(uint32_t(s.adRandom));
  out.u8(uint32_t(s.interludeBlink));
  out.u8(uint32_t(s.interludePointerFrame));
  out.u8(uint32_t(s.interludePointerDelay));
  out.u8((s.startRequested ? FlagStartRequested : 0) | (k.button1Held ? FlagButton1Held : 0) |
         (k.button1Pressed ? FlagButton1Pressed : 0) | (k.button2Held ? FlagButton2Held : 0) |
         (k.button2Pressed ? FlagButton2Pressed : 0));
  for (int32_t d : {k.dirX, k.dirY, k.dirXPressed, k.dirYPressed}) out.u8(uint32_t(d));
  for (int32_t key : k.recentKeys) out.u8(uint32_t(key));
  uint32_t previous = 0;
  for (int i = 0; i < 4; ++i) previous |= uint32_t(k.previous[i]) << i;
  out.u8(previous);
  for (const ReplayRun& run : replay.runs) {
    out.u8(run.keys);
    out.length(run.frames);
  }
  return bytes;
}

ReplayRead decodeReplay(const uint8_t* data, size_t size, Replay& out) {
  // Tested before the size is narrowed to 32 bits for the reader.
  if (size > kMaxReplayBytes) return ReplayRead::OverTheLimits;
  ByteReader in(data, uint32_t(size));
  if (size < kReplayHeaderSize || !in.matchFourCC(kMagic) || in.u8() != kReplayFormatVersion)
    return ReplayRead::Unreadable;
  // Filled locally and moved to out at the very end, so a refused replay leaves the caller's
  // object untouched.
  Replay replay;
  for (uint8_t& b : replay.build.bytes) b = in.u8();
  replay.frames = in.u32le();
  // This also bounds the loop below, since each accepted run covers at least one frame.
  if (replay.frames > kMaxReplayFrames) return ReplayRead::OverTheLimits;
  if (replay.frames == 0 || !readStart(in, replay.start)) return ReplayRead::Unreadable;

  uint32_t counted = 0;
  while (counted < replay.frames) {
    ReplayRun run;
    run.keys = in.u8();
    const uint32_t before = in.position();
    run.frames = in.varLength();
    // Game keys may not appear in a frame marked as not in front.
    const bool heardWhileAway = (run.keys & KeyBitNotInFront) && (run.keys & kGameKeyBits);
    // Neighbouring runs with equal keys should have been one run. With the shortest-form rule,
    // this leaves a single valid coding for a given sequence of frames.
    const bool sameAsBefore = !replay.runs.empty() && replay.runs.back().keys == run.keys;
    // The run is compared with what is left, which avoids a sum that could overflow: with 90 of
    // 100 frames counted, a run of 11 is refused. The bytes consumed must match the shortest form,
    // so 5 written as 0x80 0x05 is refused too.
    if (in.overrun() || heardWhileAway || sameAsBefore || run.frames == 0 ||
        run.frames > replay.frames - counted || in.position() - before != lengthSize(run.frames))
      return ReplayRead::Unreadable;
    counted += run.frames;
    replay.runs.push_back(run);
  }
  // The runs must end exactly where the data does; trailing bytes make the replay unreadable.
  if (!in.atEnd()) return ReplayRead::Unreadable;
  out = std::move(replay);
  return ReplayRead::Ok;
}
