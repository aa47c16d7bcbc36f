// Functions looked up by name: a WINAPI pointer type from sys::procAddress calls the real
// function with its arguments intact, and a missing export comes back null.
#include <gtest/gtest.h>
#include <windows.h>

#include "sys/win32/proc_address.h"

namespace {

using LstrlenA = int(WINAPI*)(LPCSTR);
using MulDivFunction = int(WINAPI*)(int, int, int);

TEST(ProcAddress, CallsTheExportWithItsArgumentsAndNullWhenThereIsNone) {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  ASSERT_NE(kernel, nullptr);
  auto length = sys::procAddress<LstrlenA>(kernel, "lstrlenA");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("plimo"), 5);
  auto mulDiv = sys::procAddress<MulDivFunction>(kernel, "MulDiv");
  ASSERT_NE(mulDiv, nullptr);
  EXPECT_EQ(mulDiv(7, 6, 3), 14);
  EXPECT_EQ(sys::procAddress<LstrlenA>(kernel, "NoSuchExport"), nullptr);
}

}  // namespace
