// Whole files within a size limit, see read_whole_file.h.
#include "sys/posix/read_whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace sys {

// Only a regular file is read, and only as many bytes as it had when opened: a link to an
// endless device would fill memory, and a named pipe would block start-up waiting for a writer
// (opening without blocking lets the type check refuse it first).
bool readWholeFile(const std::string& path, uint32_t limit, std::vector<uint8_t>& out) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
            info.st_size <= off_t(limit);
  std::vector<uint8_t> bytes;
  if (ok) {
    bytes.resize(size_t(info.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += size_t(n);
    }
    ok = got == bytes.size();
  }
  ::close(fd);
  if (!ok) return false;
  out = std::move(bytes);
  return true;
}

}  // namespace sys
