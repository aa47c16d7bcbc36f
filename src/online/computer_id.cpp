// The computer identity, read from or made into the registry.
#include "online/computer_id.h"

#include <cstdio>
#include <cstring>

#include "sys/registry_key.h"
#include "sys/system_info.h"

namespace {
// Zero-initialised before any static constructor runs, so it is all zero until read or made.
ComputerId theComputerId;
}  // namespace

const ComputerId& computerId() {
  return theComputerId;
}

void ensureComputerId() {
  auto key = sys::make<sys::RegistryKey>();
  if (!key->open(kComputerIdKey, "classx")) return;
  ComputerId read;
  uint32_t size = sizeof read.bytes;
  // A value of another length is no identity of ours: a new one replaces it.
  if (key->query("ID", read.bytes, size) && size == sizeof read.bytes) {
    theComputerId = read;
  } else {
    ComputerId made;
    if (sys::use<sys::SystemInfo>().newGuid(made.bytes)) {
      theComputerId = made;
      key->setBinary("ID", theComputerId.bytes, sizeof theComputerId.bytes);
    }
  }
  key->close();
}

std::string guidText(const ComputerId& id) {
  const uint8_t* b = id.bytes;
  char text[37];
  std::snprintf(text, sizeof text,
                "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[3], b[2],
                b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                b[15]);
  return text;
}
