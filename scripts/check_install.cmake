# cmake -DBUILD_DIR=<build> -P check_install.cmake
#
# Installs the build into a scratch prefix and builds the Debian packages, and
# fails unless they hold the programs where a sysop looks for them (zonepick)
# and the door kit where a door's build looks for it (libportix-dev).
cmake_minimum_required(VERSION 3.20)

set(scratch ${BUILD_DIR}/install-check)
file(REMOVE_RECURSE ${scratch})

set(programs bin/zonepick bin/zonepick-monitor bin/zonepick-config lib/zonepick/showfile lib/zonepick/credits
             lib/zonepick/make-sample-bbs)
set(pages share/man/man1/zonepick-config.1)
set(kit lib/libportix.a lib/pkgconfig/portix.pc lib/cmake/portix/portixConfig.cmake
        lib/cmake/portix/portixConfigVersion.cmake lib/cmake/portix/portixTargets.cmake
        include/portix/door/kit/door_startup.h include/portix/door/kit/door32_startup.h
        include/portix/door/session/door32_sys.h include/portix/door/output/display_file.h
        include/portix/platform/halt.h
        share/doc/portix/examples/showfile.cpp share/doc/portix/examples/CMakeLists.txt
        share/doc/portix/README.md)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${scratch}/prefix
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file IN LISTS programs pages kit)
  if(NOT EXISTS ${scratch}/prefix/${file} OR IS_DIRECTORY ${scratch}/prefix/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(NOT EXISTS ${scratch}/prefix/share/doc/zonepick/README.md)
  message(FATAL_ERROR "not installed: the README")
endif()
# The headers are the kit's own, without the tests' support.
file(GLOB_RECURSE testing RELATIVE ${scratch}/prefix ${scratch}/prefix/include/*_testing.h)
if(testing)
  message(FATAL_ERROR "installed: ${testing}")
endif()

execute_process(COMMAND cpack -G DEB -B ${scratch}/package --config ${BUILD_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${log}")
endif()
# The package's contents, its Depends field.
function(read_package name contentsVar dependsVar)
  file(GLOB packages ${scratch}/package/${name}_*.deb)
  if(NOT packages)
    message(FATAL_ERROR "no package ${name}: ${log}")
  endif()
  list(GET packages 0 package)
  execute_process(COMMAND dpkg-deb --contents ${package} OUTPUT_VARIABLE contents)
  execute_process(COMMAND dpkg-deb --field ${package} Depends OUTPUT_VARIABLE depends)
  set(${contentsVar} "${contents}" PARENT_SCOPE)
  set(${dependsVar} "${depends}" PARENT_SCOPE)
endfunction()
read_package(zonepick contents depends)
foreach(file IN LISTS programs pages)
  if(NOT contents MATCHES "\\./usr/${file}\n")
    message(FATAL_ERROR "not in the package zonepick: /usr/${file}\n${contents}")
  endif()
endforeach()
if(contents MATCHES "include/portix|libportix")
  message(FATAL_ERROR "the door kit is in the package zonepick:\n${contents}")
endif()
if(NOT depends MATCHES "libstdc\\+\\+")
  message(FATAL_ERROR "the package does not name the libraries it needs: ${depends}")
endif()
read_package(libportix-dev contents depends)
foreach(file IN LISTS kit)
  if(NOT contents MATCHES "\\./usr/${file}\n")
    message(FATAL_ERROR "not in the package libportix-dev: /usr/${file}\n${contents}")
  endif()
endforeach()
if(depends MATCHES "libtelnet")
  message(FATAL_ERROR "libportix-dev depends on libtelnet, which nothing uses: ${depends}")
endif()
file(REMOVE_RECURSE ${scratch})
message(STATUS "Installed and packaged: zonepick, libportix-dev")
