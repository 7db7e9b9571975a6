# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix).
# The posix flavour of the compilers, because the game's std::mutex needs its thread model.
# Libraries are looked up only in MinGW's own tree and in the prefix that scripts/windows-build
# fills (build/windows-deps/prefix, or $QUELL_WINDOWS_PREFIX), never among the Linux ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingwHost x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingwHost}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingwHost}-g++-posix)
set(CMAKE_RC_COMPILER ${mingwHost}-windres)

if(DEFINED ENV{QUELL_WINDOWS_PREFIX})
    set(quellWindowsPrefix $ENV{QUELL_WINDOWS_PREFIX})
else()
    get_filename_component(quellWindowsPrefix
        ${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps/prefix ABSOLUTE)
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${mingwHost} ${quellWindowsPrefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config (SDL_mixer asks it for mpg123) must not answer with the Linux libraries either.
set(ENV{PKG_CONFIG_LIBDIR} ${quellWindowsPrefix}/lib/pkgconfig:/usr/${mingwHost}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The compiler's own runtime goes into each binary, so that only the libraries' DLLs ship. That
# includes winpthread, the posix flavour's thread library, which g++ would otherwise take as a DLL.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ \
-Wl,-Bstatic,--whole-archive -lwinpthread -Wl,--no-whole-archive,-Bdynamic")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
