# shellcheck shell=bash
# The Linux tarball's folder, as scripts/release packs it and the tests try it: the launcher at the
# top (from the build's packaging/linux/tarball/quellbrook), the program in bin/ with a link named
# assets beside it to the assets/ at the top (the game reads its art and sound from beside its
# program), the players' README and the licence, and sprite-info for artists with its README.

# stage_tarball_folder BUILD_DIR SOURCE_DIR FOLDER: fills FOLDER, which must not exist yet, from a
# configured and built BUILD_DIR of SOURCE_DIR.
stage_tarball_folder() {
    local build=$1 source=$2 folder=$3
    mkdir -p "$folder/bin" || return 1
    install -m 755 "$build/quellbrook" "$folder/bin/quellbrook" &&
        ln -s ../assets "$folder/bin/assets" &&
        install -m 755 "$build/packaging/linux/tarball/quellbrook" "$folder/quellbrook" &&
        install -m 644 "$source/packaging/linux/README.txt" "$folder/README.txt" &&
        install -m 644 "$source/LICENSE" "$folder/LICENSE" &&
        install -m 755 "$build/tools/sprite-info/sprite-info" "$folder/bin/sprite-info" &&
        install -m 644 "$source/tools/sprite-info/README.md" "$folder/SPRITE-INFO.txt" &&
        cp -r "$source/assets" "$folder/assets"
}
