#pragma once
// Reading the BBS's configuration (CONFIG.RA, MODEM.RA) into Session(), and
// applying a LIMITS.RA entry when the caller's security level changes.

#include <cstdint>

namespace portix {

// The environment variable that names the BBS's system directory: RA, or
// ELEBBS when RA is not set (or empty) and ELEBBS is, as a BBS that runs its
// doors without a shell sets it.
const char* SystemDirVariable();

// systemDir from that variable, then ReadRaConfig.
void FindRaSystemDir();

// Reads CONFIG.RA (start directory first, then systemDir) and MODEM.RA; sets
// systemDir from the configuration, the EXITINFO.BBS path of a single-line
// system, and clears bbsFound when the configuration is too old.
void ReadRaConfig();

// Sets timeLimit, downloadLimit and security of the caller's record for the new
// level from the LIMITS.RA entry with the highest level not above it.
void ApplyLimits(std::uint16_t level);

}  // namespace portix
