// The program's one command-line switch, for tests and the server's tools: "--replay FILE
// --summary OUT" plays the replay FILE without a window and writes its summary line (the runner's
// --replay fields) to OUT. Without the switch the command line is ignored, as it always was.
#pragma once

#include <optional>
#include <string>
#include <vector>

// Runs the switch when the command line holds it: exit code 0 when the replay was played, 1 when
// it was refused ({"error": reason} is written), 2 when the command line or OUT is not usable
// (nothing is written). No value when the command line is not a replay switch.
std::optional<int> runReplayCommand(const char* commandLine);
// The same with the arguments already apart (the Linux program's).
std::optional<int> runReplayCommand(const std::vector<std::string>& args);
