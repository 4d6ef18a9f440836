# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build, cross-compiled with mingw-w64 against the Qt that tools/windows/build_qt.sh
# makes: GoogleTest from Debian's source with the same toolchain, and the tests run under Wine.

# The DLLs a program built here needs besides its own: Qt's, and the mingw runtime.
set(CD4021_MINGW_RUNTIME)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(REAL_PATH "${found}" found)
  list(APPEND CD4021_MINGW_RUNTIME "${found}")
endforeach()
set(CD4021_QT_PREFIX "${QT6_INSTALL_PREFIX}")

# Qt 6.4 runs on Windows 10 1809 and later: every binary says Windows 10 is its least system
# (the PE subsystem version, 5.2 by mingw's default), as the installer refuses older ones.
add_link_options(-Wl,--major-subsystem-version,10 -Wl,--minor-subsystem-version,0
                 -Wl,--major-os-version,10 -Wl,--minor-os-version,0)

if(BUILD_TESTING OR NOT DEFINED BUILD_TESTING)
  set(INSTALL_GTEST OFF)
  set(BUILD_GMOCK OFF)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)  # GTest::gtest, GTest::gtest_main

  # Wine finds the DLLs through WINEPATH, in Windows' form of the folders joined by ;, as a
  # CMake list is: quoted, and single-quoted in the script, it stays one word.
  set(CD4021_WINE_PATH)
  foreach(folder "${CD4021_QT_PREFIX}/bin" ${CD4021_MINGW_RUNTIME})
    if(NOT IS_DIRECTORY "${folder}")
      get_filename_component(folder "${folder}" DIRECTORY)
    endif()
    string(REPLACE "/" "\\" folder "Z:${folder}")
    list(APPEND CD4021_WINE_PATH "${folder}")
  endforeach()
  list(REMOVE_DUPLICATES CD4021_WINE_PATH)
  # One program, for the emulator is passed on as one word where tests are listed.
  set(CD4021_WINE_PREFIX "${CMAKE_BINARY_DIR}/wine")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/run_under_wine")
  file(WRITE "${CMAKE_CROSSCOMPILING_EMULATOR}" "#!/bin/sh\nexec '${PROJECT_SOURCE_DIR}/tests/windows/wine_run.sh' '${CD4021_WINE_PREFIX}' '${CD4021_WINE_PATH}' \"$@\"\n")
  file(CHMOD "${CMAKE_CROSSCOMPILING_EMULATOR}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
       GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
