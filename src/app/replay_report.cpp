// The replay reports.
#include "app/replay_report.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

std::string hex(const uint8_t* bytes, int count) {
  std::string out;
  // Two digits and the terminating zero; the padding keeps a byte of 10 as "0a", so the text is
  // always twice as long as the bytes.
  char two[3];
  for (int i = 0; i < count; ++i) {
    std::snprintf(two, sizeof two, "%02x", unsigned(bytes[i]));
    out += two;
  }
  return out;
}

std::string digestText(uint32_t digest) {
  char text[9];
  // Padded to eight digits, so 0x1f gives "0000001f".
  std::snprintf(text, sizeof text, "%08" PRIx32, digest);
  return text;
}

}  // namespace

const char* refusalReason(ReplayVerdict verdict) {
  switch (verdict) {
    case ReplayVerdict::Played:
      return nullptr;
    case ReplayVerdict::UnknownBuild:
      return "unknown build";
    case ReplayVerdict::OverTheLimits:
      return "over the limits";
    case ReplayVerdict::Unreadable:
      break;
  }
  // Reached for Unreadable, and for a value outside the enumeration, so that only Played can yield
  // null.
  return "unreadable replay";
}

std::string replaySummaryJson(const ReplayOutcome& o) {
  // A refused outcome holds just its defaults in the play fields, so none of them is reported. The
  // reason needs no escaping, being one of the fixed texts above.
  if (const char* reason = refusalReason(o.verdict))
    return std::string("{\"error\":\"") + reason + "\"}";
  char text[512];
  // "levels" and "levelsCleared" carry the same number. The temporary strings behind the c_str()
  // calls live until the whole call ends, so their pointers hold while the text is built.
  std::snprintf(text, sizeof text,
                "{\"score\":%d,\"frames\":%u,\"levels\":%d,\"finished\":%s,\"digest\":\"%s\","
                "\"scene\":\"%s\",\"level\":%d,\"lives\":%d,\"levelsCleared\":%d,"
                "\"livesLost\":%d,\"build\":\"%s\"}",
                int(o.score), unsigned(o.frames), int(o.levelsCleared),
                o.finished ? "true" : "false", digestText(o.digest).c_str(), o.scene, int(o.level),
                int(o.lives), int(o.levelsCleared), int(o.livesLost),
                hex(o.build.bytes, kBuildIdentitySize).c_str());
  return text;
}

const char* verifyReason(const ReplayOutcome& o, int64_t claimed) {
  // The refusal has to be tested first: a refused outcome also has finished false and would
  // otherwise be reported as an unfinished game.
  if (const char* reason = refusalReason(o.verdict)) return reason;
  if (!o.finished) return "unfinished game";
  // The score is widened to 64 bits for the comparison, so a claim of 4294967297 does not wrap
  // round to match a score of 1.
  if (o.score != claimed) return "different score";
  return "verified";
}

std::string verifyJson(const ReplayOutcome& o, int64_t claimed) {
  const char* reason = verifyReason(o, claimed);
  // Tells a real zero from no result: a played game without points reports 0, a refused one null.
  const bool played = o.verdict == ReplayVerdict::Played;
  char text[320];
  // The digest brings its own quotes, because the format leaves them out for null to stand bare.
  std::snprintf(text, sizeof text,
                "{\"verified\":%s,\"reason\":\"%s\",\"score\":%s,\"claimed\":%" PRId64
                ",\"frames\":%s,\"digest\":%s,\"runner_build\":\"%s\"}",
                std::strcmp(reason, "verified") == 0 ? "true" : "false", reason,
                played ? std::to_string(o.score).c_str() : "null", claimed,
                played ? std::to_string(o.frames).c_str() : "null",
                played ? ("\"" + digestText(o.digest) + "\"").c_str() : "null",
                hex(buildIdentity().bytes, kBuildIdentitySize).c_str());
  return text;
}
