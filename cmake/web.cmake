# The browser build (Emscripten, made by scripts/web-build): quellbrook.js and quellbrook.wasm,
# linked with the static libraries the script builds. The page (packaging/web/index.html, with the
# version filled in here) and the asset package that the game's file system is filled from are put
# beside them by the script.
configure_file(${PROJECT_SOURCE_DIR}/packaging/web/index.html ${PROJECT_BINARY_DIR}/index.html @ONLY)

# SDL2_mixer's package names its static library alone; the engine links it by the usual name.
if(NOT TARGET SDL2_mixer::SDL2_mixer)
    add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
    set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES
        INTERFACE_LINK_LIBRARIES SDL2_mixer::SDL2_mixer-static)
endif()

add_link_options(
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    # The asset package's loader (quellbrook-data.js) needs the file system's JavaScript side.
    -sFORCE_FILESYSTEM=1
    # The page puts a recording fetched beside it (?replay=NAME) into the file system before main.
    -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
    # Emscripten's JavaScript functions that SDL's Web Audio output calls: autoResumeAudioContext
    # (resumes the audio context at the first key press or click) and dynCall (calls the mixer).
    # The names are read from a file: CMake's link scripts would escape their "$".
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/web-library-functions.json
    # No Emscripten port: they are downloaded at build time.
    -sUSE_SDL=0 -sUSE_ZLIB=0 -sUSE_LIBPNG=0)

# The frame benchmark (bench/frame_bench.cpp) in the browser, timed by the page's performance
# clock: scripts/web-build --bench. It returns from main, and the page learns of its end.
add_executable(frame_bench_web EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/bench/frame_bench.cpp)
target_link_libraries(frame_bench_web PRIVATE game SDL2::SDL2)
set_target_properties(frame_bench_web PROPERTIES OUTPUT_NAME frame_bench
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
target_link_options(frame_bench_web PRIVATE -sEXIT_RUNTIME=1)
