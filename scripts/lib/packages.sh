# shellcheck shell=bash
# Sourced by every script that needs Debian packages: one way to install them, from the system's
# apt sources, through sudo when not run as root. Says nothing when every package is there.

# What running the real game under our own X server and looking at it needs: the server, xdotool
# and xprop, the compiler and X11 headers of tests/e2e/xprobe.c, and ImageMagick for screenshots.
screen_check_packages=(xvfb xauth xdotool x11-utils imagemagick libx11-dev gcc)

# install_packages PACKAGE...: installs those that are not installed yet, naming them after the
# running script's name on standard error. Returns 1 when apt-get fails.
install_packages() {
    local missing=() package status
    for package in "$@"; do
        status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
        [ "$status" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "${0##*/}: installing ${missing[*]}" >&2
    # Through env, so that sudo's fresh environment keeps apt from asking questions too.
    local apt_get=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
    "${apt_get[@]}" update -qq &&
        "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
        { echo "${0##*/}: apt-get could not install ${missing[*]}" >&2; return 1; }
}
