# shellcheck shell=bash disable=SC2154  # sourced by desktop-session, which sets dir and here
# Sourced by desktop-session: starts KDE Plasma on X11 (kwin_x11, kded5, plasmashell with its
# first-start layout: a bottom panel with the system tray); see there.

start_kde() {
  start_buses system
  start_xvfb 1366 768
  export XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true XDG_SESSION_TYPE=x11
  export DESKTOP_SESSION=plasma VANTOR_SCREEN=1366x768
  # No first-start tours, no screen locker, Plasma's widgets drawn without OpenGL.
  export QT_QUICK_BACKEND=software
  mkdir -p "$XDG_CONFIG_HOME"
  printf '[Daemon]\nAutolock=false\nLockOnResume=false\n' >"$XDG_CONFIG_HOME/kscreenlockerrc"
  printf '[Compositing]\nEnabled=false\n' >"$XDG_CONFIG_HOME/kwinrc"
  dbus-update-activation-environment DISPLAY XDG_CURRENT_DESKTOP KDE_SESSION_VERSION KDE_FULL_SESSION \
    QT_QUICK_BACKEND >/dev/null 2>&1
  spawn kwin kwin_x11
  spawn kded kded5
  wait_for 30 on_bus org.kde.kded5 || die "kded5 did not come up"
  # plasmashell gives up without the activity manager: the bus starts it when asked.
  dbus-send --session --print-reply --dest=org.kde.ActivityManager /ActivityManager org.freedesktop.DBus.Peer.Ping \
    >/dev/null 2>&1
  wait_for 30 on_bus org.kde.ActivityManager || die "kactivitymanagerd did not come up"
  spawn plasma plasmashell
  wait_for 90 watcher_has_host || die "Plasma's system tray did not register"
  wait_for 60 xdotool search --onlyvisible --classname plasmashell || die "Plasma's panel did not show"
  wait_for 30 strip_drawn 745 || die "Plasma's panel was not drawn"
  sleep 2
}
