// SPDX-License-Identifier: Apache-2.0
#pragma once

// The smallest service the cost guards count: one document operation, Add,
// whose request carries two ints (urn:t's a and b) and whose answer one (sum).

namespace scaling {

inline const char* const AddWsdl = R"(<types><xsd:schema targetNamespace="urn:t" elementFormDefault="qualified">
<xsd:element name="Add"><xsd:complexType><xsd:sequence><xsd:element name="a" type="xsd:int"/><xsd:element name="b" type="xsd:int"/>
</xsd:sequence></xsd:complexType></xsd:element>
<xsd:element name="AddResponse"><xsd:complexType><xsd:sequence><xsd:element name="sum" type="xsd:int"/>
</xsd:sequence></xsd:complexType></xsd:element></xsd:schema></types>
<message name="AddIn"><part name="p" element="tns:Add"/></message>
<message name="AddOut"><part name="p" element="tns:AddResponse"/></message>
<portType name="P"><operation name="Add"><input message="tns:AddIn"/><output message="tns:AddOut"/></operation>
</portType><binding name="B" type="tns:P"><soap:binding style="document" transport="http://schemas.xmlsoap.org/soap/http"/>
<operation name="Add"><soap:operation soapAction=""/><input><soap:body use="literal"/></input>
<output><soap:body use="literal"/></output></operation></binding>
)";

} // namespace scaling
