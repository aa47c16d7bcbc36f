// The Linux system in the forms the Windows program reports: the kernel's release as a packed
// version word and the machine as a processor type number.
#pragma once

#include <cstdint>

namespace sys {

// "6.1.0-18-amd64" gives major 6, minor 1 and build 0, packed as GetVersion packs them: major in
// the lowest byte, minor in the next, the build in the high 16 bits with the top bit clear (the
// form whose build is read). Missing or oversized parts count as 0; a build is at most 32767.
uint32_t packedVersionWord(const char* release);

// The processor type number for the machine name: i386 386, i486 486, i586 and i686 586
// (PROCESSOR_INTEL_PENTIUM), x86_64 8664 (PROCESSOR_AMD_X86_64), mips 4000, alpha 21064, any
// other 0.
uint32_t processorTypeOf(const char* machine);

// Makes 16 random bytes a GUID as CoCreateGuid makes them: version 4, the standard variant.
void markRandomGuid(uint8_t bytes[16]);

}  // namespace sys
