// Reading the score server's answer: the result code on the first line, the version number on
// the second. Whatever the server (or a proxy in between) sends, the reading stays inside the
// bytes given and nothing but a real answer counts as one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "online/registration_request.h"

// At most this many bytes of a reply are read.
constexpr size_t kMaxReply = 16383;

// Sets resultCode, versionNumber and message of the request from the reply bytes (only the first
// kMaxReply count) and the HTTP status. A status other than 200, an empty reply or one that does
// not start with a number give kResultNoAnswer and version 0. Numbers that do not fit 32 bits are
// refused, not cut: as the result code that is kResultNoAnswer, as the version number 0.
void parseRegistrationReply(const char* bytes, size_t count, int32_t httpStatus,
                            RegistrationRequest& request);
