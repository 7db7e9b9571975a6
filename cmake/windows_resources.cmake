# The Windows program's resources: its icon and its version, made from project() and the icon
# that tools/assetgen draws for every platform.
enable_language(RC)
set(QUELL_WINDOWS_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/quellbrook.ico)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/quellbrook.rc.in
    ${PROJECT_BINARY_DIR}/packaging/windows/quellbrook.rc @ONLY)
target_sources(quellbrook PRIVATE ${PROJECT_BINARY_DIR}/packaging/windows/quellbrook.rc)
