# Installing the scoreboard server as Debian ships its servers, as the install's "scores" component
# (the quellbrook-scores package): the program in PREFIX/bin, a systemd service that runs it as a
# user made for it alone with its table in /var/lib/quellbrook-scores, listening on loopback, the
# browser build in PREFIX/share/quellbrook-scores/web when one is given, the manual page (section 8)
# and the package's copyright and changelog. The server reads the game's art from the quellbrook
# package's data, which it depends on at the same version: a replay is checked against that art.
set(QUELL_SCORES_WEB_DIR "" CACHE PATH
    "The browser build (scripts/web-build's dist/web) that the quellbrook-scores package serves")
set(scores_linux_dir ${PROJECT_SOURCE_DIR}/packaging/linux/quellbrook-scores)
set(scores_staged_dir ${PROJECT_BINARY_DIR}/packaging/linux/quellbrook-scores)
set(scores_data_dir ${CMAKE_INSTALL_DATAROOTDIR}/quellbrook-scores)

install(TARGETS quellbrook-scores RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT scores)

set(QUELL_SCORES_HAS_WEB OFF)
if(QUELL_SCORES_WEB_DIR)
    if(NOT EXISTS ${QUELL_SCORES_WEB_DIR}/index.html)
        message(FATAL_ERROR "QUELL_SCORES_WEB_DIR (${QUELL_SCORES_WEB_DIR}) holds no browser build: "
            "no index.html in it")
    endif()
    install(DIRECTORY ${QUELL_SCORES_WEB_DIR}/ DESTINATION ${scores_data_dir}/web COMPONENT scores)
    set(QUELL_SCORES_HAS_WEB ON)
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/install_scores_service.cmake.in
    ${scores_staged_dir}/install_scores_service.cmake @ONLY)
install(SCRIPT ${scores_staged_dir}/install_scores_service.cmake COMPONENT scores)

quell_gzip(${linux_dir}/quellbrook-scores.8 ${scores_staged_dir}/quellbrook-scores.8.gz)
add_custom_target(scores_manual ALL DEPENDS ${scores_staged_dir}/quellbrook-scores.8.gz)
install(FILES ${scores_staged_dir}/quellbrook-scores.8.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man8 COMPONENT scores)
install(FILES ${linux_dir}/copyright ${staged_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quellbrook-scores COMPONENT scores)

set(CPACK_DEBIAN_SCORES_PACKAGE_NAME quellbrook-scores)
set(CPACK_DEBIAN_SCORES_DESCRIPTION "scoreboard server for Quellbrook that replays every game sent
The online table of the best games of Quellbrook. It takes a score only by
playing the game's replay again with the game's own rules, and refuses a
replay that was edited, made for other rules or played faster than real
time. Keeps the table in SQLite, or in PostgreSQL for several servers, and
serves it as JSON over HTTP, with the browser build of the game beside it.
A systemd service runs it on loopback, behind the web server that carries
TLS.")
set(CPACK_DEBIAN_SCORES_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SCORES_PACKAGE_DEPENDS "quellbrook (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_SCORES_PACKAGE_CONTROL_EXTRA
    ${scores_linux_dir}/postinst ${scores_linux_dir}/prerm ${scores_linux_dir}/postrm)
