# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the program together in one folder that runs where it is unpacked, and writes the list
# of its files for the uninstaller. cmake -DFOLDER= -DFILES= -DPROGRAM= -DLIBRARY= -DQT=
# -DRUNTIME="a;b" -DREADME= -DLICENCES= -DLICENSE= -DSTRIP= [-DSIGN="sign.sh;pkcs12;password"]
# -P assemble.cmake (RUNTIME and SIGN are lists: the runtime's DLLs, the signing command's words)
file(REMOVE_RECURSE "${FOLDER}")
file(COPY "${PROGRAM}" "${LIBRARY}" ${RUNTIME} "${QT}/bin/Qt6Core.dll" "${QT}/bin/Qt6Gui.dll"
     "${QT}/bin/Qt6Widgets.dll" "${README}" DESTINATION "${FOLDER}")
file(COPY "${QT}/plugins/platforms/qwindows.dll" DESTINATION "${FOLDER}/platforms")
file(COPY "${QT}/plugins/styles/qwindowsvistastyle.dll" DESTINATION "${FOLDER}/styles")
file(COPY "${QT}/translations/qtbase_cs.qm" DESTINATION "${FOLDER}/translations")
# The licences of the program and of what it brings: Qt, the code built into Qt, and the
# compiler's runtime, with LICENCE.TXT saying which covers which file and where the source is.
file(COPY "${LICENCES}/" DESTINATION "${FOLDER}/licence")
configure_file("${LICENSE}" "${FOLDER}/licence/GPL-3.0.txt" COPYONLY)
# Without their symbols, which only a debugger wants: a third of the size.
file(GLOB_RECURSE binaries "${FOLDER}/*.dll" "${FOLDER}/*.exe")
execute_process(COMMAND "${STRIP}" --strip-unneeded ${binaries} COMMAND_ERROR_IS_FATAL ANY)
# Our own two signed, after the strip, which would break the signature.
if(SIGN)
  get_filename_component(program "${PROGRAM}" NAME)
  get_filename_component(library "${LIBRARY}" NAME)
  execute_process(COMMAND ${SIGN} "${FOLDER}/${program}" "${FOLDER}/${library}"
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
# Qt looks for its plugins and translations beside the program.
file(WRITE "${FOLDER}/qt.conf" "[Paths]\r\nPrefix = .\r\nTranslations = translations\r\n")

file(GLOB_RECURSE files RELATIVE "${FOLDER}" "${FOLDER}/*")
file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE "${FOLDER}" "${FOLDER}/*")
list(REMOVE_ITEM folders ${files})
set(lines)
foreach(file IN LISTS files)
  string(REPLACE "/" "\\" file "${file}")
  string(APPEND lines "!insertmacro REMOVE_FILE \"$INSTDIR\\${file}\"\n")
endforeach()
foreach(folder IN LISTS folders)
  string(REPLACE "/" "\\" folder "${folder}")
  string(APPEND lines "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
file(WRITE "${FILES}" "${lines}")
