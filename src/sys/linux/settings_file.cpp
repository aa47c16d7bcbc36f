// The settings file on disk, see settings_file.h.
#include "sys/linux/settings_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "sys/posix/read_whole_file.h"

namespace sys {
namespace {

// Reads and changes the settings file with no copy kept in memory: read loads and parses the file
// at each call, while openSection and write hand update a function that edits the freshly loaded
// document. update runs in a fixed order: makeFolder, the folder's lock, load, the edit,
// formatSettings, then replaceFile, which puts a finished temporary file in place by rename. The
// failures that go through warn share one flag, so a SettingsFile prints just the first of them.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool absolute(const char* path) {
  return path && path[0] == '/';
}

// The folder's lock, held while a change reads and writes the file.
class FolderLock {
 public:
  // The folder is locked and not the file, because a change puts a new file under the name and a
  // lock on the old one would no longer keep others out. With O_CLOEXEC a program started
  // meanwhile does not inherit the descriptor and hold the lock on.
  explicit FolderLock(const std::string& folder)
      : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

std::string configFolder() {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules ask.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (absolute(config)) return std::string(config) + "/plimo";
  const char* home = std::getenv("HOME");
  std::string folder;
  if (absolute(home)) {
    folder = home;
  } else {
    struct passwd entry;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // The call returns 0 with found null when the user has no entry. pw_dir points into buffer, so
    // it is copied to folder before buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        absolute(found->pw_dir))
      folder = found->pw_dir;
  }
  if (folder.empty()) return "";
  return folder + "/.config/plimo";
}

std::string defaultSettingsPath() {
  const std::string folder = configFolder();
  return folder.empty() ? folder : folder + "/settings.ini";
}

void SettingsFile::warn(const std::string& message) {
  if (warned_) return;
  warned_ = true;
  std::fprintf(stderr, "plimo: %s\n", message.c_str());
}

SettingsFile::Found SettingsFile::load(SettingsDocument& document) {
  document = SettingsDocument();
  struct stat info;
  const bool exists = ::stat(path_.c_str(), &info) == 0;
  if (!exists && errno == ENOENT) return Found::Nothing;
  // An empty file counts as a fresh start, so it is written over without a warning or a .damaged
  // copy.
  if (exists && S_ISREG(info.st_mode) && info.st_size == 0) return Found::Nothing;
  std::vector<uint8_t> bytes;
  if (readWholeFile(path_, kMaxBytes, bytes) &&
      parseSettings(std::string(bytes.begin(), bytes.end()), document))
    return Found::Document;
  warn(path_ + " is damaged or unreadable: the game plays with default settings, and the next " +
       "change replaces it (the old file kept as " + path_ + ".damaged)");
  return Found::Damaged;
}

bool SettingsFile::makeFolder() {
  if (path_.empty()) {
    warn("no home folder to keep settings in: the game plays with default settings");
    return false;
  }
  const std::string folder = folderOf(path_);
  // Each missing folder on the way is made, private to the user as the settings are.
  for (size_t at = 1; at <= folder.size(); ++at) {
    // For /home/u/.config the parts tried are /home, /home/u and /home/u/.config; those that exist
    // give EEXIST and are passed over.
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      warn("cannot make the settings folder " + part + " (" + std::strerror(errno) +
           "): the game plays with default settings");
      return false;
    }
  }
  // mkdir reports EEXIST for a plain file too, so the full path is checked to be a folder.
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    warn("the settings folder " + folder +
         " is not a folder: the game plays with default settings");
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    warn("the settings folder " + folder + " cannot be written (" + std::strerror(errno) +
         "): the game plays with default settings");
    return false;
  }
  return true;
}

bool SettingsFile::replaceFile(const std::string& text, bool setAsideOld) {
  const std::string folder = folderOf(path_);
  // The temporary file lies in the same folder because rename cannot cross file systems; mkostemp
  // replaces the X's in place to make a name not yet in use.
  std::string temporary = folder + "/.settings.ini.XXXXXX";
  const int fd = ::mkostemp(&temporary[0], O_CLOEXEC);
  if (fd < 0) {
    warn("cannot write the settings in " + folder + " (" + std::strerror(errno) +
         "): they are not kept");
    return false;
  }
  // Flushed before the rename, so that after a crash the name does not lead to a file whose bytes
  // never reached the disk.
  const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
  // Kept here because close and unlink may change errno before the message is made.
  const int writeError = errno;
  ::close(fd);
  if (!written) {
    ::unlink(temporary.c_str());
    warn("cannot write the settings in " + folder + " (" + std::strerror(writeError) +
         "): they are not kept");
    return false;
  }
  // Done only after the new text is flushed, so a failed write leaves the damaged file under its
  // own name. An earlier .damaged file is replaced.
  if (setAsideOld) ::rename(path_.c_str(), (path_ + ".damaged").c_str());
  if (::rename(temporary.c_str(), path_.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    warn("cannot replace " + path_ + " (" + std::strerror(renameError) +
         "): the settings are not kept");
    return false;
  }
  return true;
}

template <typename Change>
bool SettingsFile::update(Change change) {
  if (!makeFolder()) return false;
  // Taken before load and held until the return: two copies of the game that loaded the same text
  // could otherwise each write it back without the other's change.
  FolderLock lock(folderOf(path_));
  if (lock.fd() < 0) {
    warn("cannot lock the settings folder " + folderOf(path_) + " (" + std::strerror(errno) +
         "): the settings are not kept");
    return false;
  }
  SettingsDocument document;
  const Found found = load(document);
  // change stands first in the condition because the call also makes the edit. When the file was
  // missing, empty or damaged, it is written even if change reports nothing new.
  if (!change(document) && found == Found::Document) return true;
  const std::string text = formatSettings(document);
  if (text.size() > kMaxBytes) return false;
  if (!replaceFile(text, found == Found::Damaged)) return false;
  // The rename is only lasting once the folder that holds it is.
  ::fsync(lock.fd());
  return true;
}

bool SettingsFile::openSection(const std::string& section, const std::string& className) {
  return update([&](SettingsDocument& document) {
    if (document.find(section)) return false;
    document.section(section, className);
    return true;
  });
}

bool SettingsFile::read(const std::string& section, const std::string& name, SettingsValue& value) {
  SettingsDocument document;
  if (load(document) != Found::Document) return false;
  const SettingsSection* s = document.find(section);
  const SettingsValue* found = s ? s->find(name) : nullptr;
  if (!found) return false;
  value = *found;
  return true;
}

bool SettingsFile::write(const std::string& section, const std::string& className,
                         const std::string& name, const SettingsValue& value) {
  // Each byte takes at least one character in the file, so such a value cannot fit; update checks
  // the whole text again once it is formatted.
  if (value.bytes.size() > kMaxBytes) return false;
  return update([&](SettingsDocument& document) {
    // The file may have been damaged or removed since the key was opened: the section is made
    // again, as the registry keeps an open key.
    document.section(section, className).set(name, value);
    return true;
  });
}

SettingsFile& settingsFile() {
  static SettingsFile file(defaultSettingsPath());
  return file;
}

}  // namespace sys
