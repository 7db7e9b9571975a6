; The Windows installer: puts the game into Program Files\Quellbrook, adds a Start-menu shortcut
; and registers an uninstaller in Apps & features. scripts/windows-installer compiles it with
; makensis, passing:
;   VERSION       the release (x.y.z)
;   GAME_DIR      the unpacked game: quellbrook.exe, its DLLs, assets\, README.txt, LICENSE.txt...
;   FILES         an include file with the macros InstallFiles and RemoveFiles, which name every
;                 file of GAME_DIR one by one (the uninstaller removes only what was installed)
;   ICON          the game's icon
;   WELCOME_BITMAP  the picture beside the first and last pages (164x314)
;   OUTFILE       the installer to write
; /S installs (and uninstalls) silently.

Unicode true
; The game is a 64-bit program: so is its installer, which then sees the 64-bit Program Files
; and registry without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include "${FILES}"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quellbrook"
!define PUBLISHER "The Quellbrook maintainers"

Name "Quellbrook"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Quellbrook"
; An update goes where the game already is.
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Quellbrook ${VERSION}"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Quellbrook"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "Quellbrook ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WELCOME_BITMAP}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This will install Quellbrook ${VERSION}, a small side-view action game: hold off the orcs with your sword.$\r$\n$\r$\nClick Next to continue."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Quellbrook is free software under the zlib licence. Click I Agree to continue."

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${GAME_DIR}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Quellbrook"
    SetShellVarContext all
    ; A release installed before goes first, by its own uninstaller, so that none of its files
    ; stay behind when this release has fewer or others.
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\uninstall.exe"
        ExecWait '"$0\uninstall.exe" /S _?=$0'
        Delete "$0\uninstall.exe"
        RMDir "$0"
    ${EndIf}
    !insertmacro InstallFiles
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The shortcut starts the game in its own folder, where it finds its assets.
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\Quellbrook.lnk" "$INSTDIR\quellbrook.exe" "--play-again" \
        "$INSTDIR\quellbrook.exe" 0 "" "" "Hold off the orcs with your sword"

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Quellbrook"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quellbrook.exe,0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only what the installer put there goes, file by file, and a folder only once it is empty: the
; player may have chosen a folder that holds other things. The settings the game keeps for each
; player, under their own AppData, stay.
Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Quellbrook.lnk"
    !insertmacro RemoveFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
