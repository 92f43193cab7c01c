#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The demo as a mock service: kvgen writes the calculator's project, make builds it, and
# "calc_demo --serve 0" serves on a free port until it is stopped. A request of Add posted to it
# gets an AddResponse with status 200, also while 64 clients trickle requests (none of which is
# answered or ended first: they hold no worker), an unknown message a fault; SIGINT ends it with
# status 0.
#   demo_serve_run.sh KVGEN WSDL WORK_DIR
set -euo pipefail
kvgen=$1 wsdl=$2 work=$3
project="$work/project"
rm -rf "$work"
mkdir -p "$work"
"$kvgen" --out "$project" calc "$wsdl" >"$work/kvgen.txt"
. "$(dirname "$0")/prebuilt_support.sh"
use_prebuilt_support "$project"
(cd "$project" && make --no-print-directory "${prebuilt_make_args[@]}" >"$work/make.txt" 2>&1) ||
  { cat "$work/make.txt"; exit 1; }
# the file stands before the demo starts: the loop below may read it before the demo's shell opens it
: >"$work/serve.txt"
(cd "$project" && exec ./calc_demo --serve 0 >>"$work/serve.txt" 2>&1) &
demo=$!
trap 'kill -9 $demo 2>/dev/null || true' EXIT
# The port it names once it listens; the loop ends when the line is there or the demo has ended.
port=
for _ in $(seq 600); do
  port=$(sed -n 's/^demo: the server thread listens on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/serve.txt")
  [ -n "$port" ] && grep -q '^demo: serving every operation' "$work/serve.txt" && break
  kill -0 $demo 2>/dev/null || { cat "$work/serve.txt"; echo "the demo ended before it served"; exit 1; }
  sleep 0.1
done
[ -n "$port" ] || { cat "$work/serve.txt"; echo "the demo never said its port"; exit 1; }
post() { # SOAP action, body; prints the status and the answer
  curl -s --max-time 120 -o "$work/answer.xml" -w '%{http_code}' -H 'Content-Type: text/xml; charset=utf-8' \
    -H "SOAPAction: \"$1\"" --data-binary "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:c=\"urn:kelvane:calculator\"><soap:Body>$2</soap:Body></soap:Envelope>" \
    "http://127.0.0.1:$port/calculator"
}
status=$(post 'urn:kelvane:calculator#Add' '<c:Add><c:a>2</c:a><c:b>3</c:b></c:Add>')
if [ "$status" != 200 ] || ! grep -q 'AddResponse' "$work/answer.xml" || ! grep -q 'sum>' "$work/answer.xml"; then
  echo "Add got status $status and:"; cat "$work/answer.xml"; exit 1
fi
# Clients that send a head and a byte of a 64 MiB body, and then nothing: each would hold a worker
# until its request's time passed, and Add would be answered only after them.
trickling=()
for _ in $(seq 64); do
  exec {fd}<>"/dev/tcp/127.0.0.1/$port"
  printf 'POST /calculator HTTP/1.1\r\nHost: h\r\nContent-Type: text/xml\r\nContent-Length: 67108000\r\n\r\n<' >&"$fd"
  trickling+=("$fd")
done
status=$(post 'urn:kelvane:calculator#Add' '<c:Add><c:a>2</c:a><c:b>3</c:b></c:Add>')
[ "$status" = 200 ] || { echo "Add beside trickling clients got status $status"; exit 1; }
for fd in "${trickling[@]}"; do
  if read -r -t 0 -u "$fd"; then
    echo "a trickling client was answered or ended before Add was answered"; exit 1
  fi
  exec {fd}>&-
done
status=$(post 'urn:nothing' '<c:Nothing/>')
if ! grep -q 'Fault' "$work/answer.xml"; then
  echo "an unknown message got status $status and:"; cat "$work/answer.xml"; exit 1
fi
kill -INT $demo
code=0
wait $demo || code=$?
trap - EXIT
if [ "$code" -ne 0 ]; then
  cat "$work/serve.txt"; echo "the demo ended with $code after SIGINT"; exit 1
fi
echo "the demo served Add beside 64 trickling clients and refused an unknown message, and ended on SIGINT"
