// The end-to-end tests' hands inside the Wine desktop: finds windows, sends keys with SendInput,
// posts commands and system commands, fills and clicks dialog controls, reads control texts and
// registry values. It reads one command per line on stdin and answers one line on stdout:
// "ok ..." or "err ...". Window handles travel as hexadecimal numbers.
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> split(const std::string& line, size_t maxParts) {
  // The last part takes the rest of the line, so texts may contain blanks.
  std::vector<std::string> parts;
  size_t at = 0;
  while (at < line.size() && parts.size() + 1 < maxParts) {
    size_t space = line.find(' ', at);
    if (space == std::string::npos) break;
    parts.push_back(line.substr(at, space - at));
    at = space + 1;
  }
  if (at <= line.size()) parts.push_back(line.substr(at));
  return parts;
}

HWND parseWindow(const std::string& text) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(text.c_str(), nullptr, 16)));
}

std::string windowText(HWND window) {
  char text[4096];
  LRESULT n = SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  if (n < 0) n = 0;
  text[n < LRESULT(sizeof text) ? n : LRESULT(sizeof text) - 1] = 0;
  return text;
}

// Control texts may hold line breaks; they travel escaped so an answer stays on one line.
std::string escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::string unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      char next = text[++i];
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      out += text[i];
    }
  }
  return out;
}

HWND waitForWindow(const char* className, const char* title, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    HWND found = FindWindowA(className, title);
    if (found && IsWindowVisible(found)) return found;
    if (GetTickCount() - start > timeoutMs) return nullptr;
    Sleep(50);
  }
}

void sendKey(WORD virtualKey, DWORD holdMs) {
  INPUT input;
  std::memset(&input, 0, sizeof input);
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, 0));
  SendInput(1, &input, sizeof input);
  Sleep(holdMs);
  input.ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(1, &input, sizeof input);
}

struct TitleSearch {
  const char* prefix;
  HWND found;
};

BOOL CALLBACK matchDialogTitle(HWND window, LPARAM lParam) {
  TitleSearch* search = reinterpret_cast<TitleSearch*>(lParam);
  char className[16], title[256];
  if (!IsWindowVisible(window) || !GetClassNameA(window, className, sizeof className) ||
      std::strcmp(className, "#32770") != 0)
    return TRUE;
  GetWindowTextA(window, title, sizeof title);
  if (std::strncmp(title, search->prefix, std::strlen(search->prefix)) != 0) return TRUE;
  search->found = window;
  return FALSE;
}

