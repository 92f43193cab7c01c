#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# kvgen reads a WSDL over https from a loopback server whose certificate a private authority signed:
# trusted through --cafile or SSL_CERT_FILE (the option first), refused without them or with another
# authority's certificate, and a CA file that cannot be read is named before anything is fetched.
#   kvgen_cafile_run.sh KVGEN WSDL WORK_DIR
set -euo pipefail
kvgen=$1 wsdl=$2 work=$3
rm -rf "$work"
mkdir -p "$work/served"
cd "$work"
quiet() { "$@" >/dev/null 2>&1; }
authority() { # name
  quiet openssl req -x509 -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.pem" -days 2 -subj "/CN=$1"
}
authority private-ca
authority other-ca
quiet openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj /CN=127.0.0.1
printf 'subjectAltName=IP:127.0.0.1\n' >server.ext
quiet openssl x509 -req -in server.csr -CA private-ca.pem -CAkey private-ca.key -CAcreateserial -days 2 \
  -extfile server.ext -out server.pem
cp "$wsdl" served/calculator.wsdl

# The server says where it listens before it accepts; its files are those of its folder.
coproc SERVER { cd served && exec openssl s_server -accept 127.0.0.1:0 -cert ../server.pem \
  -key ../server.key -WWW 2>&1; }
server=$SERVER_PID
trap 'kill "$server" 2>/dev/null || true' EXIT
port=
while read -r line <&"${SERVER[0]}"; do
  case $line in ACCEPT*) port=${line##*:}; break ;; esac
done
[ -n "$port" ] || { echo "the https server did not start"; exit 1; }
url="https://127.0.0.1:$port/calculator.wsdl"

failures=0
run() { # expected status, what the error output holds, SSL_CERT_FILE, kvgen arguments...
  local status=0 expected=$1 holds=$2 environment=$3
  shift 3
  rm -rf project
  if [ -n "$environment" ]; then
    SSL_CERT_FILE=$environment "$kvgen" -q --timeout 60 --out project "$@" calc "$url" >out.txt 2>err.txt || status=$?
  else
    env -u SSL_CERT_FILE "$kvgen" -q --timeout 60 --out project "$@" calc "$url" >out.txt 2>err.txt || status=$?
  fi
  if [ "$status" -ne "$expected" ] || { [ -n "$holds" ] && ! grep -qF -- "$holds" err.txt; }; then
    echo "FAILED: SSL_CERT_FILE=$environment kvgen $*: status $status (wanted $expected), its error output:"
    cat err.txt
    failures=$((failures + 1))
  elif [ "$expected" -eq 0 ] && [ ! -f project/calc_api.h ]; then
    echo "FAILED: SSL_CERT_FILE=$environment kvgen $*: no project written"
    failures=$((failures + 1))
  fi
}
run 1 "$url could not be opened: TLS failure: " ""
run 0 "" "" --cafile private-ca.pem
run 0 "" "" --cafile="$work/private-ca.pem"
run 0 "" private-ca.pem
run 1 "TLS failure: " "" --cafile other-ca.pem
run 0 "" other-ca.pem --cafile private-ca.pem
run 1 "TLS failure: " private-ca.pem --cafile other-ca.pem
run 1 "kvgen: --cafile none.pem: cannot be read" "" --cafile none.pem
run 1 "kvgen: SSL_CERT_FILE none.pem: cannot be read" none.pem
[ "$failures" -eq 0 ] || exit 1
echo "kvgen trusted the private authority through --cafile and SSL_CERT_FILE alone"
