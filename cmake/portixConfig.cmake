# The CMake package of the PORTIX door kit: find_package(portix) gives the
# target portix::portix, which carries the headers' directory, C++20 and the
# libraries the kit needs (libtelnet, found through pkg-config).
include(CMakeFindDependencyMacro)
find_dependency(PkgConfig)
if(NOT TARGET PkgConfig::LIBTELNET)
  pkg_check_modules(LIBTELNET QUIET IMPORTED_TARGET libtelnet)
endif()
if(NOT TARGET PkgConfig::LIBTELNET)
  set(portix_FOUND FALSE)
  set(portix_NOT_FOUND_MESSAGE "portix needs libtelnet, which pkg-config does not find (libtelnet-dev)")
  return()
endif()
include("${CMAKE_CURRENT_LIST_DIR}/portixTargets.cmake")
