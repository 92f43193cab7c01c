// SPDX-License-Identifier: Apache-2.0
#include "generator/emit/EmitContext.h"

#include "generator/emit/OperationCallList.h"
#include "generator/emit/ServerDispatch.h"
#include "generator/emit/UriPrefixes.h"

// The message keys read only the view: they are worked out on a thread of
// their own (where one can be had) while the layout is.
CEmitContext::CEmitContext(const CProjectRecord& project, const CServiceView& view)
    : CEmitContext(project, view, std::async(std::launch::async | std::launch::deferred, [&view] {
                       return std::make_unique<CMessageKeys>(view);
                   }))
{
}

CEmitContext::CEmitContext(const CProjectRecord& project, const CServiceView& view,
                           std::future<std::unique_ptr<CMessageKeys>> keys)
    : project_(project), view_(view), layout_(view, project.name, project.textLength), keys_(keys.get()),
      namespaces_(view)
{
}

CEmitContext::~CEmitContext() = default;

const CUriPrefixes& CEmitContext::uriPrefixes() const
{
    return uriPrefixes_.get([this] { return CUriPrefixes(*this); });
}

const COperationCalls& CEmitContext::operationCalls() const
{
    return calls_.get([this] { return ::operationCalls(*this); });
}

const std::vector<CServedOperation>& CEmitContext::servedOperations() const
{
    return served_.get([this] { return ::servedOperations(*this); });
}
