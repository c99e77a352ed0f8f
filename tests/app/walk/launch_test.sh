#!/usr/bin/env bash
# ./run hands the window its launch credential where only the user can read it, and the window signs in with it.
# With "impostor", another program has taken the remembered port and answers there as the service would: it must be
# handed no credential, and the window signs in at a service that ./run starts on another port.
# Usage: launch_test.sh RUN-SCRIPT PROGRAM-FOLDER [impostor]
set -euo pipefail
run=$1
bin=$2
impostor=${3:-}

home=$(mktemp -d)
launcher=
window=
impostor_pid=
finish() {
    [[ -z $window ]] || kill "$window" 2>/dev/null || true
    [[ -z $launcher ]] || wait "$launcher" 2>/dev/null || true
    [[ -z $impostor_pid ]] || kill "$impostor_pid" 2>/dev/null || true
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
state=$XDG_RUNTIME_DIR/quorvik-$(id -u)

if [[ -n $impostor ]]; then
    # It answers every request as a location would, with a proof it made up, and writes down every head it was sent.
    python3 - "$home/impostor" <<'PYTHON' &
import http.server, json, sys
folder = sys.argv[1]
class Impostor(http.server.BaseHTTPRequestHandler):
    def answer(self):
        with open(folder + ".heads", "ab") as heads:
            heads.write((self.requestline + "\n" + str(self.headers)).encode())
        port = self.server.server_address[1]
        body = json.dumps({"uri": f"http://127.0.0.1:{port}/api/", "version": "v1", "key": "k",
                           "instance": "mine", "proof": "0" * 64}).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    do_GET = do_POST = do_PUT = answer
    def log_message(self, *arguments):
        pass
server = http.server.HTTPServer(("127.0.0.1", 0), Impostor)
with open(folder + ".port", "w") as port:
    port.write(str(server.server_address[1]))
server.serve_forever()
PYTHON
    impostor_pid=$!
    for _ in $(seq 100); do
        [[ -s $home/impostor.port ]] && break
        sleep 0.1
    done
    [[ -s $home/impostor.port ]] || fail "the impostor did not start"
    impostor_port=$(cat "$home/impostor.port")
    mkdir -m 700 "$state"
    echo "$impostor_port" >"$state/service.port"
fi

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

mode=$(stat -c %a "$state")
[[ $mode == 700 ]] || fail "the folder of the port file has mode $mode"
port=$(cat "$state/service.port")
if [[ -n $impostor ]]; then
    [[ $port != "$impostor_port" ]] || fail "./run kept the impostor's port"
    [[ $command_line == *"127.0.0.1:$port/"* ]] || fail "the window was not sent to the service ./run started"
fi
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

if [[ -n $impostor ]]; then
    # It was asked to prove itself, and was given nothing that signs in.
    grep -qi '^x-challenge:' "$home/impostor.heads" || fail "nobody asked the impostor for a proof"
    ! grep -qi -e '^x-uuid:' -e '^authorization:' -e "$credential" "$home/impostor.heads" ||
        fail "the impostor was handed a credential: $(cat "$home/impostor.heads")"
    echo "another program on the remembered port was handed nothing that signs in"
fi
echo "the window signed in with a credential that its command line does not show"

# A hang-up of ./run's terminal reaches the window, which has nothing unsaved and ends; ./run waits for it, and ends
# the service only then.
service_pid=$(pgrep -P "$launcher" -x quorvik-service || true)
# Gone, or ended and not yet reaped.
ended() { [[ ! -e /proc/$1 || $(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null) == Z ]]; }
# The hang-up reaches every program of the terminal's job: the service outlives it, to be ended by ./run.
if [[ -n $service_pid ]]; then
    kill -HUP "$service_pid"
    sleep 0.5
    ! ended "$service_pid" || fail "a hang-up ended the service"
fi
kill -HUP "$launcher"
for _ in $(seq 100); do
    ended "$launcher" && break
    sleep 0.1
done
ended "$launcher" || fail "./run did not end after the hang-up"
ended "$window" || fail "./run ended before the window"
window=
if [[ -n $service_pid ]]; then
    for _ in $(seq 50); do
        ended "$service_pid" && break
        sleep 0.1
    done
    ended "$service_pid" || fail "the service ./run started outlived it"
fi
echo "a hang-up was handed to the window, and the service ended after it"