std::string handleText(HWND window) {
  char text[32];
  std::snprintf(text, sizeof text, "%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
  return text;
}

BOOL CALLBACK collectChild(HWND child, LPARAM list) {
  // Only the direct children: the window's own controls, not theirs.
  auto* found = reinterpret_cast<std::vector<HWND>*>(list);
  if (GetParent(child) == found->front()) found->push_back(child);
  return TRUE;
}

// One process's entry in the system's process list (NtQuerySystemInformation), which Wine fills
// from its server: the counts a task manager shows.
struct ProcessCounts {
  unsigned long long workingSetKb = 0, privateKb = 0, virtualKb = 0;
  unsigned long handles = 0, threads = 0;
};

// The list's entry up to the fields read here, as the system lays it out.
struct ProcessEntry {
  ULONG NextEntryOffset;
  ULONG NumberOfThreads;
  BYTE Reserved1[48];
  UNICODE_STRING ImageName;
  LONG BasePriority;
  HANDLE UniqueProcessId;
  HANDLE InheritedFromUniqueProcessId;
  ULONG HandleCount;
  ULONG SessionId;
  ULONG_PTR UniqueProcessKey;
  SIZE_T PeakVirtualSize;
  SIZE_T VirtualSize;
  ULONG PageFaultCount;
  SIZE_T PeakWorkingSetSize;
  SIZE_T WorkingSetSize;
  SIZE_T QuotaPeakPagedPoolUsage;
  SIZE_T QuotaPagedPoolUsage;
  SIZE_T QuotaPeakNonPagedPoolUsage;
  SIZE_T QuotaNonPagedPoolUsage;
  SIZE_T PagefileUsage;
  SIZE_T PeakPagefileUsage;
  SIZE_T PrivatePageCount;
};

typedef LONG(WINAPI* QuerySystemInformation)(int, void*, ULONG, ULONG*);

bool processCounts(DWORD pid, ProcessCounts& out) {
  auto query = reinterpret_cast<QuerySystemInformation>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return false;
  std::vector<unsigned char> buffer(1 << 20);
  ULONG needed = 0;
  // 5: SystemProcessInformation.
  if (query(5, buffer.data(), ULONG(buffer.size()), &needed) != 0) return false;
  for (size_t offset = 0;;) {
    const auto* entry = reinterpret_cast<const ProcessEntry*>(buffer.data() + offset);
    if (DWORD(reinterpret_cast<uintptr_t>(entry->UniqueProcessId)) == pid) {
      out.workingSetKb = entry->WorkingSetSize / 1024;
      out.privateKb = entry->PagefileUsage / 1024;
      out.virtualKb = entry->VirtualSize / 1024;
      out.handles = entry->HandleCount;
      out.threads = entry->NumberOfThreads;
      return true;
    }
    if (!entry->NextEntryOffset) return false;
    offset += entry->NextEntryOffset;
  }
}

// The handles a process really holds, by object type. Wine's process list gives the size of the
// handle table, which doubles as it fills and never shrinks, so it shows the highest number of
// handles ever open at once rather than how many are open now. Every slot of the table is tried
// instead: a handle that can be duplicated into this process is open, and its duplicate tells
// the type. Handles are multiples of four from 4.
typedef LONG(WINAPI* QueryObject)(HANDLE, int, void*, ULONG, ULONG*);
using HandleTally = std::map<std::string, unsigned long>;

bool openHandles(DWORD pid, unsigned long slots, HandleTally& tally) {
  auto query = reinterpret_cast<QueryObject>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
  HANDLE process = OpenProcess(PROCESS_DUP_HANDLE, FALSE, pid);
  if (!query || !process) return false;
  tally.clear();
  for (unsigned long slot = 1; slot <= slots; ++slot) {
    HANDLE copy = nullptr;
    HANDLE handle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(slot * 4));
    if (!DuplicateHandle(process, handle, GetCurrentProcess(), &copy, 0, FALSE,
                         DUPLICATE_SAME_ACCESS)) {
      continue;
    }
    std::string type = "?";
    alignas(8) unsigned char info[512];
    // 2: ObjectTypeInformation, a counted wide name first.
    if (query(copy, 2, info, sizeof info, nullptr) == 0) {
      const auto* name = reinterpret_cast<const UNICODE_STRING*>(info);
      type.clear();
      for (USHORT i = 0; i < name->Length / 2 && i < 64; ++i) {
        type += static_cast<char>(name->Buffer[i] < 128 ? name->Buffer[i] : '?');
      }
    }
    CloseHandle(copy);
    ++tally[type];
  }
  CloseHandle(process);
  return true;
}

// Registry keys this process holds: opened in its own handle table.
unsigned long ownKeys() {
  HandleTally tally;
  return openHandles(GetCurrentProcessId(), 4096, tally) ? tally["Key"] : 0;
}

HKEY rootKey(const std::string& name) {
  if (name == "HKLM") return HKEY_LOCAL_MACHINE;
  if (name == "HKCU") return HKEY_CURRENT_USER;
  return nullptr;
}

