; SPDX-License-Identifier: GPL-3.0-or-later
; The installer of cd4021-reader for Windows: for the user who runs it, with no administrator,
; into %LOCALAPPDATA%\Programs, with a Start-menu entry and an uninstaller that Windows lists
; among the installed programs. makensis gets SOURCE (the unpacked program's folder), FILES (the
; uninstaller's list of them), VERSION, ICON (the program's .ico) and OUTFILE; and SIGN, the
; command that signs a file, when there is a certificate.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
; Sharp at 125-200 %; Windows 10 and 11 in its manifest.
ManifestDPIAware true
ManifestSupportedOS Win10

!define NAME "Načítání CD4021 PICAXEm"
!define PUBLISHER "autoři cd4021-reader"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\cd4021-reader"
; The named mutex that the running program holds (app/running_mark_windows.cpp).
!define RUNNING_MARK "cd4021-reader-running"
; Qt 6.4 needs Windows 10 1809, build 17763.
!define LEAST_BUILD 17763

!ifdef SIGN
  !finalize `${SIGN} "%1"`
  !uninstfinalize `${SIGN} "%1"`
!endif

Name "${NAME}"
BrandingText "${NAME} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\cd4021-reader"

!include MUI2.nsh
!include LogicLib.nsh
!include WinVer.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The licence is the user's to read, not to accept: "Další" goes on.
!define MUI_LICENSEPAGE_TEXT_TOP "Program je svobodný software pod licencí GNU GPL verze 3 nebo pozdější."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Program smíte používat, šířit a měnit. Licence Qt a dalších knihoven, které s ním jsou, najdete ve složce licence programu."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\licence\GPL-3.0.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; Started as the Start-menu entry starts it, so that DATA.TXT goes to Documents.
!define MUI_FINISHPAGE_RUN "$INSTDIR\cd4021-reader.exe"
!define MUI_FINISHPAGE_RUN_PARAMETERS "--data-folder=documents"
!define MUI_FINISHPAGE_RUN_TEXT "Spustit program"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Czech"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_CZECH} "ProductName" "${NAME}"
VIAddVersionKey /LANG=${LANG_CZECH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_CZECH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_CZECH} "FileDescription" "Instalátor programu ${NAME}"
VIAddVersionKey /LANG=${LANG_CZECH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_CZECH} "LegalCopyright" "© 2026 ${PUBLISHER}, licence GPL-3.0-or-later"

; While the program runs, its files can't be replaced or removed: asks for it to be closed,
; again and again (Opakovat), or ends with status 2 (Storno, and always when silent).
!macro WAIT_UNTIL_CLOSED un
Function ${un}waitUntilClosed
  ${Do}
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MARK}") p .r0'
    ${If} $0 == 0
      Return
    ${EndIf}
    System::Call 'kernel32::CloseHandle(p r0)'
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Program ${NAME} právě běží. Ukončete ho (tlačítkem Ukončit program) a pak zvolte Opakovat." /SD IDCANCEL IDRETRY +3
    SetErrorLevel 2
    Quit
  ${Loop}
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_CLOSED ""
!insertmacro WAIT_UNTIL_CLOSED "un."

Function .onInit
  ${IfNot} ${AtLeastBuild} ${LEAST_BUILD}
    MessageBox MB_ICONSTOP "${NAME} potřebuje Windows 10 verze 1809 nebo novější, nebo Windows 11. Na tomto počítači je starší Windows, na kterém program nejde spustit." /SD IDOK
    SetErrorLevel 3
    Quit
  ${EndIf}
  Call waitUntilClosed
FunctionEnd

Function un.onInit
  Call un.waitUntilClosed
FunctionEnd

Section
  Call waitUntilClosed  ; it may have been started while the pages were shown
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The entry asks for Documents when the program starts, wherever the user has moved it
  ; since; the folder it starts in is the fallback.
  SetOutPath "$DOCUMENTS"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\cd4021-reader.exe" \
      "--data-folder=documents" "$INSTDIR\cd4021-reader.exe" 0
  WriteRegStr HKCU "${KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\cd4021-reader.exe,0"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${KEY}" "EstimatedSize" $0
SectionEnd

; Deletes one installed file; one that stays (in use, say) is noted in $R0.
!macro REMOVE_FILE path
  Delete "${path}"
  ${If} ${FileExists} "${path}"
    StrCpy $R0 "${path}"
  ${EndIf}
!macroend

; Only what the installer put there goes, so that a folder chosen for it loses nothing else.
; The uninstaller and its entry among the installed programs stay while any file does, so
; that the uninstall can be run again.
Section "Uninstall"
  SetShellVarContext current
  StrCpy $R0 ""
  !include "${FILES}"
  ${If} $R0 != ""
    MessageBox MB_ICONSTOP "Soubor $R0 se nepodařilo odstranit. Ukončete program, který ho používá, a spusťte odinstalaci znovu." /SD IDOK
    SetErrorLevel 2
    Abort
  ${EndIf}
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"  ; made for it, where it was the first there
  ; The folder of the received text's temporary files, empty once the program has ended.
  RMDir "$LOCALAPPDATA\cd4021-reader"
  DeleteRegKey HKCU "${KEY}"
SectionEnd
