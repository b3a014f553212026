#pragma once
// Whether this is a developer (debug) build. Testers' keys and tools exist only there: on a computer every
// player has a keyboard, so a shipped build must not answer to them.

namespace DevAids {

#ifdef SHAVINGS_DEBUG_BUILD
inline constexpr bool c_DeveloperBuild = true;
#else
inline constexpr bool c_DeveloperBuild = false;
#endif

}  // namespace DevAids
