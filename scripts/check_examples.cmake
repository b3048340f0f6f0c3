# cmake -DBUILD_DIR=<build> -P check_examples.cmake
#
# A door's author's first steps, against a fresh install of the door kit alone
# (the component of libportix-dev) in a scratch prefix: the example door's
# source as installed, outside the project's tree, built with pkg-config
# exactly as the README says and with its CMakeLists.txt through
# find_package(portix); both doors then start, take the kit's words off their
# command line and refuse a DOOR32.SYS that is not there, as the kit says.
cmake_minimum_required(VERSION 3.20)

set(scratch ${BUILD_DIR}/examples-check)
file(REMOVE_RECURSE ${scratch})
set(prefix ${scratch}/prefix)
set(examples ${prefix}/share/doc/portix/examples)

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${out}")
  endif()
endfunction()

run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component dev)

# pkg-config, from a copy of the example alone in a directory of its own.
file(COPY ${examples}/showfile.cpp DESTINATION ${scratch}/by-hand)
set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
execute_process(COMMAND sh -c "c++ -std=c++20 showfile.cpp $(pkg-config --cflags --libs portix)"
                WORKING_DIRECTORY ${scratch}/by-hand RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "c++ showfile.cpp $(pkg-config --cflags --libs portix) failed (${result}):\n${out}")
endif()

# Every installed header says first what it is for, and needs no header that
# was not installed.
file(GLOB_RECURSE headers RELATIVE ${prefix}/include/portix ${prefix}/include/portix/*.h)
set(all_headers "")
foreach(header IN LISTS headers)
  file(STRINGS ${prefix}/include/portix/${header} opening LIMIT_COUNT 2)
  list(GET opening 1 comment)
  if(NOT comment MATCHES "^// ")
    message(FATAL_ERROR "${header} does not open with a comment saying what it is for")
  endif()
  string(APPEND all_headers "#include \"${header}\"\n")
endforeach()
file(WRITE ${scratch}/by-hand/all_headers.cpp "${all_headers}")
execute_process(COMMAND sh -c "c++ -std=c++20 -fsyntax-only all_headers.cpp $(pkg-config --cflags portix)"
                WORKING_DIRECTORY ${scratch}/by-hand RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed headers do not compile on their own (${result}):\n${out}")
endif()

# CMake, the installed examples directory as the project.
run("cmake -S examples" ${CMAKE_COMMAND} -S ${examples} -B ${scratch}/cmake -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Debug)
run("cmake --build examples" ${CMAKE_COMMAND} --build ${scratch}/cmake)

unset(ENV{RA})
set(ENV{LD_LIBRARY_PATH} ${prefix}/lib)  # a kit built with BUILD_SHARED_LIBS
unset(ENV{PORTIX_DROP_FILE})
set(ENV{PORTIX_LOG} ${scratch}/door.log)
foreach(door IN ITEMS ${scratch}/by-hand/a.out ${scratch}/cmake/showfile)
  execute_process(COMMAND ${door} -D no-such-dir/DOOR32.SYS NEWS WORKING_DIRECTORY ${scratch}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE err TIMEOUT 20)
  if(NOT result EQUAL 0 OR NOT err MATCHES "Cannot open DOOR32.SYS no-such-dir/DOOR32.SYS\n")
    message(FATAL_ERROR "${door} -D no-such-dir/DOOR32.SYS NEWS ended with ${result}:\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${scratch})
message(STATUS "The examples build against the installed kit")
