// plimo_headless: runs the game without a window for a number of frames, from scripted keys or
// with the bot, and writes a per-frame trace, pictures of the screen, a summary and the replay of
// the first finished game; or plays a replay, and verifies the score claimed for it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/pending_score.h"
#include "app/replay_player.h"
#include "app/replay_report.h"
#include "app/services.h"
#include "bot.h"
#include "headless_session.h"
#include "base/kept_blocks.h"
#include "heap_in_use.h"
#include "key_script_run.h"
#include "screen_png.h"
#include "scripted_keys.h"
#include "sys/null/null_resources.h"
#include "tool_files.h"
#include "trace.h"

namespace {

const char kUsage[] =
    "usage: plimo_headless [--seed N] [--frames N] [--level N] [--audience gamer|business]\n"
    "                      [--keys FILE | --bot] [--start] [--trace FILE]\n"
    "                      [--png DIR [--png-every K]] [--assets DIR] [--record FILE]\n"
    "       plimo_headless --replay FILE [--trace FILE] [--png DIR [--png-every K]]\n"
    "                      [--assets DIR]\n"
    "       plimo_headless --verify FILE --claimed N [--assets DIR]\n";

struct Arguments {
  HeadlessSession::Options session;
  uint32_t frames = 1000;
  std::string keysFile;
  bool bot = false;
  bool start = false;
  std::string traceFile;
  std::string pngDir;
  uint32_t pngEvery = 50;
  std::string assets;
  std::string recordFile;
  std::string replayFile;
  std::string verifyFile;
  std::optional<int64_t> claimed;
  // Options that set up or steer a run of the game's own, which a replay brings with it.
  std::string playOption;
};

// Heap figures in bytes at the start of each new game; all 0 when no game started. The first
// games may grow it a little while containers reach the capacity the game needs; steadyFrom is
// the new game (counted from 1) since which the figure has not changed.
struct HeapAtNewGames {
  uint32_t count = 0;
  uint32_t steadyFrom = 0;
  size_t first = 0, last = 0, min = 0, max = 0;
  void add(size_t bytes) {
    ++count;
    if (count == 1) first = min = max = bytes;
    if (count == 1 || bytes != last) steadyFrom = count;
    last = bytes;
    min = std::min(min, bytes);
    max = std::max(max, bytes);
  }
};

bool number(const char* text, long long low, long long high, long long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && out >= low && out <= high;
}

bool parse(int argc, char** argv, Arguments& args, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    const char* value = hasValue ? argv[i + 1] : "";
    long long n = 0;
    auto needs = [&](bool ok) {
      if (!hasValue || !ok) error = "bad or missing value for " + option;
      ++i;
      return hasValue && ok;
    };
    const bool steers = option == "--seed" || option == "--frames" || option == "--level" ||
                        option == "--audience" || option == "--keys" || option == "--bot" ||
                        option == "--start" || option == "--record";
    if (steers && args.playOption.empty()) args.playOption = option;
    if (option == "--seed") {
      if (!needs(number(value, 0, 0xFFFFFFFFll, n))) return false;
      args.session.seed = uint32_t(n);
    } else if (option == "--frames") {
      if (!needs(number(value, 0, 0xFFFFFFFFll, n))) return false;
      args.frames = uint32_t(n);
    } else if (option == "--level") {
      if (!needs(number(value, 0, 0x7FFFFFFFll, n))) return false;
      args.session.level = int32_t(n);
    } else if (option == "--audience") {
      const bool gamer = std::strcmp(value, "gamer") == 0;
      if (!needs(gamer || std::strcmp(value, "business") == 0)) return false;
      args.session.audience = gamer ? Game::Gamer : Game::Business;
    } else if (option == "--keys") {
      if (!needs(true)) return false;
      args.keysFile = value;
    } else if (option == "--trace") {
      if (!needs(true)) return false;
      args.traceFile = value;
    } else if (option == "--png") {
      if (!needs(true)) return false;
      args.pngDir = value;
    } else if (option == "--png-every") {
      if (!needs(number(value, 1, 0xFFFFFFFFll, n))) return false;
      args.pngEvery = uint32_t(n);
    } else if (option == "--assets") {
      if (!needs(true)) return false;
      args.assets = value;
    } else if (option == "--record") {
      if (!needs(true)) return false;
      args.recordFile = value;
    } else if (option == "--replay") {
      if (!needs(true)) return false;
      args.replayFile = value;
    } else if (option == "--verify") {
      if (!needs(true)) return false;
      args.verifyFile = value;
    } else if (option == "--claimed") {
      if (!needs(number(value, -0x80000000ll, 0x7FFFFFFFll, n))) return false;
      args.claimed = n;
    } else if (option == "--bot") {
      args.bot = true;
    } else if (option == "--start") {
      args.start = true;
    } else {
      error = "unknown option " + option;
      return false;
    }
  }
  if (args.bot && !args.keysFile.empty()) {
    error = "--keys and --bot cannot be used together";
    return false;
  }
  const bool replay = !args.replayFile.empty(), verify = !args.verifyFile.empty();
  if (replay && verify) {
    error = "--replay and --verify cannot be used together";
    return false;
  }
  if (verify != args.claimed.has_value()) {
    error = verify ? "--verify needs --claimed" : "--claimed goes with --verify";
    return false;
  }
  if ((replay || verify) && !args.playOption.empty()) {
    error = args.playOption + " cannot be used with " + (replay ? "--replay" : "--verify");
    return false;
  }
  if (verify && (!args.traceFile.empty() || !args.pngDir.empty())) {
    error = "--verify writes no trace or pictures";
    return false;
  }
  return true;
}