std::string handleCommand(const std::string& line) {
  std::vector<std::string> p = split(line, 8);
  const std::string& verb = p[0];
  char reply[512];

  if (verb == "wait-window" && p.size() >= 3) {
    // wait-window <timeout-ms> <title>
    HWND found =
        waitForWindow(nullptr, split(line, 3)[2].c_str(), std::strtoul(p[1].c_str(), nullptr, 10));
    if (!found) return "err no such window";
    std::snprintf(reply, sizeof reply, "ok %llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(found)));
    return reply;
  }
  if (verb == "wait-dialog" && p.size() >= 3) {
    // wait-dialog <timeout-ms> <title>: a dialog box (class #32770) with that title
    HWND found =
        waitForWindow("#32770", split(line, 3)[2].c_str(), std::strtoul(p[1].c_str(), nullptr, 10));
    if (!found) return "err no such dialog";
    std::snprintf(reply, sizeof reply, "ok %llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(found)));
    return reply;
  }
  if (verb == "find-dialog" && p.size() >= 2) {
    // find-dialog <title-prefix>: a visible dialog box whose title starts so, or "ok 0"
    std::string prefix = split(line, 2)[1];
    TitleSearch search = {prefix.c_str(), nullptr};
    EnumWindows(matchDialogTitle, reinterpret_cast<LPARAM>(&search));
    std::snprintf(reply, sizeof reply, "ok %llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(search.found)));
    return reply;
  }
  if (verb == "focus-id" && p.size() == 2) {
    // focus-id <hwnd>: the control id of the keyboard focus in that window's thread
    GUITHREADINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(parseWindow(p[1]), nullptr), &info) ||
        !info.hwndFocus)
      return "err no focus";
    std::snprintf(reply, sizeof reply, "ok %d", GetDlgCtrlID(info.hwndFocus));
    return reply;
  }
  if (verb == "is-window" && p.size() == 2) {
    return IsWindow(parseWindow(p[1])) ? "ok 1" : "ok 0";
  }
  if (verb == "client-size" && p.size() == 2) {
    RECT r;
    if (!GetClientRect(parseWindow(p[1]), &r)) return "err no window";
    std::snprintf(reply, sizeof reply, "ok %ld %ld", r.right - r.left, r.bottom - r.top);
    return reply;
  }
  if (verb == "client-origin" && p.size() == 2) {
    // Where the client area's top-left corner is on the screen.
    POINT origin = {0, 0};
    if (!ClientToScreen(parseWindow(p[1]), &origin)) return "err no window";
    std::snprintf(reply, sizeof reply, "ok %ld %ld", origin.x, origin.y);
    return reply;
  }
  if (verb == "window-rect" && p.size() == 2) {
    RECT r;
    if (!GetWindowRect(parseWindow(p[1]), &r)) return "err no window";
    std::snprintf(reply, sizeof reply, "ok %ld %ld %ld %ld", r.left, r.top, r.right, r.bottom);
    return reply;
  }
  if (verb == "children" && p.size() == 2) {
    // children <hwnd>: the direct child windows in Z order, which is the order of creation
    std::vector<HWND> found = {parseWindow(p[1])};
    EnumChildWindows(found.front(), collectChild, reinterpret_cast<LPARAM>(&found));
    std::string out = "ok";
    for (size_t i = 1; i < found.size(); ++i) out += " " + handleText(found[i]);
    return out;
  }
  if (verb == "child-rect" && p.size() == 2) {
    // child-rect <hwnd>: the window's rectangle in its parent's client coordinates
    HWND child = parseWindow(p[1]);
    RECT r;
    if (!GetWindowRect(child, &r)) return "err no window";
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    std::snprintf(reply, sizeof reply, "ok %ld %ld %ld %ld", r.left, r.top, r.right, r.bottom);
    return reply;
  }
  if (verb == "focus-of" && p.size() == 2) {
    // focus-of <hwnd>: the window with the keyboard focus in that window's thread
    GUITHREADINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(parseWindow(p[1]), nullptr), &info))
      return "err no thread";
    return "ok " + handleText(info.hwndFocus);
  }
  if (verb == "click-window" && p.size() == 2) {
    // click-window <hwnd>: BM_CLICK on a button given by its own handle, posted
    PostMessageA(parseWindow(p[1]), BM_CLICK, 0, 0);
    return "ok";
  }
  if (verb == "wait-class" && p.size() >= 3) {
    // wait-class <timeout-ms> <class>: a visible window of that class, whatever its title
    HWND found =
        waitForWindow(split(line, 3)[2].c_str(), nullptr, std::strtoul(p[1].c_str(), nullptr, 10));
    if (!found) return "err no such window";
    return "ok " + handleText(found);
  }
  if (verb == "screen-size") {
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    std::snprintf(reply, sizeof reply, "ok %d %d %lu", GetSystemMetrics(SM_CXSCREEN),
                  GetSystemMetrics(SM_CYSCREEN), mode.dmBitsPerPel);
    return reply;
  }
  if (verb == "post-command" && p.size() == 3) {
    PostMessageA(parseWindow(p[1]), WM_COMMAND, std::strtoul(p[2].c_str(), nullptr, 0), 0);
    return "ok";
  }
  if (verb == "post-syscommand" && p.size() == 3) {
    PostMessageA(parseWindow(p[1]), WM_SYSCOMMAND, std::strtoul(p[2].c_str(), nullptr, 0), 0);
    return "ok";
  }
  if (verb == "post-message" && p.size() == 5) {
    // post-message <hwnd> <message> <wParam> <lParam>
    PostMessageA(parseWindow(p[1]), std::strtoul(p[2].c_str(), nullptr, 0),
                 std::strtoull(p[3].c_str(), nullptr, 0), std::strtoll(p[4].c_str(), nullptr, 0));
    return "ok";
  }
  if (verb == "close" && p.size() == 2) {
    PostMessageA(parseWindow(p[1]), WM_CLOSE, 0, 0);
    return "ok";
  }
  if (verb == "process-info" && p.size() == 2) {
    // process-info <window>: the owning process as the system's process list gives it: working
    // set, private bytes and virtual size in KiB, kernel handles and threads.
    DWORD pid = 0;
    GetWindowThreadProcessId(parseWindow(p[1]), &pid);
    ProcessCounts counts;
    if (!pid || !processCounts(pid, counts)) return "err no process";
    char text[160];
    std::snprintf(text, sizeof text, "ok %llu %llu %llu %lu %lu", counts.workingSetKb,
                  counts.privateKb, counts.virtualKb, counts.handles, counts.threads);
    return text;
  }
  if (verb == "handles" && p.size() == 2) {
    // handles <window>: how many handles the owning process holds now, and of which types
    // ("ok 97 Key=20,Event=31,..."), looked for in every slot of its handle table.
    DWORD pid = 0;
    GetWindowThreadProcessId(parseWindow(p[1]), &pid);
    ProcessCounts counts;
    HandleTally tally;
    if (!pid || !processCounts(pid, counts) ||
        !openHandles(pid, counts.handles ? counts.handles : 4096, tally)) {
      return "err no process";
    }
    unsigned long open = 0;
    std::string types;
    for (const auto& [type, count] : tally) {
      open += count;
      types += (types.empty() ? "" : ",") + type + "=" + std::to_string(count);
    }
    return "ok " + std::to_string(open) + " " + types;
  }
  if (verb == "display-probe" && p.size() == 2) {
    // display-probe <cycles>: switches this process into the game's full-screen mode and back
    // <cycles> times after one warm-up cycle and answers "ok <keys before> <keys after>
    // <mode changes>", the registry keys the system's own display-mode change leaves open in the
    // caller, measured without the game. Run it before the game starts.
    auto cycle = [] {
      DEVMODEA mode;
      std::memset(&mode, 0, sizeof mode);
      mode.dmSize = sizeof mode;
      mode.dmPelsWidth = 640;
      mode.dmPelsHeight = 480;
      mode.dmBitsPerPel = 8;
      mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;
      ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
      ChangeDisplaySettingsA(nullptr, 0);
    };
    cycle();
    const unsigned long before = ownKeys();
    const unsigned long cycles = std::strtoul(p[1].c_str(), nullptr, 10);
    for (unsigned long i = 0; i < cycles; ++i) cycle();
    return "ok " + std::to_string(before) + " " + std::to_string(ownKeys()) + " " +
           std::to_string(2 * cycles);
  }
  if (verb == "foreground" && p.size() == 2) {
    return SetForegroundWindow(parseWindow(p[1])) ? "ok" : "err refused";
  }
  if (verb == "foreground-window") {
    std::snprintf(
        reply, sizeof reply, "ok %llx",
        static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(GetForegroundWindow())));
    return reply;
  }
  if (verb == "key" && p.size() == 3) {
    // key <virtual-key> <hold-ms>
    sendKey(static_cast<WORD>(std::strtoul(p[1].c_str(), nullptr, 0)),
            std::strtoul(p[2].c_str(), nullptr, 10));
    return "ok";
  }
  if (verb == "key-down" && p.size() == 2) {
    INPUT input;
    std::memset(&input, 0, sizeof input);
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(std::strtoul(p[1].c_str(), nullptr, 0));
    SendInput(1, &input, sizeof input);
    return "ok";
  }
  if (verb == "key-up" && p.size() == 2) {
    INPUT input;
    std::memset(&input, 0, sizeof input);
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(std::strtoul(p[1].c_str(), nullptr, 0));
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
    return "ok";
  }
  if (verb == "get-text" && p.size() >= 2) {
    // get-text <hwnd> [control-id]
    HWND target = parseWindow(p[1]);
    if (p.size() == 3) target = GetDlgItem(target, std::atoi(p[2].c_str()));
    if (!target) return "err no control";
    return "ok " + escape(windowText(target));
  }
  if (verb == "set-text" && p.size() >= 3) {
    // set-text <hwnd> <control-id> <text>
    std::vector<std::string> q = split(line, 4);
    std::string text = q.size() == 4 ? unescape(q[3]) : "";
    return SetDlgItemTextA(parseWindow(q[1]), std::atoi(q[2].c_str()), text.c_str())
               ? "ok"
               : "err refused";
  }
  if (verb == "click" && p.size() == 3) {
    // click <hwnd> <control-id>: BM_CLICK, posted so a modal loop it opens does not block us
    HWND button = GetDlgItem(parseWindow(p[1]), std::atoi(p[2].c_str()));
    if (!button) return "err no control";
    PostMessageA(button, BM_CLICK, 0, 0);
    return "ok";
  }
  if ((verb == "reg-dword" || verb == "reg-string" || verb == "reg-bytes") && p.size() >= 4) {
    // reg-dword <HKLM|HKCU> <sub-key> <value-name>
    std::vector<std::string> q = split(line, 4);
    HKEY root = rootKey(q[1]);
    HKEY key;
    if (!root || RegOpenKeyExA(root, q[2].c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return "err no key";
    BYTE data[4096];
    DWORD size = sizeof data - 1, type = 0;
    LONG result = RegQueryValueExA(key, q[3].c_str(), nullptr, &type, data, &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return "err no value";
    if (verb == "reg-dword") {
      if (size != 4) return "err not 4 bytes";
      DWORD value;
      std::memcpy(&value, data, 4);
      std::snprintf(reply, sizeof reply, "ok %lu %lu", value, type);
      return reply;
    }
    if (verb == "reg-string") {
      data[size] = 0;
      return "ok " + escape(reinterpret_cast<char*>(data));
    }
    std::string hex = "ok";
    for (DWORD i = 0; i < size; ++i) {
      std::snprintf(reply, sizeof reply, " %02x", data[i]);
      hex += reply;
    }
    return hex;
  }
  if ((verb == "reg-set-dword" || verb == "reg-set-string") && p.size() >= 5) {
    // reg-set-dword <HKLM|HKCU> <sub-key> <value-name> <number>
    // reg-set-string <HKLM|HKCU> <sub-key> <value-name> <text>: REG_SZ with its terminator
    std::vector<std::string> q = split(line, 5);
    HKEY root = rootKey(q[1]);
    HKEY key;
    if (!root || RegCreateKeyExA(root, q[2].c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                 nullptr) != ERROR_SUCCESS)
      return "err no key";
    const DWORD number = std::strtoul(q[4].c_str(), nullptr, 0);
    const std::string text = unescape(q[4]);
    const bool dword = verb == "reg-set-dword";
    LONG result = RegSetValueExA(key, q[3].c_str(), 0, dword ? REG_DWORD : REG_SZ,
                                 dword ? reinterpret_cast<const BYTE*>(&number)
                                       : reinterpret_cast<const BYTE*>(text.c_str()),
                                 dword ? DWORD(sizeof number) : DWORD(text.size() + 1));
    RegCloseKey(key);
    return result == ERROR_SUCCESS ? "ok" : "err refused";
  }
  if (verb == "sleep" && p.size() == 2) {
    Sleep(std::strtoul(p[1].c_str(), nullptr, 10));
    return "ok";
  }
  return "err unknown command";
}

}  // namespace

int main() {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::printf("ok ready\n");
  char buffer[8192];
  while (std::fgets(buffer, sizeof buffer, stdin)) {
    std::string line(buffer);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (line.empty()) continue;
    if (line == "quit") break;
    std::printf("%s\n", handleCommand(line).c_str());
  }
  return 0;
}
