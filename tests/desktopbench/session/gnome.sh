# shellcheck shell=bash disable=SC2154  # sourced by desktop-session, which sets dir and here
# Sourced by desktop-session: starts GNOME Shell on X11, with or without the AppIndicator extension; see there.

start_gnome() { # start_gnome with|without: the AppIndicator extension
  start_buses system
  start_xvfb 1366 768
  export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11 DESKTOP_SESSION=gnome VANTOR_SCREEN=1366x768
  # The bench's own extension lets screenshots through the shell.
  local bench=vantor-bench@vantor.invalid
  mkdir -p "$XDG_DATA_HOME/gnome-shell/extensions/$bench"
  cp "$here/gnome-bench-extension/"* "$XDG_DATA_HOME/gnome-shell/extensions/$bench/"
  local extensions="['$bench']"
  [ "$1" = with ] && extensions="['$bench', 'ubuntu-appindicators@ubuntu.com']"
  gsettings set org.gnome.shell enabled-extensions "$extensions"
  gsettings set org.gnome.shell welcome-dialog-last-shown-version "'99'"
  gsettings set org.gnome.desktop.interface enable-animations false
  gsettings set org.gnome.desktop.interface enable-hot-corners false
  # Without a display manager the shell says so in a banner over the top bar at start.
  gsettings set org.gnome.desktop.lockdown disable-lock-screen true
  gsettings set org.gnome.desktop.notifications show-banners false
  spawn shell gnome-shell --x11 --replace
  wait_for 60 on_bus org.gnome.Shell || die "GNOME Shell did not come up"
  if [ "$1" = with ]; then
    wait_for 30 watcher_has_host || die "the AppIndicator extension's host did not register"
  fi
  # The overview shows at start, and it may come after the shell is on the bus: a user's
  # first click closes it; here the shell is told to hide it until it stays hidden.
  local calm=0
  for _ in $(seq 60); do
    gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell --method org.gnome.Shell.Eval \
      'Main.overview.hide(); Main.overview.visible' >/dev/null 2>&1
    if overview_gone; then calm=$((calm + 1)); else calm=0; fi
    [ $calm -ge 4 ] && break
    sleep 0.5
  done
  [ $calm -ge 4 ] || die "GNOME Shell's overview stayed"
  # The wallpaper comes last (a flat grey until then).
  wait_for 30 row_varied 400 || die "GNOME Shell drew no wallpaper"
}

# The screen's row has many colours (a picture, not a flat fill).
row_varied() { # row_varied Y
  local shot=$dir/varied.png
  shoot "$shot" || return 1
  [ "$(convert "$shot" -crop "x1+0+$1" +repage -format %k info: 2>/dev/null)" -gt 10 ]
}

overview_gone() {
  dbus-send --session --print-reply --dest=org.gnome.Shell /org/gnome/Shell org.freedesktop.DBus.Properties.Get \
    string:org.gnome.Shell string:OverviewActive 2>/dev/null | grep -q "boolean false"
}
