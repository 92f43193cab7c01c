#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Makes the certificates the trust checks are tested with (run in this folder; the results are kept,
# so that the Windows build's tests under Wine read the same ones):
#   authority       a CA (basicConstraints CA, keyCertSign) that issues the others
#   issued          a signer the authority issued, digitalSignature: trusted through the authority
#   no-ca           trusted itself, but basicConstraints says it is no CA
#   by-no-ca        a signer no-ca issued: no trusted certificate may issue it
#   not-signing     issued by the authority with keyEncipherment alone: no signer
#   repudiation     issued by the authority with nonRepudiation alone: a signer
#   expired         issued by the authority, its dates ended in 2021
#   no-certsign     a CA whose key usage lacks keyCertSign, and by-no-certsign, a signer it issued
set -euo pipefail
days=36500
self() { # name subject extensions...
  local name=$1 subject=$2; shift 2
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$name.key" -out "$name.pem" -days $days -subj "/CN=$subject" \
    -addext subjectKeyIdentifier=hash "$@" 2>/dev/null
}
issue() { # name issuer extensions (one line, comma-separated key=value pairs as in an openssl extension file)
  local name=$1 issuer=$2 extensions=$3
  openssl req -newkey rsa:2048 -nodes -keyout "$name.key" -out "$name.csr" -subj "/CN=$name" 2>/dev/null
  printf '%s\n' "${extensions//;/$'\n'}" >"$name.ext"
  openssl x509 -req -in "$name.csr" -CA "$issuer.pem" -CAkey "$issuer.key" -set_serial "0x$(openssl rand -hex 8)" \
    -days $days -extfile "$name.ext" -out "$name.pem" 2>/dev/null
  rm "$name.csr" "$name.ext"
}
self authority authority -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
self no-ca no-ca -addext basicConstraints=critical,CA:FALSE -addext keyUsage=critical,digitalSignature,keyCertSign
self no-certsign no-certsign -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,digitalSignature
leaf="basicConstraints=CA:FALSE;subjectKeyIdentifier=hash"
issue issued authority "$leaf;keyUsage=critical,digitalSignature"
issue by-no-ca no-ca "$leaf;keyUsage=critical,digitalSignature"
issue not-signing authority "$leaf;keyUsage=critical,keyEncipherment"
issue repudiation authority "$leaf;keyUsage=critical,nonRepudiation"
issue by-no-certsign no-certsign "$leaf;keyUsage=critical,digitalSignature"
# openssl x509 cannot date a certificate in the past: openssl ca can
mkdir -p ca.d && : >ca.d/index && echo 01 >ca.d/serial
cat >ca.d/config <<CONFIG
[ca]
default_ca = authority
[authority]
database = ca.d/index
serial = ca.d/serial
new_certs_dir = ca.d
certificate = authority.pem
private_key = authority.key
default_md = sha256
policy = any
copy_extensions = none
x509_extensions = leaf
[any]
commonName = supplied
[leaf]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
CONFIG
openssl req -newkey rsa:2048 -nodes -keyout expired.key -out expired.csr -subj /CN=expired 2>/dev/null
openssl ca -batch -config ca.d/config -startdate 20200101000000Z -enddate 20210101000000Z -in expired.csr -out expired.pem \
  -notext 2>/dev/null
rm -r ca.d expired.csr
cat authority.pem no-ca.pem no-certsign.pem >trust.pem
for name in issued repudiation no-ca by-no-ca by-no-certsign not-signing expired; do
  openssl x509 -in "$name.pem" -outform der -out "$name.der"
done
# the keys of issued and by-no-ca sign in the peer tests; the others' are not needed
for key in *.key; do [ "$key" = issued.key ] || [ "$key" = by-no-ca.key ] || rm "$key"; done
