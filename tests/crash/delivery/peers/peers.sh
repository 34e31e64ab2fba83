#!/usr/bin/env bash
# Starts or stops the delivery tests' peers (delivery_peers.py) for one test program.
# peers.sh start DIR | peers.sh stop DIR
set -euo pipefail
action="$1" dir="$2"
here="$(cd "$(dirname "$0")" && pwd)"

make_certificates() {
  # A test CA and a server certificate for DNS:localhost signed by it.
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Tessalo Test CA" \
    -keyout "$dir/ca.key" -out "$dir/ca.pem" 2>/dev/null
  openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" \
    -keyout "$dir/server.key" -out "$dir/server.csr" 2>/dev/null
  printf 'subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' \
    >"$dir/server.ext"
  openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca.key" \
    -CAcreateserial -days 2 -extfile "$dir/server.ext" -out "$dir/server.pem" 2>/dev/null
  openssl x509 -in "$dir/ca.pem" -outform DER -out "$dir/ca.der"
  # Signed by a CA nobody trusts: the same name, another key.
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost" \
    -keyout "$dir/untrusted.key" -out "$dir/untrusted.pem" 2>/dev/null
}

case "$action" in
  start)
    "$0" stop "$dir" || true
    rm -rf "$dir" && mkdir -p "$dir"
    make_certificates
    setsid /usr/bin/python3 "$here/delivery_peers.py" "$dir" >"$dir/peers.log" 2>&1 </dev/null &
    echo $! >"$dir/pid"
    for _ in $(seq 200); do
      [ -f "$dir/ports.txt" ] && exit 0
      kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
      sleep 0.05
    done
    cat "$dir/peers.log" >&2
    exit 1
    ;;
  stop)
    [ -f "$dir/pid" ] && kill "$(cat "$dir/pid")" 2>/dev/null || true
    rm -f "$dir/pid"
    ;;
esac
