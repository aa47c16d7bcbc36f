// Must not compile in the 32-bit build: the pointer type lacks WINAPI, so calling through it would
// leave the callee's arguments on the stack. tests/win/tests.cmake expects the refusal.
#include "sys/win32/proc_address.h"

using GetTickCountWithoutConvention = DWORD (*)();

DWORD ticks() {
  return sys::procAddress<GetTickCountWithoutConvention>(GetModuleHandleA("kernel32.dll"),
                                                         "GetTickCount")();
}
