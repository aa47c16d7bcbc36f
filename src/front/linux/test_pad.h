// For the end-to-end tests only: virtual game controllers of SDL's own, worked from outside. With
// PLIMO_TEST_PAD=FILE the program reads command lines appended to FILE (a file or a FIFO) on each
// pass and carries them out; without it nothing here happens. Pad numbers are 0 to 3, names are
// SDL's game-controller names (a, b, x, y, back, guide, start, leftshoulder, dpleft, ...; leftx,
// lefty, ..., righttrigger):
//   attach N             plugs in virtual pad N (a game controller to SDL), and writes
//                        {"event":"test-pad","pad":N,"attached":true,"gameController":B} to the
//                        shell's trace (PLIMO_SHELL_TRACE), B being what SDL says of it
//   detach N             pulls it out
//   button N NAME 0|1    lets a button go or holds it down
//   axis N NAME VALUE    puts an axis at VALUE, -32768 to 32767
// The pads then reach the game through SDL's game controllers like any other (front/linux/
// sdl_pads.h). SDL reads a pad only while the window has the focus unless
// SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS=1, which the tests set.
#pragma once

#include <SDL.h>

#include <string>

class TestPad {
 public:
  TestPad() = default;
  ~TestPad();
  TestPad(const TestPad&) = delete;
  TestPad& operator=(const TestPad&) = delete;

  // Opens the file PLIMO_TEST_PAD names; nothing when it is not set.
  void open();
  // Carries out the lines that came since; before SDL's events are taken, which applies them.
  void apply();

 private:
  static constexpr int kPads = 4;
  // Carries out one line; false, leaving it for the next pass, when it changes a button or an
  // axis already changed in this one.
  bool carryOut(const std::string& line, bool (&changed)[kPads][2][SDL_CONTROLLER_BUTTON_MAX]);
  void detach(int pad);

  int fd = -1;
  std::string pending;
  SDL_Joystick* joysticks[kPads] = {};
};
