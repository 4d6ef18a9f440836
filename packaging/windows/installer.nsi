; SPDX-License-Identifier: GPL-3.0-or-later
; The installer of cd4021-reader for Windows: for the user who runs it, with no administrator,
; into %LOCALAPPDATA%\Programs, with a Start-menu entry and an uninstaller that Windows lists
; among the installed programs. makensis gets SOURCE (the unpacked program's folder), FILES (the
; uninstaller's list of them), VERSION and OUTFILE.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define NAME "Načítání CD4021 PICAXEm"
!define KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\cd4021-reader"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\cd4021-reader"

!include MUI2.nsh
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Czech"

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The entry starts the program in Documents, where DATA.TXT then is; it stays the user's.
  SetOutPath "$DOCUMENTS"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\cd4021-reader.exe"
  WriteRegStr HKCU "${KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${KEY}" "DisplayIcon" "$INSTDIR\cd4021-reader.exe"
  WriteRegStr HKCU "${KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${KEY}" "NoRepair" 1
SectionEnd

; Only what the installer put there goes, so that a folder chosen for it loses nothing else.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${NAME}.lnk"
  !include "${FILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$LOCALAPPDATA\Programs"  ; made for it, where it was the first there
  ; The folder of the received text's temporary files, empty once the program has ended.
  RMDir "$LOCALAPPDATA\cd4021-reader"
  DeleteRegKey HKCU "${KEY}"
SectionEnd
