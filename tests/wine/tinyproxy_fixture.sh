#!/bin/bash
# Test fixture: a tinyproxy with basic authentication on 127.0.0.1 for the
# proxied requests of the HTTP client's Wine tests, which cannot start Linux
# programs themselves.
#   tinyproxy_fixture.sh start <folder>   picks a free port, starts the proxy and
#                                         writes "<port> <user> <password>" to <folder>/proxy.txt
#   tinyproxy_fixture.sh stop <folder>    ends that proxy
set -u
action=$1
folder=$2
user=vellumo
password=proxy-pass-$RANDOM$RANDOM

stop() {
  if [ -f "$folder/pid" ]; then
    kill "$(cat "$folder/pid")" 2>/dev/null || true
    rm -f "$folder/pid"
  fi
  rm -f "$folder/proxy.txt"
}

# True when 127.0.0.1:<port> accepts a connection.
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

start() {
  stop
  mkdir -p "$folder"
  for _ in $(seq 20); do
    local port=$((20000 + RANDOM % 40000))
    listening "$port" && continue
    cat >"$folder/tinyproxy.conf" <<EOF
Port $port
Listen 127.0.0.1
Timeout 30
Allow 127.0.0.1
BasicAuth $user $password
MaxClients 20
LogLevel Info
LogFile "$folder/tinyproxy.log"
EOF
    # In the foreground (-d) as our own child, detached from CTest's output.
    setsid tinyproxy -d -c "$folder/tinyproxy.conf" </dev/null >>"$folder/tinyproxy.out" 2>&1 &
    local pid=$!
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break   # the port was taken after all: try another
      if listening "$port"; then
        echo "$pid" >"$folder/pid"
        echo "$port $user $password" >"$folder/proxy.txt"
        echo "tinyproxy $pid on 127.0.0.1:$port"
        return 0
      fi
      sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
  done
  echo "tinyproxy did not start; see $folder/tinyproxy.log" >&2
  return 1
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop <folder>" >&2; exit 2 ;;
esac
