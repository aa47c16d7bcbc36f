// A WinInet with only its first two functions, as a damaged or foreign copy may be. The HTTP
// back end must report the first missing one on every attempt, without ever calling through an
// entry it did not find. Both answer with handles, so a back end that went on would get past them.
#include <windows.h>

extern "C" __declspec(dllexport) void* WINAPI
    InternetOpenA(const char*, DWORD, const char*, const char*, DWORD) {
  return reinterpret_cast<void*>(1);
}

extern "C" __declspec(dllexport) void* WINAPI
    InternetConnectA(void*, const char*, WORD, const char*, const char*, DWORD, DWORD, DWORD_PTR) {
  return reinterpret_cast<void*>(2);
}
