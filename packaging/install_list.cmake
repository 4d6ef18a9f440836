# SPDX-License-Identifier: GPL-3.0-or-later
# The last step of an install into a prefix: the undo script, the folders that the undo may
# remove, and the list of every file the install put there, all in the prefix itself.
if("$ENV{DESTDIR}" STREQUAL "")
  set(share "${CMAKE_INSTALL_PREFIX}/${CD4021_SHARE}")
  file(INSTALL "${CD4021_UNDO_SCRIPT}" DESTINATION "${share}" USE_SOURCE_PERMISSIONS)
  # Deepest first, so that a folder is empty by the time the undo comes to it.
  list(SORT CD4021_MADE_FOLDERS)
  list(REVERSE CD4021_MADE_FOLDERS)
  list(JOIN CD4021_MADE_FOLDERS "\n" folders)
  file(WRITE "${share}/made-folders" "${folders}\n")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${share}/made-folders" "${share}/installed-files")
  list(REMOVE_DUPLICATES CMAKE_INSTALL_MANIFEST_FILES)
  list(JOIN CMAKE_INSTALL_MANIFEST_FILES "\n" files)
  file(WRITE "${share}/installed-files" "${files}\n")
endif()
