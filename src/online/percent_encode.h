// Percent-encoding of what the user typed, before it goes into a web address: every byte other
// than an ASCII letter, a digit, "-", ".", "_" or "~" becomes "%" and two upper-case hex digits,
// so a blank or an "&" cannot end a query value early.
#pragma once

#include <string>

std::string percentEncode(const std::string& text);
