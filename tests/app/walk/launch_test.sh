#!/usr/bin/env bash
# ./run hands the window its launch credential where only the user can read it, and the window signs in with it.
# Usage: launch_test.sh RUN-SCRIPT PROGRAM-FOLDER
set -euo pipefail
run=$1
bin=$2

home=$(mktemp -d)
launcher=
window=
finish() {
    [[ -z $window ]] || kill "$window" 2>/dev/null || true
    [[ -z $launcher ]] || wait "$launcher" 2>/dev/null || true
    rm -rf "$home"
}
trap finish EXIT
fail() {
    echo "FAILED: $*" >&2
    cat "$home/run.log" >&2 || true
    exit 1
}

# A home of its own: the store, the settings, the port file and the window's instance are the test's alone.
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime TMPDIR=$home
export USER=launch-test QUORVIK_USER=walker QUORVIK_BIN=$bin QT_QPA_PLATFORM=offscreen
mkdir -m 700 "$XDG_RUNTIME_DIR"
"$run" >"$home/run.log" 2>&1 &
launcher=$!

for _ in $(seq 300); do
    window=$(pgrep -P "$launcher" -x quorvik || true)
    [[ -n $window ]] && break
    sleep 0.1
done
[[ -n $window ]] || fail "./run started no window"

command_line=$(tr '\0' ' ' <"/proc/$window/cmdline")
credential=$(tr '\0' '\n' <"/proc/$window/environ" | sed -n 's/^QUORVIK_LAUNCH_CREDENTIAL=//p')
[[ ${#credential} -eq 36 ]] || fail "the window's environment holds no launch credential"
[[ $command_line == *"quorvik:?service=http://127.0.0.1:"* ]] || fail "the launch link is missing: $command_line"
[[ $command_line != *"$credential"* && $command_line != *feature* ]] || fail "the credential is on the command line"

state=$(stat -c %a "$XDG_RUNTIME_DIR/quorvik-$(id -u)")
[[ $state == 700 ]] || fail "the folder of the port file has mode $state"
port=$(cat "$XDG_RUNTIME_DIR/quorvik-$(id -u)/service.port")
port_hex=$(printf '%04X' "$port")

# Signed in, the window keeps its hub connection open to the service.
window_sockets() {
    local fd
    for fd in /proc/"$window"/fd/*; do
        readlink "$fd" 2>/dev/null | sed -n 's/^socket:\[\([0-9]*\)\]$/\1/p'
    done
}
hub_connected() {
    local inodes
    inodes=$(window_sockets | paste -sd '|')
    [[ -n $inodes ]] || return 1
    # Established (state 01) connections to the service's port, by their socket's inode.
    awk -v port=":$port_hex" -v inodes="^($inodes)\$" \
        '$3 ~ port"$" && $4 == "01" && $10 ~ inodes { found = 1 } END { exit !found }' /proc/net/tcp
}
signed_in=
for _ in $(seq 300); do
    kill -0 "$window" 2>/dev/null || fail "the window ended"
    if hub_connected; then
        signed_in=1
        break
    fi
    sleep 0.1
done
[[ -n $signed_in ]] || fail "the window never connected to the hub"

# The credential was used up by the window's sign-in: asked again, the service gives no token for it.
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf 'GET /v1 HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nX-UUID: %s\r\n\r\n' "$port" "$credential" >&3
length=0
while IFS= read -r -t 10 line <&3 && [[ $line != $'\r' ]]; do
    [[ ${line,,} =~ ^content-length:\ *([0-9]+) ]] && length=${BASH_REMATCH[1]}
done
answer=
((length == 0)) || IFS= read -r -t 10 -N "$length" answer <&3 || true
exec 3<&-
[[ $answer == *'"uri"'* ]] || fail "the service did not answer: $answer"
[[ $answer != *'"token"'* ]] || fail "the launch credential was still good after the window signed in"
echo "the window signed in with a credential that its command line does not show"
