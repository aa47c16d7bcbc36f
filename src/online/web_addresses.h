// The addresses of the maker's web pages that the program opens in the browser. Hosts and port
// are build settings; every value the user typed goes in percent-encoded.
#pragma once

#include <cstdint>
#include <string>

std::string sendGameAddress(const std::string& computerIdText, int32_t gameId,
                            const std::string& sender, const std::string& recipient);
std::string memberPageAddress(const std::string& computerIdText, int32_t gameId,
                              const std::string& userName, const std::string& password);
std::string versionAddress(int32_t versionNumber);
std::string dllAddress();
// "/redirect.asp?gameid=25&button=" and the button name, which is ours, not typed.
std::string redirectAddress(const char* button);
// The forgotten-password page: the user name follows "getpass" directly.
std::string getpassAddress(const std::string& userName);
