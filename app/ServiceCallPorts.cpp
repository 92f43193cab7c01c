// SPDX-License-Identifier: Apache-2.0
#include "app/ServiceCallPorts.h"

#include "generator/model/ServiceView.h"
#include "generator/sample/SampleRequest.h"

namespace {

// The port type a port's binding binds: the one that took the binding as its SOAP binding (a port
// type bound in both SOAP versions has a second copy for the other one), else the one it names.
const CViewPortType* BoundPortType(const CServiceView& view, const CViewBinding& binding) {
    // A port type whose SOAP binding is this very binding is returned at once. Failing that, the
    // first port type with the binding's port type name is kept as the fallback, and null is
    // returned when neither exists.
    const CViewPortType* pNamed = nullptr;
    for (const CViewPortType& portType : view.portTypes()) {
        if (portType.soapBinding == &binding) return &portType;
        if (!pNamed && portType.name == binding.portTypeName) pNamed = &portType;
    }
    return pNamed;
}

// The port's names and address are copied. For each operation bound in SOAP, a sample request
// built from the view supplies the envelope, SOAPAction and content type. Operations without a
// SOAP binding are left out.
CCallPort MakePort(const CServiceView& view, const CViewService& service, const CViewService::Port& port,
                   const CViewPortType& portType, bool bQualify) {
    CCallPort callPort;
    callPort.strService = service.name;
    callPort.strPort = port.name;
    // A qualified name joins service and port, so service "Stock" with port "StockSoap" becomes
    // "Stock.StockSoap".
    callPort.strName = bQualify ? service.name + "." + port.name : port.name;
    callPort.strAddress = port.address;
    for (const CViewOperation& operation : portType.operations) {
        if (!operation.soapBound) continue;
        const CSampleRequest sample = sampleRequest(operation, &view);
        callPort.operations.push_back({std::string(operation.name), sample.envelope, sample.soapAction, sample.contentType});
    }
    return callPort;
}

// Each SOAP port with the port type its binding binds, in document order.
template <class Use>
void ForEachSoapPort(const CServiceView& view, Use use) {
    for (const CViewService& service : view.services())
        for (const CViewService::Port& port : service.ports) {
            // Ports with no binding, or with a binding of SOAP version 0, are passed over. So are
            // ports whose binding matches no port type.
            if (!port.binding || port.binding->soapVersion == 0) continue;
            if (const CViewPortType* pPortType = BoundPortType(view, *port.binding)) use(service, port, *pPortType);
        }
}

}  // namespace

std::vector<CCallPort> ReadCallPorts(const CServiceView& view) {
    std::vector<CCallPort> ports;
    ForEachSoapPort(view, [&](const CViewService& service, const CViewService::Port& port, const CViewPortType& portType) {
        // Names are qualified when the document has more than one service, so ports of the same
        // name in different services stay apart in the list.
        CCallPort callPort = MakePort(view, service, port, portType, view.services().size() > 1);
        // A port left with no SOAP-bound operation is not offered at all.
        if (!callPort.operations.empty()) ports.push_back(std::move(callPort));
    });
    return ports;
}

const CViewOperation* FindViewOperation(const CServiceView& view, const CCallPort& port, const std::string& strOperation) {
    const CViewOperation* pFound = nullptr;
    ForEachSoapPort(view, [&](const CViewService& service, const CViewService::Port& viewPort, const CViewPortType& portType) {
        // The call port is matched by its service and port names, not by its display name. Once an
        // operation has been found, later ports are skipped.
        if (pFound || service.name != port.strService || viewPort.name != port.strPort) return;
        for (const CViewOperation& operation : portType.operations)
            if (operation.soapBound && operation.name == strOperation) pFound = &operation;
    });
    return pFound;
}

// A linear search by display name; the first port of that name wins.
const CCallPort* FindCallPort(const std::vector<CCallPort>& ports, const std::string& strPort) {
    for (const CCallPort& port : ports)
        if (port.strName == strPort) return &port;
    return nullptr;
}

// A linear search by name; the first operation of that name wins.
const CCallOperation* FindCallOperation(const CCallPort& port, const std::string& strOperation) {
    for (const CCallOperation& operation : port.operations)
        if (operation.strName == strOperation) return &operation;
    return nullptr;
}
