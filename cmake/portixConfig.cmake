# The CMake package of the PORTIX door kit: find_package(portix) gives the
# target portix::portix, which carries the headers' directory and C++20. The
# kit needs no library beyond the C++ standard library.
include("${CMAKE_CURRENT_LIST_DIR}/portixTargets.cmake")
