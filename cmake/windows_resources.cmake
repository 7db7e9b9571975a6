# The Windows program's resources: its icon and its version, made from project() and the icon
# that tools/assetgen draws for every platform.
enable_language(RC)
set(QUELL_WINDOWS_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/quellbrook.ico)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/quellbrook.rc.in
    ${PROJECT_BINARY_DIR}/packaging/windows/quellbrook.rc @ONLY)
target_sources(quellbrook PRIVATE ${PROJECT_BINARY_DIR}/packaging/windows/quellbrook.rc)

# MinGW's static thread library, which the toolchain links in whole, brings a version resource of
# its own ("POSIX WinThreads for Windows"), and Windows may show that one instead of the game's.
# The game links a copy of the library without it; -L directories come before the compiler's own.
if(MINGW)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread.a
        OUTPUT_VARIABLE winpthread_archive OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(winpthread_dir ${PROJECT_BINARY_DIR}/winpthread)
    file(MAKE_DIRECTORY ${winpthread_dir})
    file(COPY_FILE ${winpthread_archive} ${winpthread_dir}/libwinpthread.a)
    execute_process(COMMAND ${CMAKE_AR} d ${winpthread_dir}/libwinpthread.a version.o
        COMMAND_ERROR_IS_FATAL ANY)
    target_link_options(quellbrook PRIVATE -L${winpthread_dir})
endif()
