# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows resources of the program and of RS232.dll (packaging/windows/version.rc.in): a
# VERSIONINFO in each, and in the program its icon, which Qt also takes for its windows' class
# (IDI_ICON1), and its application manifest (RT_MANIFEST 1).
set(CD4021_RC_TEMPLATE ${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in)

function(cd4021_add_version_resource target file description filetype extra)
  set(CD4021_RC_FILE ${file})
  set(CD4021_RC_NAME ${target})
  set(CD4021_RC_DESCRIPTION ${description})
  set(CD4021_RC_FILETYPE ${filetype})
  set(CD4021_RC_EXTRA ${extra})
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${CD4021_RC_TEMPLATE} ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ARGN}")
endfunction()

set(manifest ${CMAKE_BINARY_DIR}/resources/cd4021-reader.manifest)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/cd4021-reader.manifest.in ${manifest}
               @ONLY)
cd4021_add_version_resource(cd4021-reader cd4021-reader.exe "Načítání CD4021 PICAXEm" VFT_APP
  "IDI_ICON1 ICON \"${CD4021_ICON_ICO}\"\n1 24 \"${manifest}\"" ${CD4021_ICON_ICO} ${manifest})
add_dependencies(cd4021-reader program_icons)
cd4021_add_version_resource(rs232 RS232.dll
  "Knihovna sériové linky RS-232 programu Načítání CD4021 PICAXEm" VFT_DLL "")
