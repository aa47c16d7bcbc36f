// The replay switch of the program.
#include "app/replay_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/replay_player.h"
#include "app/replay_report.h"

namespace {

// Arguments split at blanks; a double-quoted stretch keeps its blanks (paths with spaces).
std::vector<std::string> splitArguments(const char* commandLine) {
  std::vector<std::string> out;
  std::string current;
  // any records that an argument has begun, even an empty one: a pair of quotes with nothing
  // between them still counts, while a run of blanks adds none.
  bool inQuotes = false, any = false;
  for (const char* c = commandLine ? commandLine : ""; *c; ++c) {
    if (*c == '"') {
      // The quotes themselves are dropped, so "my game.rep" in quotes becomes one argument of
      // eleven characters.
      inQuotes = !inQuotes;
      any = true;
    } else if (!inQuotes && (*c == ' ' || *c == '\t')) {
      if (any) out.push_back(current);
      current.clear();
      any = false;
    } else {
      current += *c;
      any = true;
    }
  }
  // The last argument has no blank after it to end it; an unclosed quote ends here too.
  if (any) out.push_back(current);
  return out;
}

}  // namespace

std::optional<int> runReplayCommand(const char* commandLine) {
  return runReplayCommand(splitArguments(commandLine));
}

std::optional<int> runReplayCommand(const std::vector<std::string>& args) {
  if (args.empty() || args[0] != "--replay") return std::nullopt;
  if (args.size() != 4 || args[2] != "--summary") return 2;
  // Opened before the replay is played, so an unusable OUT costs no playing time.
  std::FILE* out = std::fopen(args[3].c_str(), "wb");
  if (!out) return 2;
  const ReplayOutcome outcome = playReplayFile(args[1]);
  const std::string line = replaySummaryJson(outcome) + "\n";
  const bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size();
  // Buffered output may fail only when it is flushed, so the result of closing counts as well.
  // fclose stands first in the test so that the file is closed even after a short write.
  if (std::fclose(out) != 0 || !written) return 2;
  return outcome.verdict == ReplayVerdict::Played ? 0 : 1;
}
