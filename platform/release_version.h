#pragma once
// The release these programs belong to, and the version of the door kit they
// are built on, as --version prints them. The release follows the project's
// version in CMakeLists.txt; the kit's is the one its texts name to the sysop
// ("PORTIX v3.00").

#include <string_view>

namespace platform {

inline constexpr std::string_view kReleaseVersion = "1.0.0";
inline constexpr std::string_view kKitVersion = "3.00";

}  // namespace platform
