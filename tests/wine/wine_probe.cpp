// The smallest Windows console program: if it runs, this machine starts programs of its word
// size under Wine. It names its word size so a log shows which loader ran it.
#include <cstdio>

int main() {
  std::printf("ok %u-bit\n", unsigned(sizeof(void*) * 8));
  return 0;
}
