// Native resources: files named after type and id in one folder, read once and kept for the run,
// so that resource memory stays valid as it does in the program module.
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "sys/null/null_resources.h"
#include "sys/posix/read_whole_file.h"
#include "sys/resources.h"

namespace sys {
namespace {

class FolderResources : public Resources {
 public:
  FolderResources() {
    const char* env = std::getenv("PLIMO_RESOURCE_DIR");
    folder_ = env ? env : ".";
  }

  void setFolder(const std::string& folder) { folder_ = folder; }

  bool find(ResourceType type, const char* name, const uint8_t*& data, uint32_t& size) override {
    if (!isResourceId(name)) return false;  // named resources exist only in the program module
    auto key = std::make_pair(static_cast<int>(type),
                              std::string(folder_) + "|" + std::to_string(resourceIdOf(name)));
    auto it = cache_.find(key);
    if (it == cache_.end()) {
      char file[32];
      looseFileName(type, resourceIdOf(name), file, sizeof file);
      std::vector<uint8_t> bytes;
      if (!readWholeFile(folder_ + "/" + file, kLargestLooseFile, bytes)) return false;
      it = cache_.emplace(key, std::move(bytes)).first;
    }
    data = it->second.data();
    size = static_cast<uint32_t>(it->second.size());
    return true;
  }

  bool readLooseFile(ResourceType type, const char* name, std::vector<uint8_t>& out) override {
    if (isResourceId(name)) {
      // Every numbered file is already a "resource" here; a loose file of that number would be
      // the same file.
      (void)type;
      return false;
    }
    return readWholeFile(name, kLargestLooseFile, out);
  }

 private:
  std::string folder_;
  // Never shrinks: pointers handed out by find() stay valid for the whole run.
  std::map<std::pair<int, std::string>, std::vector<uint8_t>> cache_;
};

FolderResources& instance() {
  static FolderResources folderResources;
  return folderResources;
}

}  // namespace

void setResourceDir(const std::string& folder) {
  instance().setFolder(folder);
}

template <>
Resources& platform<Resources>() {
  return instance();
}

}  // namespace sys
