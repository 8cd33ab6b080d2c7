#!/bin/sh
# Retakes docs/menu_bar.png and docs/login.png on a virtual X server: the two
# screenshot tests run with Qt's xcb platform, show the windows for real and
# capture the screen with ImageMagick's import. No window manager runs, so the
# windows have no title bars.
#   tools/screenshots/take.sh [build-dir]      (default: build)
# The login picture goes to docs/ of the tree the build was configured from.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}

for tool in xvfb-run import; do
  command -v "$tool" >/dev/null || { echo "take.sh: $tool is missing" >&2; exit 1; }
done
cmake --build "$build" --target test_shell_startup test_shell_users

export QT_QPA_PLATFORM=xcb QEL_DOCS_DIR="$root/docs" QEL_WRITE_DOCS=1
XDG_RUNTIME_DIR=$(mktemp -d)  # Qt wants its own 0700 folder
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
# A white root window, so that the margin left round a popup is white.
shoot() { timeout 120 xvfb-run -a -s "-screen 0 1024x768x24 -wr" "$@"; }
shoot "$build/tests/shell/startup/test_shell_startup" --gtest_filter='Screenshot.*'
shoot "$build/tests/shell/users/test_shell_users" \
  --gtest_filter='WindowsTest.LoginFormFirstPasswordAndBackspace'
echo "take.sh: wrote $root/docs/menu_bar.png and docs/login.png"