// A picture of the screen as DIR/NNNNNN.png.
bool writePicture(const std::string& dir, uint32_t frame, const Palette& palette) {
  char name[32];
  std::snprintf(name, sizeof name, "/%06u.png", unsigned(frame));
  if (writeScreenPng(dir + name, services().screen, palette)) return true;
  std::fprintf(stderr, "plimo_headless: cannot write %s%s\n", dir.c_str(), name);
  return false;
}

// --replay: the summary of the played replay, with the trace and pictures asked for.
int replay(const Arguments& args, std::FILE* trace) {
  bool written = true;
  const ReplayOutcome outcome = playReplayFile(
      args.replayFile,
      [&](uint32_t frame, bool last, Game& game) {
        if (trace) {
          const std::string line = traceLine(frame, game) + "\n";
          std::fwrite(line.data(), 1, line.size(), trace);
        }
        if (!args.pngDir.empty() && written && (frame % args.pngEvery == 0 || last))
          written = writePicture(args.pngDir, frame, game.currentScene()->palette());
      },
      !args.pngDir.empty());
  if (trace) std::fclose(trace);
  if (const char* reason = refusalReason(outcome.verdict)) {
    std::fprintf(stderr, "plimo_headless: %s: %s\n", args.replayFile.c_str(), reason);
    return 1;
  }
  if (!written) return 2;
  std::printf("%s\n", replaySummaryJson(outcome).c_str());
  return 0;
}

