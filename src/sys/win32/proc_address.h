// Functions looked up by name in a DLL loaded at run time. The pointer type must carry its
// calling convention: in the 32-bit build a type without WINAPI compiles, links and then
// corrupts the stack on its first call, so procAddress refuses to compile it there.
#pragma once

#include <windows.h>

#include <type_traits>

namespace sys {

template <typename Function>
struct IsWinapiFunction : std::false_type {};
#ifdef _WIN64
// x86-64 has one calling convention; any function pointer is right.
template <typename Result, typename... Arguments>
struct IsWinapiFunction<Result (*)(Arguments...)> : std::true_type {};
#else
template <typename Result, typename... Arguments>
struct IsWinapiFunction<Result(WINAPI*)(Arguments...)> : std::true_type {};
#endif

// The named export of module as Function, or null when it has none.
template <typename Function>
Function procAddress(HMODULE module, const char* name) {
  static_assert(IsWinapiFunction<Function>::value,
                "declare the function pointer type with WINAPI");
  // void (*)() is the one function type -Wcast-function-type lets through both ways.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

}  // namespace sys
