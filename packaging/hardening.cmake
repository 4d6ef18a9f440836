# Debian's hardening flags, as dpkg-buildflags gives them with every hardening feature on, for
# the build that installs and packages are made from. Only the hardening part: what it adds to
# the flags it gives with them all off (its -g and -O2 are the build type's business). Not for a
# debug or sanitizer build, where the fortified functions, which need optimisation, would warn.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS AND NOT CD4021_SANITIZE AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  function(debian_flags kind hardening result)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${hardening}
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${result} ${flags} PARENT_SCOPE)
  endfunction()
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    debian_flags(${kind} +all hardened)
    debian_flags(${kind} -all plain)
    if(plain)
      list(REMOVE_ITEM hardened ${plain})
    endif()
    if(kind STREQUAL "LDFLAGS")
      add_link_options(${hardened})
    else()
      add_compile_options(${hardened})
    endif()
  endforeach()
endif()
