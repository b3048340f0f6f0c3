# cmake -DBUILD_DIR=<build> -P check_install.cmake
#
# Installs the build into a scratch prefix and builds the Debian package, and
# fails unless both hold the programs where a sysop looks for them.
cmake_minimum_required(VERSION 3.20)

set(scratch ${BUILD_DIR}/install-check)
file(REMOVE_RECURSE ${scratch})

set(programs bin/zonepick bin/zonepick-monitor bin/zonepick-config lib/zonepick/showfile lib/zonepick/credits
             lib/zonepick/make-sample-bbs)
set(pages share/man/man1/zonepick-config.1)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${scratch}/prefix
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file IN LISTS programs pages)
  if(NOT EXISTS ${scratch}/prefix/${file} OR IS_DIRECTORY ${scratch}/prefix/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(NOT EXISTS ${scratch}/prefix/share/doc/zonepick/README.md)
  message(FATAL_ERROR "not installed: the README")
endif()

execute_process(COMMAND cpack -G DEB -B ${scratch}/package --config ${BUILD_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB packages ${scratch}/package/zonepick_*.deb)
if(NOT result EQUAL 0 OR NOT packages)
  message(FATAL_ERROR "cpack failed: ${log}")
endif()
list(GET packages 0 package)
execute_process(COMMAND dpkg-deb --contents ${package} OUTPUT_VARIABLE contents)
foreach(file IN LISTS programs pages)
  if(NOT contents MATCHES "\\./usr/${file}\n")
    message(FATAL_ERROR "not in the package: /usr/${file}\n${contents}")
  endif()
endforeach()
execute_process(COMMAND dpkg-deb --field ${package} Depends OUTPUT_VARIABLE depends)
if(NOT depends MATCHES "libstdc\\+\\+")
  message(FATAL_ERROR "the package does not name the libraries it needs: ${depends}")
endif()
file(REMOVE_RECURSE ${scratch})
message(STATUS "Installed and packaged: ${package}")
