# Installing the game the way Debian lays out its games: the program in a private folder, the
# data in PREFIX/share/games, a link named assets beside the program to that data (the game reads
# its art and sound from beside its program, so nothing needs to change folder), a launcher in
# PREFIX/games that starts the program for a player, and the desktop's menu entry, icons,
# software-centre description and manual page. Also the settings CPack's DEB generator packs
# them with (scripts/release), and the Linux tarball's launcher. The prefix may be chosen when
# configuring or when installing (cmake --install --prefix), and DESTDIR may stage it anywhere: the
# launcher and the link find the program and the data from where they lie, and the menu entry
# names the launcher at the install's prefix. The game is the install's "game" component (the
# quellbrook package); the scoreboard server is its "scores" component (install_scores.cmake).
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)

set(QUELL_INSTALL_PROGRAM_DIR "lib/games/quellbrook")
set(QUELL_INSTALL_LAUNCHER_DIR "games")
set(QUELL_INSTALL_DATA_DIR "${CMAKE_INSTALL_DATAROOTDIR}/games/quellbrook")
set(QUELL_APP_ID "io.github.quellbrook.Quellbrook")
set(linux_dir ${PROJECT_SOURCE_DIR}/packaging/linux)
set(staged_dir ${PROJECT_BINARY_DIR}/packaging/linux)

install(TARGETS quellbrook RUNTIME DESTINATION ${QUELL_INSTALL_PROGRAM_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets DESTINATION ${QUELL_INSTALL_DATA_DIR})

# The three folders lie under the same prefix, so the way from one to another holds for any prefix.
file(RELATIVE_PATH QUELL_PROGRAM_FROM_LAUNCHER /prefix/${QUELL_INSTALL_LAUNCHER_DIR}
    /prefix/${QUELL_INSTALL_PROGRAM_DIR})
configure_file(${linux_dir}/launcher.sh.in ${staged_dir}/quellbrook @ONLY)
install(PROGRAMS ${staged_dir}/quellbrook DESTINATION ${QUELL_INSTALL_LAUNCHER_DIR})
file(RELATIVE_PATH data_from_program /prefix/${QUELL_INSTALL_PROGRAM_DIR}
    /prefix/${QUELL_INSTALL_DATA_DIR})
file(MAKE_DIRECTORY ${staged_dir}/program)
file(CREATE_LINK ${data_from_program}/assets ${staged_dir}/program/assets SYMBOLIC)
install(FILES ${staged_dir}/program/assets DESTINATION ${QUELL_INSTALL_PROGRAM_DIR})

# The tarball's launcher at the top of its folder, the program in bin/ (scripts/lib/tarball.sh).
set(QUELL_PROGRAM_FROM_LAUNCHER bin)
configure_file(${linux_dir}/launcher.sh.in ${staged_dir}/tarball/quellbrook @ONLY)

# The menu entry's Exec is the launcher at the prefix the install is made for, known only then.
set(QUELL_LAUNCHER_NAME ${QUELL_INSTALL_LAUNCHER_DIR}/quellbrook)
configure_file(${PROJECT_SOURCE_DIR}/cmake/install_desktop_entry.cmake.in
    ${staged_dir}/install_desktop_entry.cmake @ONLY)
install(SCRIPT ${staged_dir}/install_desktop_entry.cmake)
install(FILES ${linux_dir}/${QUELL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/quellbrook-${size}.png
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
        RENAME quellbrook.png)
endforeach()

# Debian keeps manual pages and changelogs compressed, reproducibly (no name or time stamp).
function(quell_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9 -n -c ${source} > ${output}
        DEPENDS ${source} VERBATIM)
endfunction()
quell_gzip(${linux_dir}/quellbrook.6 ${staged_dir}/quellbrook.6.gz)
quell_gzip(${linux_dir}/changelog ${staged_dir}/changelog.gz)
add_custom_target(packaging_files ALL DEPENDS ${staged_dir}/quellbrook.6.gz ${staged_dir}/changelog.gz)
install(FILES ${staged_dir}/quellbrook.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${linux_dir}/copyright ${staged_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The artists' tool, a command like any other, with its manual page and its README.
if(TARGET sprite-info)
    install(TARGETS sprite-info RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    quell_gzip(${linux_dir}/sprite-info.1 ${staged_dir}/sprite-info.1.gz)
    add_custom_target(sprite_info_manual ALL DEPENDS ${staged_dir}/sprite-info.1.gz)
    install(FILES ${staged_dir}/sprite-info.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${PROJECT_SOURCE_DIR}/tools/sprite-info/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME sprite-info.md)
endif()

if(TARGET quellbrook-scores)
    include(${PROJECT_SOURCE_DIR}/cmake/install_scores.cmake)
endif()

# One .deb a component: quellbrook, and quellbrook-scores where the server is built.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME quellbrook)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Quellbrook maintainers <maintainers@users.noreply.c-seed-69256b5d.example>")
set(CPACK_DEBIAN_GAME_PACKAGE_NAME quellbrook)
# Each package's description: its summary line, then the extended description.
set(CPACK_DEBIAN_GAME_DESCRIPTION "side-view action game: hold off the orcs with your sword
A small 2D action game in pixel art. A soldier walks left and right in front
of a painted valley and swings his sword at the orcs that keep coming from
both edges of the screen, ever faster, until they wear him down. Plays with
the keyboard or a game controller.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/debian_strip.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link (SDL, libpng, libcurl...) come from dpkg-shlibdeps; the game's
# scoreboard on https:// needs the system's certificates besides.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "ca-certificates")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/cpack)
include(CPack)
