# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on, for
# what ships: harden(TARGET...). Only the hardening part: what it adds to the flags it gives with
# them all off (its -g and -O2 are the build type's business). Not in a debug or sanitizer build,
# where the fortified functions, which need optimisation, would warn.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)

function(debian_hardening_flags kind result)
  foreach(hardening +all -all)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${hardening}
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags_${hardening} UNIX_COMMAND "${flags}")
  endforeach()
  if(flags_-all)
    list(REMOVE_ITEM flags_+all ${flags_-all})
  endif()
  set(${result} ${flags_+all} PARENT_SCOPE)
endfunction()

function(harden)
  if(NOT DPKG_BUILDFLAGS OR CD4021_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  debian_hardening_flags(CPPFLAGS preprocessor)
  debian_hardening_flags(CXXFLAGS compiler)
  debian_hardening_flags(LDFLAGS linker)
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${preprocessor} ${compiler})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(OBJECT|STATIC)_LIBRARY$")
      target_link_options(${target} PRIVATE ${linker})
    endif()
  endforeach()
endfunction()
