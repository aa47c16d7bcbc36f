// WinInet, loaded by name the first time an online action needs it, so the game starts and plays
// where it is missing. Every entry is looked up once; a missing one leaves the layer unavailable
// for the rest of the run, with the failure recorded in the caller's request.
#pragma once

#include <windows.h>

#include <wininet.h>

#include <cstdint>

#include "online/registration_request.h"

struct InternetLayer {
  using InternetOpenAFunction = HINTERNET(WINAPI*)(LPCSTR, DWORD, LPCSTR, LPCSTR, DWORD);
  using InternetConnectAFunction = HINTERNET(WINAPI*)(HINTERNET, LPCSTR, INTERNET_PORT, LPCSTR,
                                                      LPCSTR, DWORD, DWORD, DWORD_PTR);
  using InternetReadFileFunction = BOOL(WINAPI*)(HINTERNET, LPVOID, DWORD, LPDWORD);
  using InternetGetLastResponseInfoAFunction = BOOL(WINAPI*)(LPDWORD, LPSTR, LPDWORD);
  using HttpOpenRequestAFunction = HINTERNET(WINAPI*)(HINTERNET, LPCSTR, LPCSTR, LPCSTR, LPCSTR,
                                                      LPCSTR*, DWORD, DWORD_PTR);
  using HttpSendRequestAFunction = BOOL(WINAPI*)(HINTERNET, LPCSTR, DWORD, LPVOID, DWORD);
  using InternetCloseHandleFunction = BOOL(WINAPI*)(HINTERNET);
  using InternetCanonicalizeUrlAFunction = BOOL(WINAPI*)(LPCSTR, LPSTR, LPDWORD, DWORD);
  using HttpQueryInfoAFunction = BOOL(WINAPI*)(HINTERNET, DWORD, LPVOID, LPDWORD, LPDWORD);

  HMODULE library = nullptr;
  bool unavailable = false;
  // The code and text recorded when the layer became unavailable, repeated by every later open.
  int32_t failureCode = 0;
  const char* failureText = nullptr;

  InternetOpenAFunction internetOpen = nullptr;
  InternetConnectAFunction internetConnect = nullptr;
  InternetReadFileFunction internetReadFile = nullptr;
  InternetGetLastResponseInfoAFunction internetGetLastResponseInfo = nullptr;
  HttpOpenRequestAFunction httpOpenRequest = nullptr;
  HttpSendRequestAFunction httpSendRequest = nullptr;
  InternetCloseHandleFunction internetCloseHandle = nullptr;
  InternetCanonicalizeUrlAFunction internetCanonicalizeUrl = nullptr;
  HttpQueryInfoAFunction httpQueryInfo = nullptr;

  HINTERNET internet = nullptr;
  HINTERNET connection = nullptr;
};

// The process's one layer.
InternetLayer& internetLayer();

// Loads the library and its functions when not done yet, then opens an Internet handle and a
// connection to the score server. 1 on success; 0 with the failure in the request.
int openInternet(RegistrationRequest& request);
// Closes the connection, then the Internet handle.
void closeInternet();
// Records WinInet's last response (its error number and the first 127 bytes of its text) as the
// request's failure, and returns the code recorded.
int32_t recordLastResponse(RegistrationRequest& request);
