// Looking for the sound font.
#include "sys/sdl/sound_font_path.h"

#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {

bool readableFile(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), R_OK) == 0;
}

}  // namespace

const std::vector<std::string>& usualSoundFontPlaces() {
  static const std::vector<std::string> places = {
      "/usr/share/sounds/sf2/default-GM.sf2",        "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",        "/usr/share/sounds/sf3/default-GM.sf3",
      "/usr/share/sounds/sf3/MuseScore_General.sf3", "/usr/share/soundfonts/default.sf2",
      "/usr/share/soundfonts/FluidR3_GM.sf2",
  };
  return places;
}

std::string findSoundFont(const char* setting, const std::vector<std::string>& places,
                          std::string& why) {
  why.clear();
  // A font asked for by name is the one wanted: another one in its place would hide the mistake.
  if (setting && *setting) {
    if (readableFile(setting)) return setting;
    why = std::string("PLIMO_SOUNDFONT names ") + setting + ", which is not a readable file";
    return {};
  }
  for (const std::string& place : places)
    if (readableFile(place)) return place;
  why = "none in the usual places (";
  for (size_t i = 0; i < places.size(); ++i) why += (i ? ", " : "") + places[i];
  why += ") and PLIMO_SOUNDFONT is not set";
  return {};
}

}  // namespace sys
