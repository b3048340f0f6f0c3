# cmake -DBUILD_DIR=<build> -P check_install.cmake
#
# Installs the build into a scratch prefix and builds the Debian packages, and
# fails unless they hold the programs where a sysop looks for them (zonepick)
# and the door kit where a door's build looks for it (libportix-dev), each
# package with its copyright file and changelog as Debian keeps them, the
# manual pages readable by man and naming every setting of the README, and
# descriptions that dpkg shows as they were wrapped.
cmake_minimum_required(VERSION 3.20)

set(scratch ${BUILD_DIR}/install-check)
file(REMOVE_RECURSE ${scratch})

set(programs bin/zonepick bin/zonepick-monitor bin/zonepick-config lib/zonepick/showfile lib/zonepick/credits
             lib/zonepick/make-sample-bbs)
set(pages share/man/man1/zonepick.1.gz share/man/man1/zonepick-monitor.1.gz share/man/man1/zonepick-config.1.gz)
set(door_docs share/doc/zonepick/copyright share/doc/zonepick/changelog.gz)
set(kit_docs share/doc/libportix-dev/copyright share/doc/libportix-dev/changelog.gz)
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
foreach(file IN LISTS programs pages door_docs kit kit_docs)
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

# gzip -9n: no file name and no time stamp in the header (flags and time
# all zero), so that a rebuild makes the same bytes.
foreach(file IN LISTS pages door_docs kit_docs)
  if(file MATCHES "\\.gz$")
    file(READ ${scratch}/prefix/${file} header LIMIT 8 HEX)
    if(NOT header STREQUAL "1f8b080000000000")
      message(FATAL_ERROR "not compressed with gzip -9n: ${file} (header ${header})")
    endif()
  endif()
endforeach()

# The copyright file in Debian's machine-readable format, the same in both
# packages.
file(READ ${scratch}/prefix/share/doc/zonepick/copyright copyright)
file(READ ${scratch}/prefix/share/doc/libportix-dev/copyright kit_copyright)
if(NOT copyright MATCHES "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n"
   OR NOT copyright MATCHES "\n\nFiles: \\*\nCopyright: [^\n]+\nLicense: [^\n]+\n")
  message(FATAL_ERROR "the copyright file is not in Debian's format:\n${copyright}")
endif()
if(NOT kit_copyright STREQUAL copyright)
  message(FATAL_ERROR "the packages' copyright files differ")
endif()

