# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the menu entry with the program's full path in Exec, run by the install.
set(program "${CMAKE_INSTALL_PREFIX}/bin/cd4021-reader")
# Quoted when it holds more than plain path characters, as the desktop entry format says: then
# ", `, $ and \ are escaped within the quotes, and every \ once more for the value itself.
if(NOT program MATCHES "^[A-Za-z0-9_./+,:=@-]+$")
  foreach(special "\\" "\"" "`" "$")
    string(REPLACE "${special}" "\\${special}" program "${program}")
  endforeach()
  string(REPLACE "\\" "\\\\" program "\"${program}\"")
endif()
string(REPLACE "%" "%%" CD4021_EXEC "${program}")

set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${CD4021_MENU}/cd4021-reader.desktop")
message(STATUS "Installing: ${entry}")
file(READ "${CD4021_DESKTOP_TEMPLATE}" template)
string(CONFIGURE "${template}" text @ONLY)
file(WRITE "${entry}" "${text}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
