// The identity of the build: one value for every program built from one tree, different
// whenever anything that decides play may differ (the sources, the floating-point rule, the
// generated assets). A replay carries it, and only a build with the same identity plays it.
// Defined in a source generated at build time (cmake/write_build_identity.cmake).
#pragma once

#include <cstdint>

constexpr int kBuildIdentitySize = 8;

struct BuildIdentity {
  uint8_t bytes[kBuildIdentitySize];
};

const BuildIdentity& buildIdentity();

// The project's version ("1.2.3"), which the identity covers: what `plimo --version` and the
// programs' version information show.
const char* buildVersion();
