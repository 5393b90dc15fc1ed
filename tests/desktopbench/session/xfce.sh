# shellcheck shell=bash disable=SC2154  # sourced by desktop-session, which sets dir and here
# Sourced by desktop-session: starts xfwm4 and xfce4-panel, light or dark; see there.

start_xfce() { # start_xfce light|dark
  start_buses
  start_xvfb 1280 800
  export XDG_CURRENT_DESKTOP=XFCE VANTOR_SCREEN=1280x800
  local channels=$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml
  mkdir -p "$channels"
  local dark=false
  [ "$1" = dark ] && dark=true
  local icon=${VANTOR_ICON_SIZE:-22}
  local panel=$((icon + 6 > 28 ? icon + 6 : 28))
  sed -e "s|<property name=\"panel-1\"|<property name=\"dark-mode\" type=\"bool\" value=\"$dark\"/>\n    &|" \
    -e "s|name=\"icon-size\" type=\"uint\" value=\"22\"|name=\"icon-size\" type=\"uint\" value=\"$icon\"|" \
    -e "s|name=\"size\" type=\"uint\" value=\"28\"|name=\"size\" type=\"uint\" value=\"$panel\"|" \
    "$here/../xfce4-panel.xml" >"$channels/xfce4-panel.xml"
  spawn xfwm4 xfwm4 --compositor=off
  spawn panel xfce4-panel --disable-wm-check
  wait_for 20 watcher_has_host || die "xfce4-panel's tray did not register"
  wait_for 20 strip_drawn 14 || die "xfce4-panel was not drawn"
}
