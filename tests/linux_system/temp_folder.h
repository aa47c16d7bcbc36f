// A folder of its own for each test, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include <ftw.h>

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/plimo-linux-test-XXXXXX";
    path = mkdtemp(pattern) ? pattern : "";
  }
  ~TempFolder() {
    if (path.empty()) return;
    // Folders made read-only by a test are opened up again first, so everything can go.
    nftw(
        path.c_str(),
        [](const char* p, const struct stat*, int type, struct FTW*) {
          if (type == FTW_D || type == FTW_DP) chmod(p, 0700);
          return 0;
        },
        16, FTW_PHYS);
    nftw(
        path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); },
        16, FTW_DEPTH | FTW_PHYS);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string operator/(const std::string& name) const { return path + "/" + name; }

  static std::string read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void write(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }

  std::string path;
};
