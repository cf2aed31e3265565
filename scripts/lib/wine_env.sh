# Sourced by the scripts: a Wine prefix under a Chinese locale, an X display
# (Xvfb when there is none) and one wineserver kept running for the prefix.
#
# The shipped programs are 32-bit. Some kernels cannot run 32-bit Linux
# programs at all (no IA-32 emulation), and then neither can wine32: there the
# Wine tests run the x86_64 build of the same sources under wine64. Either way
# a probe program must print, so a loader that runs nothing fails loudly.

# Sets WINE_ARCH (i686 or x86_64) and WINE (the loader to use).
wine_env_pick_arch() {
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then
    WINE_ARCH=i686 WINE=/usr/lib/wine/wine
  elif /usr/lib/wine/wine64 --version >/dev/null 2>&1; then
    WINE_ARCH=x86_64 WINE=/usr/lib/wine/wine64
    echo "wine_env: this kernel cannot run 32-bit programs; Wine tests use the x86_64 build" >&2
  else
    echo "wine_env: no Wine loader runs on this machine" >&2
    return 1
  fi
  export WINE WINE_ARCH WINELOADER=$WINE
}

wine_env_start() {
  export WINEPREFIX="$1"
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko install prompts
  export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  [ -n "${WINE:-}" ] || wine_env_pick_arch || return 1

  if [ -z "${DISPLAY:-}" ]; then
    # Several work trees may run tests at once: take a display nobody holds.
    local number display
    for number in $(shuf -i 90-189); do [ -e "/tmp/.X$number-lock" ] || break; done
    display=:$number
    Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
    WINE_ENV_XVFB_PID=$!
    export DISPLAY=$display
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  fi

  local fresh=0
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    fresh=1
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot -i >/dev/null 2>&1 || true
    wineserver -w
  fi
  # Wine draws caption buttons, check marks and scroll arrows with its font
  # Marlett. Debian ships it in fonts-wine, in a folder this Wine does not
  # search, so the prefix's font folder gets a copy.
  local marlett=/usr/share/wine/fonts/marlett.ttf
  if [ -f "$marlett" ] && [ -d "$WINEPREFIX/drive_c/windows/Fonts" ]; then
    cp -n "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/"
  fi
  # A virtual desktop: hiding a window costs no waiting and captions are drawn.
  # VELLUMO_WINE_DESKTOP sets its size (the screenshots of scaled windows need
  # more room).
  # The Chinese dialog fonts are drawn with WenQuanYi Micro Hei, which stays
  # legible at dialog sizes. A new prefix gets Wine's light visual style
  # active, which the themed drawing tests need (scripts/screens switches it
  # later in its own prefix). The desktop and the style are chosen when
  # Wine's explorer starts, so Wine is restarted after the settings.
  local settings="$WINEPREFIX/vellumo-settings.reg" style=()
  [ $fresh -eq 0 ] || style=('[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]'
    '"ThemeActive"="1"' '"DllName"="C:\\windows\\resources\\themes\\light\\light.msstyles"'
    '"ColorName"="Blue"' '"SizeName"="NormalSize"' '')
  printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Explorer]' '"Desktop"="Default"' '' \
    '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]' "\"Default\"=\"${VELLUMO_WINE_DESKTOP:-1024x768}\"" '' \
    '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
    '"SimSun"="WenQuanYi Micro Hei"' '"宋体"="WenQuanYi Micro Hei"' \
    '"Microsoft YaHei"="WenQuanYi Micro Hei"' '' "${style[@]}" |
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$settings"
  "$WINE" regedit /S "Z:${settings//\//\\}" >/dev/null 2>&1
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w
  wineserver -p >/dev/null 2>&1 || true

  local probe
  probe=$("$WINE" cmd /c echo wine-ok 2>/dev/null | tr -d '\r')
  if [ "$probe" != "wine-ok" ]; then
    echo "wine_env: Wine runs no program here (is wine32:i386 installed?)" >&2
    return 1
  fi
}

wine_env_stop() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k >/dev/null 2>&1 || true
  if [ -n "${WINE_ENV_XVFB_PID:-}" ]; then
    kill "$WINE_ENV_XVFB_PID" >/dev/null 2>&1 || true
    unset DISPLAY  # it named our Xvfb, which is gone
  fi
  WINE_ENV_XVFB_PID=
}
