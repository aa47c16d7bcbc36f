// The HTTP seam over WinInet loaded by name: with a WinInet that lacks a function, every connect
// fails with -1 and the name of the first one missing, the first time and every time after.
// The case runs in a child process: a copy of this program under another name, beside the
// incomplete WinInet, which Wine is told to load for that name only, so no other test sees it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "sys/http_client.h"

namespace {

const char kMissing[] = "Kunde inte hitta funktionen InternetReadFile i WinInet.dll";

TEST(WinInetHttpClient, AMissingFunctionFailsEveryConnectTheSameWay) {
  char self[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
  ASSERT_GT(n, 0u);
  ASSERT_LT(n, sizeof self);
  std::string folder(self);
  folder.resize(folder.rfind('\\') + 1);
  const std::string child = folder + "fake-wininet\\wininet_probe.exe";
  std::string command = "\"" + child +
                        "\" --gtest_also_run_disabled_tests "
                        "--gtest_filter=WinInetHttpClient.DISABLED_WithTheIncompleteLibrary";
  HKEY overrides = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER,
                            "Software\\Wine\\AppDefaults\\wininet_probe.exe\\DllOverrides", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &overrides, nullptr),
            ERROR_SUCCESS);
  static const char kNative[] = "native";
  RegSetValueExA(overrides, "wininet", 0, REG_SZ, reinterpret_cast<const BYTE*>(kNative),
                 sizeof kNative);
  RegCloseKey(overrides);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  const BOOL started = CreateProcessA(child.c_str(), &command[0], nullptr, nullptr, FALSE, 0,
                                      nullptr, nullptr, &startup, &process);
  ASSERT_TRUE(started) << child << ": error " << GetLastError();
  WaitForSingleObject(process.hProcess, 60000);
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  EXPECT_EQ(code, 0u) << "the child's case failed (its output is above)";
}

// Run only as the child above.
TEST(WinInetHttpClient, DISABLED_WithTheIncompleteLibrary) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    auto http = sys::make<sys::HttpClient>();
    sys::HttpFailure failure;
    EXPECT_FALSE(http->connect("127.0.0.1", 1, failure));
    EXPECT_EQ(failure.code, sys::HttpFailure::kNoLibrary);
    EXPECT_STREQ(failure.text, kMissing);
    char out[64];
    EXPECT_FALSE(http->canonicalizeAddress("http://127.0.0.1/a b", out, sizeof out));
  }
  // The library really was the incomplete one.
  EXPECT_NE(GetProcAddress(GetModuleHandleA("wininet.dll"), "InternetConnectA"), nullptr);
  EXPECT_EQ(GetProcAddress(GetModuleHandleA("wininet.dll"), "InternetReadFile"), nullptr);
}

}  // namespace
