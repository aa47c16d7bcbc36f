// The game: its assets, its three scenes (title, play, interlude), the score, lives and level
// counters, and the per-frame logic of each scene.
#pragma once

#include <cstdint>
#include <optional>

#include "audio/midi_player.h"
#include "audio/sound_effect.h"
#include "base/random.h"
#include "engine/game_loop.h"
#include "engine/number_display.h"
#include "engine/scene.h"
#include "game/game_services.h"
#include "game/play_state.h"
#include "game/replay_recorder.h"
#include "gfx/image_set.h"

class Hero;
class Sprite;
class TextObject;
struct Vec3;

class Game : public GameLoop {
 public:
  enum Audience : int32_t { Gamer = 0, Business = 1 };

  // Loads every asset and builds the scenes, then starts a new game. The random generator is
  // seeded from the clock unless a seed is given (tests and tools replay runs with one).
  explicit Game(const GameServices& services, std::optional<uint32_t> seed = std::nullopt);
  ~Game() override;

  void update() override;
  void newGame();
  // Empties the play scene and fills it with the layout of the current level.
  void buildLevel();
  void dropItem(const Vec3& where, int32_t percent);
  void spawnSpark(const Vec3& where);

  // Every game is recorded (game_replay.cpp); the replay of the game that ended last is
  // recorder().finished().
  const ReplayRecorder& recorder() const { return recorder_; }
  // Plays a recorded game: the next frame on the title takes over the recorded start, so the
  // frames that follow, given the recorded keys, are the recorded game's.
  void startFrom(const ReplayStart& start) { replayStart_ = start; }

  GameServices services;
  Random random;

  // The image sets. Declared before the scenes: the scenes' objects borrow their images, so the
  // scenes must go first when the game is destroyed.
  ImageSet digits;
  ImageSet sparkImages;
  ImageSet heroImages;
  ImageSet bubbleImages;
  ImageSet platformTiles;
  ImageSet ropeSegments;
  ImageSet playBackdrop;
  ImageSet ladderImages;
  ImageSet itemImages;
  ImageSet interludeBackdrops;
  ImageSet pointerImages;
  ImageSet titleBackdrop;
  ImageSet font;
  ImageSet harpoonImages;
  ImageSet platformImages;

  SoundEffect fireSound;
  SoundEffect fanfareSound;
  SoundEffect hitSound;
  SoundEffect popSound;
  SoundEffect bounceSound;
  SoundEffect glassSound;
  MidiPlayer music;

  Scene titleScene;
  Scene playScene;
  Scene interludeScene;

  Audience audience = Gamer;
  int32_t adRandom = 0;
  bool restartLevel = false;
  int32_t levelClearCountdown = -1;
  int32_t layoutCount;
  int32_t titleBlink = 0;
  int32_t interludeBlink = 0;
  PlayState play;

  // Owned by their scenes.
  Sprite* titlePointer = nullptr;
  Sprite* interludePointer = nullptr;
  Hero* hero = nullptr;
  NumberDisplay* score = nullptr;
  NumberDisplay* lives = nullptr;
  // Never shown: it only counts.
  NumberDisplay level;

 private:
  ReplayStart captureStart() const;
  void applyStart(const ReplayStart& start);
  void recordFrame();
  void loadAssets();
  void prepareDerivedPictures();
  void placeTitleObjects();
  void placeInterludeObjects();
  void titleStep();
  void interludeStep();
  void playStep();
  void fire();
  void redrawHarpoons();
  void resolveBubbles();
  void collectItems();
  void breakGlass();
  void countDownLevelEnd();
  void loseLife();
  void addPlatforms(int32_t layout);
  void addLadders(int32_t layout);

  ReplayRecorder recorder_;
  std::optional<ReplayStart> replayStart_;
};

// The current scene as reports name it: "title", "play", "interlude" or "none".
const char* sceneName(const Game& game);
