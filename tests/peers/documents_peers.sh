#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# zeep and node-soap load the service from the generated server's ?wsdl, whose schema stands a folder up
# (../common/types.xsd, which includes more.xsd beside it), and call it at the address the served WSDL
# names, as they find it there: the server hands out the copies kvgen made of those documents.
#   documents_peers.sh KVGEN SOURCE_DIR WORK_DIR NODE_MODULES
set -euo pipefail
kvgen=$1 source=$2 work=$3 node_modules=$4
# without the peers (scripts/setup installs them) the test is skipped
if [ ! -f "$node_modules/soap/package.json" ] || ! /usr/bin/python3 -c 'import zeep' 2>/dev/null; then
  echo "no node-soap in $node_modules, or no zeep: skipped"; exit 77
fi
rm -rf "$work"
mkdir -p "$work/svc/wsdl" "$work/svc/common"
cd "$work"
# the example's description with its schema's declarations moved into ../common/types.xsd
/usr/bin/python3 - "$source/runtime/example/calculator.wsdl" <<'PYTHON'
import re, sys
wsdl = open(sys.argv[1], encoding="utf-8").read()
schema = re.search(r"(<xsd:schema[^>]*>)(.*?)</xsd:schema>", wsdl, re.S)
head = '<xsd:schema xmlns:xsd="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:kelvane:calculator" elementFormDefault="qualified">'
open("svc/common/types.xsd", "w", encoding="utf-8").write(head + '<xsd:include schemaLocation="more.xsd"/>' + schema.group(2) + "</xsd:schema>\n")
open("svc/common/more.xsd", "w", encoding="utf-8").write(head + "</xsd:schema>\n")
open("svc/wsdl/calculator.wsdl", "w", encoding="utf-8").write(
    wsdl[:schema.start()] + schema.group(1) + '<xsd:include schemaLocation="../common/types.xsd"/></xsd:schema>' + wsdl[schema.end():])
PYTHON
"$kvgen" --out project calculator svc/wsdl/calculator.wsdl >/dev/null
. "$source/tests/tools/prebuilt_support.sh"
use_prebuilt_support project
make -C project --no-print-directory "${prebuilt_make_args[@]}" >/dev/null
# the example server, serving the project's copies of the documents
sed 's|config.wsdl = "calculator.wsdl";|config.documents = "calculator_documents";|' "$source/runtime/example/calculator_server.c" \
  >project/calculator_server.c
grep -q 'config.documents = "calculator_documents";' project/calculator_server.c
cd project
gcc -I. -Ilib/include -I/usr/include/libxml2 calculator_server.c calculator_api.c -Llib/bin/redhat -ltessaro -lxml2 \
  -lssl -lcrypto -lpthread -o calculator_server
./calculator_server 0 >server.log &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT
until [ -s server.log ]; do sleep 0.05; done
line=$(head -n1 server.log)
address="http://127.0.0.1:${line##*:}/calculator"
/usr/bin/python3 - "$address" >peers.txt <<'PYTHON'
import sys
import zeep
address = sys.argv[1]
client = zeep.Client(address + "?wsdl")
served = client.service._binding_options["address"]
print("zeep address", "served" if served == address else served)
print("zeep Add", client.service.Add(a=2, b=3))
print("zeep Greet", client.service.Greet(name="zeep"))
PYTHON
node - "$node_modules" "$address" >>peers.txt <<'NODE'
const soap = require(require("path").join(process.argv[2], "soap"));
const address = process.argv[3];
(async () => {
  const client = await soap.createClientAsync(address + "?wsdl");
  const [added] = await client.AddAsync({a: 2, b: 3});
  console.log("node Add", added.sum);
  const [greeted] = await client.GreetAsync({name: "node"});
  console.log("node Greet", greeted.greeting);
})().catch((error) => { console.log("node failed:", error.message); process.exit(1); });
NODE
cat peers.txt
kill -TERM "$server_pid"
wait "$server_pid"
[ "$(cat peers.txt)" = "zeep address served
zeep Add 5
zeep Greet Hello, zeep!
node Add 5
node Greet Hello, node!" ]
echo "zeep and node-soap loaded the service through its parent-folder import and called it where it said"
