// Recorded games play back as they were played: the bot's games and games steered through the
// shell (F1, the menu's "New game" and "Start game", the window out of the front), each replayed
// by the replay player to the same score, the same frames and the same final picture; the
// replayed game records the same replay again; only this build plays it; and the program's
// replay switch writes the runner's summary.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/replay_command.h"
#include "app/replay_player.h"
#include "app/replay_report.h"
#include "app/services.h"
#include "bot.h"
#include "game/replay_format.h"
#include "headless_session.h"
#include "resource_ids.h"
#include "sys/null/null_resources.h"

namespace {

struct Recorded {
  std::vector<uint8_t> replay;
  int32_t score = 0;
  int32_t level = 0;
  std::vector<uint8_t> screen;  // the picture of the frame that ended the game
};

std::vector<uint8_t> screenBytes() {
  const Image& screen = services().screen;
  std::vector<uint8_t> out;
  for (int32_t y = 0; y < screen.height(); ++y)
    out.insert(out.end(), screen.pixels.row(y), screen.pixels.row(y) + screen.width());
  return out;
}

// Runs a session, the steer choosing each frame's keys and commands, until the first game ends.
Recorded record(uint32_t seed, const std::function<void(HeadlessSession&, uint32_t)>& steer) {
  HeadlessSession::Options options;
  options.seed = seed;
  HeadlessSession s(options);
  Recorded out;
  for (uint32_t frame = 0; frame < 20000 && out.replay.empty(); ++frame) {
    steer(s, frame);
    s.step();
    out.replay = s.game().recorder().finished();
  }
  out.score = s.game().score->get();
  out.level = s.game().level.get();
  out.screen = screenBytes();
  return out;
}

void expectReplaysAsRecorded(const Recorded& recorded) {
  ASSERT_FALSE(recorded.replay.empty()) << "no game ended";
  Replay read;
  ASSERT_EQ(decodeReplay(recorded.replay.data(), recorded.replay.size(), read), ReplayRead::Ok);
  std::vector<uint8_t> again;
  const ReplayOutcome o = playReplay(recorded.replay.data(), recorded.replay.size(),
                                     [&](uint32_t, bool last, Game& game) {
                                       if (last) again = game.recorder().finished();
                                     });
  ASSERT_EQ(o.verdict, ReplayVerdict::Played);
  EXPECT_TRUE(o.finished);
  EXPECT_EQ(o.frames, read.frames);
  EXPECT_EQ(o.score, recorded.score);
  EXPECT_EQ(o.level, recorded.level);
  EXPECT_EQ(o.lives, 0);
  EXPECT_TRUE(screenBytes() == recorded.screen) << "the final pictures differ";
  EXPECT_EQ(again, recorded.replay);
}

class ReplayFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { sys::setResourceDir(PLIMO_ASSET_DIR); }
};