// --verify: one line with the verdict; 0 only for a verified score.
int verify(const Arguments& args) {
  const ReplayOutcome outcome = playReplayFile(args.verifyFile);
  std::printf("%s\n", verifyJson(outcome, *args.claimed).c_str());
  return std::strcmp(verifyReason(outcome, *args.claimed), "verified") == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  std::string error;
  if (!parse(argc, argv, args, error)) {
    std::fprintf(stderr, "plimo_headless: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  std::vector<KeyEvent> events;
  if (!args.keysFile.empty()) {
    std::string text;
    if (!readTextFile(args.keysFile, text)) {
      std::fprintf(stderr, "plimo_headless: cannot read %s\n", args.keysFile.c_str());
      return 2;
    }
    if (!parseKeyScript(text, events, error)) {
      std::fprintf(stderr, "plimo_headless: %s: %s\n", args.keysFile.c_str(), error.c_str());
      return 2;
    }
  }
  if (args.start) {
    events.insert(events.begin(), {{0, Key::Space, true}, {1, Key::Space, false}});
    std::stable_sort(events.begin(), events.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
  }
  if (!args.assets.empty())
    sys::setResourceDir(args.assets);
  else if (!std::getenv("PLIMO_RESOURCE_DIR"))
    sys::setResourceDir(PLIMO_ASSET_DIR);

  std::FILE* trace = nullptr;
  if (!args.traceFile.empty()) {
    trace = std::fopen(args.traceFile.c_str(), "wb");
    if (!trace) {
      std::fprintf(stderr, "plimo_headless: cannot write %s\n", args.traceFile.c_str());
      return 2;
    }
  }

  if (!args.pngDir.empty()) {
    std::error_code failed;
    std::filesystem::create_directories(args.pngDir, failed);
    if (failed) {
      std::fprintf(stderr, "plimo_headless: cannot make %s\n", args.pngDir.c_str());
      return 2;
    }
  }
  if (!args.verifyFile.empty()) return verify(args);
  if (!args.replayFile.empty()) return replay(args, trace);

  HeadlessSession session(args.session);
  Bot bot;
  KeyScriptRun script(events);
  // The heap in use on the first play frame of every new game (the title gives way to play):
  // the game is then in the same state each time, so the figure must come back. The blocks kept
  // for reuse (base/kept_blocks.h) are left out: their tables are bounded, and how full they are
  // depends on how busy the last game was.
  HeapAtNewGames heap;
  size_t heapKept = 0;
  bool recorded = false;  // the replay of the first finished game is written
  bool onTitle = std::strcmp(sceneName(session.game()), "title") == 0;
  for (uint32_t frame = 0; frame < args.frames; ++frame) {
    if (args.bot) bot.choose(session.game(), session.keys());
    script.applyFor(frame, session.keys());
    session.step();
    const std::vector<uint8_t>& replay = session.game().recorder().finished();
    if (!args.recordFile.empty() && !recorded && !replay.empty()) {
      if (!writeBinaryFile(args.recordFile, replay)) {
        std::fprintf(stderr, "plimo_headless: cannot write %s\n", args.recordFile.c_str());
        return 2;
      }
      recorded = true;
    }
    const char* scene = sceneName(session.game());
    // The pending score's replay is left out too: it changes with the best score, not with time.
    if (onTitle && std::strcmp(scene, "play") == 0) {
      heapKept = keptBlockBytes();
      heap.add(heapInUse() - heapKept - pendingReplay().capacity());
    }
    onTitle = std::strcmp(scene, "title") == 0;
    if (trace) {
      const std::string line = traceLine(frame, session.game()) + "\n";
      std::fwrite(line.data(), 1, line.size(), trace);
    }
    const bool last = frame + 1 == args.frames;
    if (!args.pngDir.empty() && (frame % args.pngEvery == 0 || last) && session.shownPalette() &&
        !writePicture(args.pngDir, frame, *session.shownPalette()))
      return 2;
  }
  if (trace) std::fclose(trace);
  if (!args.recordFile.empty() && !recorded)
    std::fprintf(stderr, "plimo_headless: no game finished in %u frames; %s not written\n",
                 unsigned(args.frames), args.recordFile.c_str());

  Game& game = session.game();
  std::printf(
      "{\"frames\":%u,\"scene\":\"%s\",\"level\":%d,\"lives\":%d,\"score\":%d,"
      "\"levelsCleared\":%d,\"livesLost\":%d,\"newGames\":%u,\"heapStart\":%zu,"
      "\"heapEnd\":%zu,\"heapMin\":%zu,\"heapMax\":%zu,\"heapSteadyFrom\":%u,\"heapSource\":\"%s\","
      "\"heapKept\":%zu}"
      "\n",
      unsigned(args.frames), sceneName(game), int(game.level.get()), int(game.lives->get()),
      int(game.score->get()), int(session.levelsCleared()), int(session.livesLost()),
      unsigned(heap.count), heap.first, heap.last, heap.min, heap.max, unsigned(heap.steadyFrom),
      heapSource(), heapKept);
  return 0;
}
