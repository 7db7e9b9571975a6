# Run by CPack on the staged install tree before it packs the .debs: strips the programs as
# Debian's own tooling (dh_strip) does, which also drops the compiler's notes that a plain strip
# keeps. Each package's files are staged in a folder of their own. Named one by one: the game's
# folder also holds the link to its assets.
file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/lib/games/quellbrook/quellbrook
    ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/sprite-info
    ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/usr/bin/quellbrook-scores)
foreach(program ${programs})
    execute_process(
        COMMAND strip --remove-section=.comment --remove-section=.note --strip-unneeded ${program}
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
