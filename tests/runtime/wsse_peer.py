#!/usr/bin/python3
# SPDX-License-Identifier: Apache-2.0
"""python3-xmlsec as the signer of the support library's WS-Security tests.

wsse_peer.py FORM MESSAGE KEY CERT OUT
    MESSAGE signed with the PEM key KEY: a Timestamp of five minutes put first in its Security header,
    the Body and the Timestamp signed (exclusive c14n, RSA-SHA256, SHA-256), the certificate CERT
    named in the signature's KeyInfo in the FORM:
      certificate    an X509Data that carries it, as xmlsec writes it
    or by a SecurityTokenReference:
      token          a Reference to a BinarySecurityToken that carries it
      issuer-serial  its issuer and serial, as xmlsec writes them
      ski            a KeyIdentifier of its subject key identifier, as xmlsec writes it
      thumbprint     a KeyIdentifier of its SHA-1 thumbprint
"""
import base64
import datetime
import hashlib
import ssl
import sys

import xmlsec
from lxml import etree

WSSE = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"
WSU = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd"
DS = "http://www.w3.org/2000/09/xmldsig#"
PROFILE = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0"
BASE64 = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary"
THUMBPRINT = "http://docs.oasis-open.org/wss/oasis-wss-soap-message-security-1.1#ThumbprintSHA1"


def child(parent, namespace, name, index=None):
    element = etree.Element("{%s}%s" % (namespace, name))
    if index is None:
        parent.append(element)
    else:
        parent.insert(index, element)
    return element


def security_header(envelope):
    """The envelope's Security header, made with the Header when it has none."""
    soap = etree.QName(envelope).namespace
    header = envelope.find("{%s}Header" % soap)
    if header is None:
        header = child(envelope, soap, "Header", 0)
    security = header.find("{%s}Security" % WSSE)
    return security if security is not None else child(header, WSSE, "Security")


def timestamp(security):
    now = datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0)
    stamp = child(security, WSU, "Timestamp", 0)
    stamp.set("{%s}Id" % WSU, "TS-peer")
    child(stamp, WSU, "Created").text = now.strftime("%Y-%m-%dT%H:%M:%SZ")
    child(stamp, WSU, "Expires").text = (now + datetime.timedelta(minutes=5)).strftime("%Y-%m-%dT%H:%M:%SZ")
    return stamp


def reference(key_info):
    """A SecurityTokenReference in the KeyInfo."""
    return child(key_info, WSSE, "SecurityTokenReference")


def key_identifier(key_info, value_type, value):
    identifier = child(reference(key_info), WSSE, "KeyIdentifier")
    identifier.set("EncodingType", BASE64)
    identifier.set("ValueType", value_type)
    identifier.text = value


def der_of(cert):
    with open(cert) as pem:
        return ssl.PEM_cert_to_DER_cert(pem.read())


def before_signing(form, security, signature, cert):
    """The KeyInfo's content that goes in before xmlsec signs (it fills in an X509Data's parts)."""
    key_info = xmlsec.template.ensure_key_info(signature)
    if form == "token":
        token = child(security, WSSE, "BinarySecurityToken", 0)
        token.set("{%s}Id" % WSU, "X509-peer")
        token.set("EncodingType", BASE64)
        token.set("ValueType", PROFILE + "#X509v3")
        token.text = base64.b64encode(der_of(cert)).decode()
        child(reference(key_info), WSSE, "Reference").attrib.update({"URI": "#X509-peer", "ValueType": PROFILE + "#X509v3"})
    elif form == "certificate":
        xmlsec.template.x509_data_add_certificate(xmlsec.template.add_x509_data(key_info))
    elif form == "issuer-serial":
        xmlsec.template.x509_data_add_issuer_serial(xmlsec.template.add_x509_data(key_info))
    elif form == "ski":
        xmlsec.template.x509_data_add_ski(xmlsec.template.add_x509_data(key_info))
    elif form == "thumbprint":
        key_identifier(key_info, THUMBPRINT, base64.b64encode(hashlib.sha1(der_of(cert)).digest()).decode())
    else:
        raise SystemExit("no such form: " + form)


def after_signing(form, signature):
    """What xmlsec wrote as an X509Data put in a SecurityTokenReference (the KeyInfo is not signed)."""
    key_info = xmlsec.tree.find_child(signature, "KeyInfo", DS)
    data = xmlsec.tree.find_child(key_info, "X509Data", DS)
    if form == "issuer-serial":
        key_info.remove(data)
        reference(key_info).append(data)
    elif form == "ski":
        key_info.remove(data)
        key_identifier(key_info, PROFILE + "#X509SubjectKeyIdentifier", xmlsec.tree.find_child(data, "X509SKI", DS).text)


def sign(form, message, key_file, cert, out):
    doc = etree.parse(message)
    envelope = doc.getroot()
    body = envelope.find("{%s}Body" % etree.QName(envelope).namespace)
    body.set("{%s}Id" % WSU, "Body-peer")
    security = security_header(envelope)
    # each block goes first, so that a receiver taking them in the order listed takes the signature
    # before what was there (an encryption of the Body it is over)
    stamp = timestamp(security)
    signature = xmlsec.template.create(envelope, xmlsec.Transform.EXCL_C14N, xmlsec.Transform.RSA_SHA256)
    security.insert(0, signature)
    for signed in (body, stamp):
        ref = xmlsec.template.add_reference(signature, xmlsec.Transform.SHA256, uri="#" + signed.get("{%s}Id" % WSU))
        xmlsec.template.add_transform(ref, xmlsec.Transform.EXCL_C14N)
    before_signing(form, security, signature, cert)
    context = xmlsec.SignatureContext()
    context.key = xmlsec.Key.from_file(key_file, xmlsec.constants.KeyDataFormatPem)
    context.key.load_cert_from_file(cert, xmlsec.constants.KeyDataFormatPem)
    for signed in (body, stamp):
        context.register_id(signed, "Id", WSU)
    context.sign(signature)
    after_signing(form, signature)
    doc.write(out)


if __name__ == "__main__":
    sign(*sys.argv[1:6])
