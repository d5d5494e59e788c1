#!/usr/bin/env bash
# Runs the credential-store test against a real gnome-keyring: a private D-Bus session and a
# keyring daemon of its own (home in a temporary folder, unlocked with a throw-away password),
# never the desktop's.
#   keyring.sh CORE_TESTS
set -euo pipefail
tests=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
exec dbus-run-session -- bash -c '
  eval "$(printf "%s" sinama | gnome-keyring-daemon --unlock --components=secrets)"
  trap "kill \$GNOME_KEYRING_PID 2>/dev/null || true" EXIT
  ZOZIR_TEST_KEYRING=1 "$0" --gtest_filter="DesktopKeyringTest.*"
' "$tests"
