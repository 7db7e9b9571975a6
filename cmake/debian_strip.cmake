# Run by CPack on the staged install tree before it packs the .deb: strips the programs as Debian's
# own tooling (dh_strip) does, which also drops the compiler's notes that a plain strip keeps.
# Named one by one: the game's folder also holds the link to its assets.
set(programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/lib/games/quellbrook/quellbrook
    ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/sprite-info)
foreach(program ${programs})
    execute_process(
        COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded ${program}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
