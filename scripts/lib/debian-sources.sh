# shellcheck shell=bash
# Sourced by the scripts that build the game for another platform (scripts/windows-build,
# scripts/web-build): Debian's source packages of the libraries, fetched through a source list of
# their own, and built once into a prefix.
# The sourcing script sets: deps (its build/<platform>-deps folder), prefix (where the libraries
# are installed), jobs (parallel compile jobs), platform (a name for the messages), cmake_configure
# (an array: the command and options that configure a CMake project for the platform), and the
# functions log and die.

# --- Debian's source packages, through a source list of our own (deb-src twins of the system's
# Debian entries), so that the system's apt configuration and package lists stay untouched.
apt_dir=$deps/apt
apt_options=(
    -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
    -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
)

write_source_list() {
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    local out=$apt_dir/sources.list.d/debian-src.sources
    : >"$out"
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # Only stanzas of this release's own suites (bookworm, bookworm-updates, -security).
        awk -v RS= -v ORS='\n\n' -v release="$codename" '
            match($0, /(^|\n)Suites:[^\n]*/) {
                n = split(substr($0, RSTART, RLENGTH), words, /[ \t\n]+/)
                for (i = 1; i <= n; i++)
                    if (words[i] ~ ("^" release "(-updates|-security)?$")) { print; next }
            }' "$file" | sed -E 's/^Types:.*/Types: deb-src/' >>"$out"
    done
    local list=$apt_dir/sources.list.d/debian-src.list
    : >"$list"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        # "deb [options] URI suite components" lines of this release's own suites.
        local entry="([^[:space:]]+[[:space:]]+$codename(-updates|-security)?[[:space:]].*)"
        sed -nE "s/^deb([[:space:]]+(\[[^]]*\]))?[[:space:]]+$entry/deb-src \2 \3/p" "$file" >>"$list"
    done
    [ -s "$out" ] || [ -s "$list" ] ||
        die "no Debian entry in the system's apt sources to take deb-src from"
}

# Once a run: sources are fetched in subshells, so the mark is a file holding this run's $$.
update_source_lists() {
    [ "$(cat "$apt_dir/updated-by" 2>/dev/null)" = "$$" ] && return
    write_source_list
    log "updating the source package lists (in $apt_dir)"
    apt-get "${apt_options[@]}" update -qq
    echo "$$" >"$apt_dir/updated-by"
}

# The source version of the Debian package $1 that the Linux build uses: the installed one, else
# the one apt would install (less a binary-only rebuild's "+bN").
linux_version() {
    local version
    version=$(dpkg-query -W -f='${source:Version}' "$1" 2>/dev/null || true)
    if [ -z "$version" ]; then
        version=$(apt-cache policy "$1" | awk '/Candidate:/ { print $2 }')
        version=${version%+b[0-9]*}
    fi
    [ -n "$version" ] && [ "$version" != "(none)" ] || die "no version of $1 is known to apt"
    echo "$version"
}

