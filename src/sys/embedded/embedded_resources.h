// The resources a program without a resource section carries inside itself (the Linux and the
// browser programs): the same files the Windows program embeds, compiled in as a table by
// tools/embed_resources.py.
#pragma once

#include <cstdint>

#include "sys/resources.h"

namespace sys {

struct EmbeddedResource {
  ResourceType type;
  uint16_t id;
  const uint8_t* data;
  uint32_t size;
};

// The generated table; its last entry has no data.
extern const EmbeddedResource kEmbeddedResources[];

}  // namespace sys
