// The engine's base of a game: the 25-frames-per-second clock, the current and the requested
// scene, the per-game flags the shell reads, and the accounting of play time.
#pragma once

#include <cstdint>

#include "engine/key_sample.h"

class GameWindowLink;
class KeyboardDevice;
class MouseDevice;
class Scene;

class GameLoop {
 public:
  // The devices are polled every frame; they must outlive the loop.
  GameLoop(KeyboardDevice* keyboard, MouseDevice* mouse);
  virtual ~GameLoop();
  GameLoop(const GameLoop&) = delete;
  GameLoop& operator=(const GameLoop&) = delete;

  // The concrete game's logic for one frame.
  virtual void update() = 0;

  // Paces, polls input, switches scenes, updates, and draws a frame that had to wait for its
  // time. Returns the new frame counter.
  uint32_t runFrame();
  // Puts the schedule at the current time, so time spent in a dialog is not run off as backlog.
  void resyncClock();
  void setNextScene(Scene* scene) { nextScene = scene; }
  Scene* currentScene() const { return current; }
  void resetForNewGame();
  // The window that receives the palette of drawn frames and posted commands; none in tests.
  void attachWindow(GameWindowLink* window) { windowLink = window; }
  // Whether frames that are on time are drawn (they are unless told otherwise). Play never
  // depends on drawing, since late frames are not drawn either: verifying a replay needs only
  // its last picture.
  void setDrawing(bool on) { drawing = on; }
  GameWindowLink* window() const { return windowLink; }
  // The keys as this frame read them, once for the keyboard and the shell (F1) alike.
  const KeySample& frameKeys() const { return frameKeys_; }

  bool startRequested = false;
  bool onTitle = false;
  bool gameFinished = false;
  bool playing = false;

 protected:
  KeyboardDevice* keyboard;
  MouseDevice* mouse;
  uint32_t frameCounter = 0;
  uint32_t msPerFrame = 40;
  uint32_t clockOrigin = 0;
  uint32_t frameStartTime = 0;
  Scene* current = nullptr;
  Scene* nextScene = nullptr;
  uint32_t playIntervalStart = 0;

 private:
  GameWindowLink* windowLink = nullptr;
  bool drawing = true;
  KeySample frameKeys_;
};
