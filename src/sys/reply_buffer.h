// The reply of an HTTP back end that makes the whole exchange in the send (libcurl's, the page's
// fetch()): taken in then, never more of it than the caller will read, and handed out from memory
// by the reads that follow, as WinInet hands out its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace sys {

class ReplyBuffer {
 public:
  // Forgets the last reply and readies the buffer for one of at most limit bytes.
  void start(uint32_t limit) {
    clear();
    limit_ = limit;
  }
  // Keeps what fits under the limit; false when some of data had to be left out, which ends the
  // reply as far as the caller reads it.
  bool append(const char* data, size_t size) {
    const size_t room = limit_ - bytes_.size();
    const size_t kept = size < room ? size : room;
    bytes_.insert(bytes_.end(), data, data + kept);
    if (kept < size) full_ = true;
    return !full_;
  }
  // The whole room at once, for a writer that fills it in place; filled() says how much it wrote.
  char* room() {
    bytes_.resize(limit_);
    return bytes_.data();
  }
  void filled(size_t size) { bytes_.resize(size < limit_ ? size : limit_); }
  // Whether the reply went past the limit.
  bool full() const { return full_; }
  // The next bytes of the reply, at most size of them; 0 at its end.
  uint32_t read(char* buffer, uint32_t size) {
    const size_t left = bytes_.size() - readAt_;
    const size_t n = left < size ? left : size;
    if (n) std::memcpy(buffer, bytes_.data() + readAt_, n);
    readAt_ += n;
    return static_cast<uint32_t>(n);
  }
  void clear() {
    bytes_.clear();
    readAt_ = 0;
    full_ = false;
  }

 private:
  std::vector<char> bytes_;
  size_t readAt_ = 0;
  size_t limit_ = 0;
  bool full_ = false;
};

}  // namespace sys
