# shellcheck shell=bash disable=SC2154  # sourced by desktop-session, which sets dir and here
# Sourced by desktop-session: starts lxqt-panel as it comes, on xfwm4; see there.

start_lxqt() {
  start_buses
  start_xvfb 1280 800
  export XDG_CURRENT_DESKTOP=LXQt VANTOR_SCREEN=1280x800
  mkdir -p "$XDG_CONFIG_HOME/lxqt"
  # lxqt-panel as it comes (at the bottom, its own dark theme), its tray right of a spacer.
  cat >"$XDG_CONFIG_HOME/lxqt/panel.conf" <<EOF
panels=panel1

[panel1]
plugins=spacer,statusnotifier
position=Bottom
iconSize=${VANTOR_ICON_SIZE:-22}
desktop=0

[spacer]
type=spacer
expandable=true

[statusnotifier]
alignment=Right
type=statusnotifier
EOF
  spawn xfwm4 xfwm4 --compositor=off
  spawn panel lxqt-panel
  wait_for 20 watcher_has_host || die "lxqt-panel's status notifier did not register"
  # Its default background is black like the bare screen: wait for its window instead.
  wait_for 20 xdotool search --onlyvisible --classname lxqt-panel || die "lxqt-panel did not show"
  sleep 0.5
}
