// The dialogs a pass of the main loop opens when they were asked for during it: the register
// question, then the registration, then the information text. Each is modal, so the game stands
// still while it is open; afterwards the game's clock is set to now, so that the time spent in it
// is not run off as a burst of frames.
#pragma once

class GameLoop;
class GuardedCounter;
struct AppState;

// What the window layer opens; each call returns when its dialog is closed.
class ShellDialogs {
 public:
  virtual ~ShellDialogs() = default;
  virtual void askRegisterQuestion() = 0;
  virtual void openRegistrationDialog() = 0;
  virtual void openInfoDialog() = 0;
  // Command 40031; returns with the game's clock set to now.
  virtual void openSendGame() = 0;
};

// Opens what app asks for and clears the requests. The registration opens only for a pending
// score above 0; a "yes" to the question opens it in the same pass.
void openRequestedDialogs(GameLoop& game, AppState& app, const GuardedCounter& pendingScore,
                          ShellDialogs& dialogs);
