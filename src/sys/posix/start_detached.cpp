// Starting a detached helper, see start_detached.h.
#include "sys/posix/start_detached.h"

#include <fcntl.h>
#if defined(__linux__)
#include <linux/close_range.h>
#endif
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace sys {
namespace {

// Nothing of the game's (its sockets, its settings lock) is handed on to the helper; the report
// pipe stays open until exec succeeds.
void closeInheritedFiles(int keep) {
#if defined(__linux__)
  if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
#endif
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keep) close(fd);
}

// Between fork and exec only async-signal-safe calls: the game has other threads (sound), whose
// locks the child may have copied held.
[[noreturn]] void runInGrandchild(const char* const argv[], int reportFd) {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // The browser is the user's, not the game's: a Ctrl+C at the game's terminal must not end it.
  setsid();
  closeInheritedFiles(reportFd);
  execvp(argv[0], const_cast<char* const*>(argv));
  const int error = errno;
  ssize_t ignored = write(reportFd, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

}  // namespace

bool startDetached(const char* const argv[]) {
  if (!argv || !argv[0]) return false;
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (child == 0) {
    // The grandchild is handed to init at once, so nobody has to wait for the browser to end.
    ::close(report[0]);
    const pid_t grandchild = fork();
    if (grandchild < 0) {
      const int error = errno;
      ssize_t ignored = write(report[1], &error, sizeof error);
      (void)ignored;
      _exit(1);
    }
    if (grandchild == 0) runInGrandchild(argv, report[1]);
    _exit(0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // The pipe ends without a word when exec succeeded, with the error number when it failed.
  int error = 0;
  ssize_t n;
  while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  return n == 0;
}

}  // namespace sys
