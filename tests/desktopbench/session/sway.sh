# shellcheck shell=bash disable=SC2154  # sourced by desktop-session, which sets dir and here
# Sourced by desktop-session: starts sway with waybar, headless, and its XWayland; see there.

start_sway() {
  start_buses
  export XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland VANTOR_SCREEN=1366x768
  export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman
  mkdir -p "$XDG_CONFIG_HOME/sway" "$XDG_CONFIG_HOME/waybar"
  cat >"$XDG_CONFIG_HOME/sway/config" <<EOF
output HEADLESS-1 resolution 1366x768
xwayland enable
exec env > $dir/compositor-env
bar {
  swaybar_command waybar
}
EOF
  cat >"$XDG_CONFIG_HOME/waybar/config" <<EOF
{ "layer": "top", "position": "top", "height": 26, "modules-left": ["sway/workspaces"],
  "modules-right": ["tray"], "tray": { "icon-size": ${VANTOR_ICON_SIZE:-22}, "spacing": 6 } }
EOF
  spawn sway sway
  wait_for 20 test -s "$dir/compositor-env" || die "sway did not start"
  local line
  for name in WAYLAND_DISPLAY SWAYSOCK; do
    line=$(grep "^$name=" "$dir/compositor-env") || die "sway gave no $name"
    export "${line?}"
  done
  wait_for 20 watcher_has_host || die "waybar's tray did not register"
  # XWayland starts with the first X client; its display is the lowest free number.
  local display
  display=$(swaymsg -t get_version >/dev/null && grep -o 'DISPLAY=:[0-9]*' "$dir/compositor-env" | head -1)
  [ -n "$display" ] || die "sway gave no DISPLAY"
  export "${display?}"
  wait_for 20 xprop -root _NET_SUPPORTED || die "XWayland did not start"
  wait_for 20 strip_drawn 12 || die "waybar was not drawn"
}
