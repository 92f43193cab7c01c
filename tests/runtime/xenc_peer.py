#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""python3-xmlsec as the peer of the support library's XML Encryption tests.

xenc_peer.py encrypt TEMPLATE MESSAGE CERT BITS OUT [listed]
    the Body's content of MESSAGE encrypted with the EncryptedData TEMPLATE
    under a fresh AES key of BITS, wrapped for the PEM certificate CERT;
    listed: a ReferenceList naming it put first in the Security header (made
    when there is none), as a receiver that takes the blocks in turn needs
xenc_peer.py decrypt MESSAGE KEY CERT OUT
    the first EncryptedData of MESSAGE decrypted with the PEM key KEY
"""
import sys

import xmlsec
from lxml import etree

XENC = "http://www.w3.org/2001/04/xmlenc#"
WSSE = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"


def body_of(doc):
    return next(child for child in doc.getroot() if etree.QName(child).localname == "Body")


def list_first(doc, data):
    """A ReferenceList naming the EncryptedData put first in the envelope's Security header."""
    envelope = doc.getroot()
    soap = etree.QName(envelope).namespace
    header = envelope.find("{%s}Header" % soap)
    if header is None:
        header = etree.Element("{%s}Header" % soap)
        envelope.insert(0, header)
    security = header.find("{%s}Security" % WSSE)
    if security is None:
        security = etree.SubElement(header, "{%s}Security" % WSSE)
    listing = etree.Element("{%s}ReferenceList" % XENC)
    etree.SubElement(listing, "{%s}DataReference" % XENC).set("URI", "#" + data.get("Id"))
    security.insert(0, listing)


def encrypt(template_file, message_file, cert, bits, out, listed=None):
    doc = etree.parse(message_file)
    with open(template_file, "rb") as text:
        template = etree.fromstring(text.read())
    manager = xmlsec.KeysManager()
    manager.add_key(xmlsec.Key.from_file(cert, xmlsec.constants.KeyDataFormatCertPem))
    context = xmlsec.EncryptionContext(manager)
    context.key = xmlsec.Key.generate(xmlsec.constants.KeyDataAes, int(bits), xmlsec.constants.KeyDataTypeSession)
    data = context.encrypt_xml(template, body_of(doc))
    if listed == "listed":
        list_first(doc, data)
    doc.write(out)


def decrypt(message_file, key_file, cert, out):
    doc = etree.parse(message_file)
    xmlsec.tree.add_ids(doc.getroot(), ["Id"])
    key = xmlsec.Key.from_file(key_file, xmlsec.constants.KeyDataFormatPem)
    key.load_cert_from_file(cert, xmlsec.constants.KeyDataFormatPem)
    manager = xmlsec.KeysManager()
    manager.add_key(key)
    context = xmlsec.EncryptionContext(manager)
    context.decrypt(doc.find(".//{%s}EncryptedData" % XENC))
    doc.write(out)


if __name__ == "__main__":
    {"encrypt": encrypt, "decrypt": decrypt}[sys.argv[1]](*sys.argv[2:])
