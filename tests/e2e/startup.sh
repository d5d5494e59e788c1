#!/usr/bin/env bash
# The real program on a virtual display: it starts on a demo database, takes a call while the
# login window is still open (the devices are live before the login), logs in through the
# keyboard, and shows the call in today's list.
#   startup.sh BUILD_DIR [SCREENSHOT_DIR]
set -euo pipefail
build=$1
shots=${2:-}
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export ZOZIR_CALL_SOCKET="zozir-e2e-$$"
unset QT_QPA_PLATFORM # a real X display, as the dealer has
# Its own home and folders, never the user's; a UTF-8 locale whatever the caller has, as the
# window titles searched for are Turkish.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/run"
export LC_ALL=C.UTF-8
unset LANGUAGE
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
db="$work/zurudu.db"

password=$(env -u DISPLAY -u QT_QPA_PLATFORM "$build/src/app/zozir" --demo --db "$db" --data "$work" |
  sed -n 's/^Şifre: //p')
[ -n "$password" ] || { echo "demo password missing"; exit 1; }

"$build/src/app/zozir" --db "$db" --data "$work" &
pid=$!
login=""
for _ in $(seq 1 100); do
  login=$(xdotool search --name "Kullanıcı Girişi" 2>/dev/null | head -1 || true)
  [ -n "$login" ] && break
  sleep 0.1
done
[ -n "$login" ] || { echo "login window did not appear"; exit 1; }

# A call while the login window is open is logged at once.
"$build/src/app/zozir-call" "+90 555 000 11 22" --line 1
count=$(sqlite3 "$db" "SELECT COUNT(*) FROM arayanlar WHERE tel = '05550001122'")
[ "$count" = "1" ] || { echo "call during login not logged ($count)"; exit 1; }

xdotool windowfocus --sync "$login" 2>/dev/null || xdotool windowfocus "$login"
sleep 0.3
xdotool type --delay 20 "demo"
xdotool key Return
xdotool type --delay 20 "$password"
if [ -n "$shots" ]; then mkdir -p "$shots" && import -window root "$shots/e2e_giris.png"; fi
xdotool key Return

main=""
for _ in $(seq 1 100); do
  main=$(xdotool search --name "Abone Takip Programı \[" 2>/dev/null | head -1 || true)
  [ -n "$main" ] && break
  sleep 0.1
done
[ -n "$main" ] || { echo "main window did not appear after the login"; exit 1; }
title=$(xdotool getwindowname "$main")
case "$title" in
  *"[10482-ÖZKARDEŞLER TÜP & SU]"*) ;;
  *) echo "unexpected title: $title"; exit 1 ;;
esac
sleep 0.5
if [ -n "$shots" ]; then import -window root "$shots/e2e_ana.png"; fi
kill -0 "$pid" || { echo "program ended"; exit 1; }
echo "e2e: ok ($title)"