# Downloads and unpacks source package $1 at version $2 into $deps/src/$1_$2 and
# prints the unpacked directory. Files apt downloads are checked against the signed index; a
# missing detached upstream signature (.asc) alone does not stop the unpacking. When the archive
# no longer serves that exact Debian revision, the newest revision of the same upstream version
# is taken instead, with a warning.
fetch_source() {
    local name=$1 version=$2
    local dir=$deps/src/${name}_$version
    if [ -f "$dir.instead" ]; then
        log "note: $name $version was not served; $(cat "$dir.instead") is used instead"
        fetch_source "$name" "$(cat "$dir.instead")"
        return
    fi
    local unpacked
    unpacked=$(find "$dir" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -n 1)
    if [ -n "$unpacked" ]; then
        echo "$unpacked"
        return
    fi
    update_source_lists
    mkdir -p "$dir"
    log "fetching the source of $name $version"
    (cd "$dir" && apt-get "${apt_options[@]}" source -qq --download-only "$name=$version") \
        2>"$dir/apt.err" || grep -v unsandboxed "$dir/apt.err" >&2 || true
    local dsc=$dir/${name}_${version#*:}.dsc
    if [ -f "$dsc" ] && ! missing_source_files "$dsc" | grep -qv '\.asc$'; then
        (cd "$dir" && dpkg-source --no-check -x "$(basename "$dsc")" >/dev/null)
    else
        rm -rf "$dir"
        local other
        other=$(other_revision "$name" "$version") ||
            die "the source of $name $version cannot be downloaded, nor another revision of it"
        log "warning: $name $version is not served; using $other of the same upstream version"
        echo "$other" >"$dir.instead"
        fetch_source "$name" "$other"
        return
    fi
    find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

# The files that a .dsc lists and that are not in its directory.
missing_source_files() {
    local dsc=$1 file
    for file in $(awk '/^Files:/ { f = 1; next } /^[^ ]/ { f = 0 } f { print $3 }' "$dsc"); do
        [ -f "$(dirname "$dsc")/$file" ] || echo "$file"
    done
}

# The newest other Debian revision of source package $1 with the upstream version of $2.
other_revision() {
    local name=$1 version=$2 upstream=${2%-*} candidate best=""
    for candidate in $(apt-cache "${apt_options[@]}" showsrc "$name" | awk '/^Version:/ { print $2 }'); do
        [ "$candidate" != "$version" ] && [ "${candidate%-*}" = "$upstream" ] || continue
        if [ -z "$best" ] || dpkg --compare-versions "$candidate" gt "$best"; then best=$candidate; fi
    done
    [ -n "$best" ] && echo "$best"
}

# tl::expected is header-only: Debian's header and its relocatable CMake package, copied into the
# prefix so that the build for the other platform finds it without looking into the Linux /usr.
# Their times are kept, so that the game is not recompiled for a fresh copy.
install_expected() {
    mkdir -p "$prefix/include" "$prefix/share/cmake"
    cp -rp /usr/include/tl "$prefix/include/"
    cp -rp /usr/share/cmake/tl-expected "$prefix/share/cmake/"
}

# --- Building the libraries into $prefix. A stamp per library records the source version and the
# options it was built with; a library whose stamp matches is not built again.
stamp_matches() {
    [ -f "$prefix/stamps/$1" ] && [ "$(cat "$prefix/stamps/$1")" = "$2" ]
}

write_stamp() {
    mkdir -p "$prefix/stamps"
    echo "$2" >"$prefix/stamps/$1"
}

# build_library NAME RECIPE COMMAND...: runs COMMAND (which builds and installs the library into
# $prefix, in the folder $deps/build/NAME made empty for it) unless the stamp of NAME says RECIPE
# was built already. Its output goes to $deps/build/NAME.log; the time it took is told.
build_library() {
    local name=$1 recipe=$2
    shift 2
    stamp_matches "$name" "$recipe" && return
    rm -f "$prefix/stamps/$name"
    log "building $name for $platform"
    local build=$deps/build/$name started=$SECONDS
    rm -rf "$build"
    mkdir -p "$build"
    "$@" >"$deps/build/$name.log" 2>&1 || die "building $name failed; see $deps/build/$name.log"
    log "built $name in $((SECONDS - started)) s"
    write_stamp "$name" "$recipe"
}

# cmake_library NAME SOURCE_DIR CMAKE_OPTIONS...: configures, builds and installs one library.
cmake_library() {
    local name=$1 source=$2
    shift 2
    build_library "$name" "$source $*" configure_build_install "$source" "$deps/build/$name" "$@"
}

configure_build_install() {
    local source=$1 build=$2
    shift 2
    "${cmake_configure[@]}" -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" "$@" &&
        cmake --build "$build" -j "$jobs" &&
        cmake --install "$build"
}
