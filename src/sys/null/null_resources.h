// Native stand-in for the program's embedded resources: one file per resource in a folder.
#pragma once

#include <string>

namespace sys {

// The folder holding rcdata_<id>.bin, wave_<id>.wav and bitmap_<id>.bmp (see looseFileName).
// Defaults to $PLIMO_RESOURCE_DIR, else the current folder. Resources already found stay cached.
void setResourceDir(const std::string& folder);

}  // namespace sys