TEST_F(ReplayFileTest, TheBotsGamesReplayToTheirScoresAndPictures) {
  for (uint32_t seed : {1u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Bot bot;
    const Recorded r =
        record(seed, [&](HeadlessSession& s, uint32_t) { bot.choose(s.game(), s.keys()); });
    EXPECT_GT(r.level, 0);
    expectReplaysAsRecorded(r);
  }
}

// What reaches the game besides its keys: each case ends with the bot playing a game to its end.
TEST_F(ReplayFileTest, GamesSteeredThroughTheShellReplayToo) {
  const struct {
    const char* name;
    // Called before each frame while the bot would play; true when it did the frame's steering.
    std::function<bool(HeadlessSession&, uint32_t)> steer;
    uint8_t keysInTheReplay;  // keys some run of the replay must hold, if any
  } cases[] = {
      {"F1 during play starts the recording anew",
       [](HeadlessSession& s, uint32_t frame) {
         s.keys().set(Key::F1, frame == 300);
         return frame == 300;
       },
       0},
      // The next game's play scene must not start in the state the abandoned one left it in.
      {"F1 while play runs, not held still by a hit",
       [pressed = false](HeadlessSession& s, uint32_t frame) mutable {
         const Game& g = s.game();
         const bool now =
             !pressed && frame > 60 && g.currentScene() == &g.playScene && !g.playScene.isFrozen();
         s.keys().set(Key::F1, now);
         pressed = pressed || now;
         return now;
       },
       0},
      {"the menu's Start game in place of Space",
       [](HeadlessSession& s, uint32_t frame) {
         if (frame < 5) {
           if (frame == 1) s.keys().set(Key::Right, true);  // the other team, by the arrows
           if (frame == 3) s.keys().set(Key::Right, false);
           if (frame == 4) s.postCommand(CMD_START_GAME);
           return true;
         }
         return false;
       },
       0},
      {"an arrow held from the title into play",
       [](HeadlessSession& s, uint32_t frame) {
         if (frame >= 40) return false;
         s.keys().set(Key::Right, true);  // the other team, and the first steps of play
         s.keys().set(Key::Space, frame == 2);
         return true;
       },
       KeyBitRight},
      {"the window out of the front with keys held",
       [](HeadlessSession& s, uint32_t frame) {
         s.keys().inFront = frame % 200 >= 40;
         return !s.keys().inFront && frame > 100;
       },
       KeyBitNotInFront},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bot bot;
    const Recorded r = record(1, [&](HeadlessSession& s, uint32_t frame) {
      if (!c.steer(s, frame)) bot.choose(s.game(), s.keys());
    });
    expectReplaysAsRecorded(r);
    if (c.keysInTheReplay) {
      Replay read;
      ASSERT_EQ(decodeReplay(r.replay.data(), r.replay.size(), read), ReplayRead::Ok);
      bool held = false;
      for (const ReplayRun& run : read.runs) held = held || (run.keys & c.keysInTheReplay);
      EXPECT_TRUE(held);
    }
  }
}

// The last life lost: "New game" while the play scene still holds still, then "Start game" while
// the new game's title is not shown yet. The title then starts play in the very frame it
// appears, the frame whose scene switch clears the keys.
TEST_F(ReplayFileTest, NewGameAndStartGameInTheClosingFreezeReplay) {
  Bot bot;
  int step = 0;
  const Recorded r = record(1, [&](HeadlessSession& s, uint32_t) {
    Game& g = s.game();
    if (step == 0 && g.lives->get() == 0 && g.currentScene() == &g.playScene) {
      s.postCommand(CMD_NEW_GAME);
      step = 1;
    } else if (step == 1) {
      ASSERT_TRUE(g.playScene.isFrozen());
      s.postCommand(CMD_START_GAME);
      step = 2;
    } else {
      bot.choose(g, s.keys());
    }
  });
  ASSERT_EQ(step, 2);
  Replay read;
  ASSERT_EQ(decodeReplay(r.replay.data(), r.replay.size(), read), ReplayRead::Ok);
  EXPECT_TRUE(read.start.startRequested);
  expectReplaysAsRecorded(r);
}

TEST_F(ReplayFileTest, OnlyTheBuildThatRecordedAReplayPlaysIt) {
  Bot bot;
  Recorded r = record(1, [&](HeadlessSession& s, uint32_t) { bot.choose(s.game(), s.keys()); });
  ASSERT_FALSE(r.replay.empty());
  r.replay[5] ^= 1;  // the first byte of the build identity
  EXPECT_EQ(playReplay(r.replay.data(), r.replay.size()).verdict, ReplayVerdict::UnknownBuild);
}

// The Windows program's switch, portable like the rest of the shell: paths with blanks in quotes.
TEST_F(ReplayFileTest, TheReplaySwitchWritesTheSummaryOfTheReplayItPlays) {
  Bot bot;
  const Recorded r =
      record(1, [&](HeadlessSession& s, uint32_t) { bot.choose(s.game(), s.keys()); });
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("plimo replay switch " + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string replay = (dir / "a game.rpl").string(), garbage = (dir / "junk.rpl").string();
  const std::string summary = (dir / "summary.json").string();
  std::ofstream(replay, std::ios::binary)
      .write(reinterpret_cast<const char*>(r.replay.data()), std::streamsize(r.replay.size()));
  std::ofstream(garbage, std::ios::binary) << "not a replay";
  auto written = [&] {
    std::ifstream in(summary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string quoted = "--replay \"" + replay + "\" --summary \"" + summary + "\"";

  EXPECT_EQ(runReplayCommand(quoted.c_str()), std::optional<int>(0));
  EXPECT_EQ(written(), replaySummaryJson(playReplay(r.replay.data(), r.replay.size())) + "\n");
  const std::string refused = "--replay \"" + garbage + "\" --summary \"" + summary + "\"";
  EXPECT_EQ(runReplayCommand(refused.c_str()), std::optional<int>(1));
  EXPECT_EQ(written(), "{\"error\":\"unreadable replay\"}\n");
  EXPECT_EQ(runReplayCommand(("--replay \"" + replay + "\"").c_str()), std::optional<int>(2));
  EXPECT_EQ(runReplayCommand(""), std::nullopt);
  EXPECT_EQ(runReplayCommand("-psn_0_1234"), std::nullopt);
  std::filesystem::remove_all(dir);
}

}  // namespace