# The changelog parses as Debian's; its newest entry is checked against the
# packages' version below.
execute_process(COMMAND gzip -dc ${scratch}/prefix/share/doc/zonepick/changelog.gz
                OUTPUT_FILE ${scratch}/changelog RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the changelog does not uncompress: ${result}")
endif()
function(changelog_field field var)
  execute_process(COMMAND dpkg-parsechangelog -l ${scratch}/changelog --show-field ${field}
                  OUTPUT_VARIABLE value ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT errors STREQUAL "" OR value STREQUAL "")
    message(FATAL_ERROR "the changelog does not parse as Debian's (${result}): ${errors}")
  endif()
  set(${var} "${value}" PARENT_SCOPE)
endfunction()
changelog_field(Source changelog_source)
changelog_field(Version changelog_version)
if(NOT changelog_source STREQUAL "zonepick")
  message(FATAL_ERROR "the changelog is for the source ${changelog_source}, not zonepick")
endif()

# Each manual page is shown by man without a warning and has the NAME line
# that whatis and apropos show (where man-db is installed).
find_program(MAN_PROGRAM man)
find_program(LEXGROG_PROGRAM lexgrog)
foreach(page IN LISTS pages)
  get_filename_component(name ${page} NAME)
  string(REGEX REPLACE "\\.1\\.gz$" "" name ${name})
  if(MAN_PROGRAM)
    execute_process(COMMAND ${MAN_PROGRAM} --warnings -P cat -l ${scratch}/prefix/${page}
                    RESULT_VARIABLE result OUTPUT_VARIABLE shown ERROR_VARIABLE warnings)
    if(NOT result EQUAL 0 OR NOT warnings STREQUAL "" OR NOT shown MATCHES "SYNOPSIS")
      message(FATAL_ERROR "man does not show ${page} cleanly (${result}):\n${warnings}")
    endif()
  endif()
  if(LEXGROG_PROGRAM)
    execute_process(COMMAND ${LEXGROG_PROGRAM} ${scratch}/prefix/${page} OUTPUT_VARIABLE whatis RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT whatis MATCHES ": \"${name} - [^\n]+\"\n$")
      message(FATAL_ERROR "no whatis line in ${page}: ${whatis}")
    endif()
  endif()
endforeach()
if(NOT MAN_PROGRAM OR NOT LEXGROG_PROGRAM)
  message(STATUS "man-db is not installed: the manual pages were not shown with man")
endif()

# The door's page names, under ENVIRONMENT, every setting of the README's
# tables.
execute_process(COMMAND gzip -dc ${scratch}/prefix/share/man/man1/zonepick.1.gz OUTPUT_VARIABLE door_page)
string(REGEX REPLACE ".*\n\\.SH ENVIRONMENT\n" "" environment "${door_page}")
string(REGEX REPLACE "\n\\.SH .*" "" environment "\n${environment}")
file(READ ${scratch}/prefix/share/doc/zonepick/README.md readme)
string(REGEX MATCHALL "\n\\| `(RA|ELEBBS|COMSPEC|PORTIX_[A-Z_]+)` \\|" rows "${readme}")
if(NOT rows)
  message(FATAL_ERROR "the README's settings table was not found")
endif()
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^\n\\| `([A-Z_]+)`.*" "\\1" setting "${row}")
  if(NOT environment MATCHES "\n\\.B ${setting}\n")
    message(FATAL_ERROR "zonepick.1 does not name the setting ${setting} under ENVIRONMENT")
  endif()
endforeach()

execute_process(COMMAND cpack -G DEB -B ${scratch}/package --config ${BUILD_DIR}/CPackConfig.cmake
                WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${log}")
endif()
# The package's contents, its Depends field. Its version is the changelog's
# newest, and its description as Debian shows it: a summary line under 80
# characters, then lines of at most 79, each starting with a space (a line
# of its own is " ." between paragraphs).
function(read_package name contentsVar dependsVar)
  file(GLOB packages ${scratch}/package/${name}_*.deb)
  if(NOT packages)
    message(FATAL_ERROR "no package ${name}: ${log}")
  endif()
  list(GET packages 0 package)
  execute_process(COMMAND dpkg-deb --contents ${package} OUTPUT_VARIABLE contents)
  execute_process(COMMAND dpkg-deb --field ${package} Depends OUTPUT_VARIABLE depends)
  execute_process(COMMAND dpkg-deb --field ${package} Version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT version STREQUAL changelog_version)
    message(FATAL_ERROR "the package ${name} is version ${version}, its changelog's newest entry ${changelog_version}")
  endif()
  execute_process(COMMAND dpkg-deb --field ${package} Description OUTPUT_VARIABLE description)
  string(REGEX REPLACE "\n$" "" description "${description}")
  string(REPLACE ";" "," description "${description}")
  string(REPLACE "\n" ";" lines "${description}")
  list(POP_FRONT lines summary)
  string(LENGTH "${summary}" width)
  if(summary MATCHES "^ " OR width EQUAL 0 OR width GREATER_EQUAL 80 OR NOT lines)
    message(FATAL_ERROR "the package ${name} has no summary line under 80 characters and text:\n${description}")
  endif()
  foreach(line IN LISTS lines)
    string(LENGTH "${line}" width)
    if(NOT line MATCHES "^ ([^ ]|\\.$)" OR width GREATER 79)
      message(FATAL_ERROR "the package ${name}'s description is not wrapped as Debian shows it:\n[${line}]\n${description}")
    endif()
  endforeach()
  set(${contentsVar} "${contents}" PARENT_SCOPE)
  set(${dependsVar} "${depends}" PARENT_SCOPE)
endfunction()
read_package(zonepick contents depends)
foreach(file IN LISTS programs pages door_docs)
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
foreach(file IN LISTS kit kit_docs)
  if(NOT contents MATCHES "\\./usr/${file}\n")
    message(FATAL_ERROR "not in the package libportix-dev: /usr/${file}\n${contents}")
  endif()
endforeach()
if(depends MATCHES "libtelnet")
  message(FATAL_ERROR "libportix-dev depends on libtelnet, which nothing uses: ${depends}")
endif()
file(REMOVE_RECURSE ${scratch})
message(STATUS "Installed and packaged: zonepick, libportix-dev")
