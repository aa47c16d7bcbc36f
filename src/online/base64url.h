// Base64 with the URL- and form-safe alphabet (RFC 4648 section 5) and no padding, so a value
// needs no escaping in a form body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

std::string base64Url(const uint8_t* data, size_t size);
