// SPDX-License-Identifier: Apache-2.0
// One reading of the project's WSDL document for the call window, kept
// until the document changes on disk.
#include "project/call/CallService.h"

#include "generator/model/ServiceView.h"
#include "generator/model/ServiceViewReader.h"
#include "schema/SchemaParserException.h"
#include "wsdl/WsdlException.h"
#include "wsdl/WsdlParser.h"
#include "xml/SourceSpot.h"
#include "xml/XmlPullParserException.h"

#include <ostream>
#include <system_error>
#include <utility>

CallService::CallService(std::string wsdlPath, std::string schemaFolder)
    : wsdlPath_(std::move(wsdlPath)), schemaFolder_(std::move(schemaFolder))
{
}

CallService::~CallService() = default;

// Both the modification time and the size must be readable; the size catches a change that leaves
// the time as it was.
bool CallService::stampOf(Stamp& stamp) const
{
    std::error_code error;
    stamp.time = std::filesystem::last_write_time(wsdlPath_, error);
    if (error)
        return false;
    stamp.size = std::filesystem::file_size(wsdlPath_, error);
    return !error;
}

bool CallService::current() const
{
    Stamp now;
    // A missing document can never be current, because its stamp cannot be read.
    return view_ != nullptr && stampOf(now) && now == stamp_;
}

void CallService::drop()
{
    // Both are cleared together, so view() and schemas() may be used only after the next read that
    // returns true.
    view_.reset();
    parser_.reset();
}

bool CallService::read(std::ostream& messages)
{
    if (current())
        return true;
    drop();
    // Every attempt is counted, failed ones included.
    ++readings_;
    // Stamped before the reading: a change made while it reads is seen by the next one.
    Stamp stamp;
    // A failure to get the stamp is ignored here; the parser reports the missing file itself.
    stampOf(stamp);
    // The stream is emptied so that a new reading does not repeat the messages of an earlier one.
    diagnostics_.str(std::string());
    // XmlPullParserException carries no document name, so an empty document falls back to the WSDL
    // path.
    const auto failure = [&](const std::string& document, const std::string& description, int line, int column) {
        messages << diagnostics_.str()
                 << locatedMessage(SourceSpot{document.empty() ? wsdlPath_ : document, line, column},
                                   Wsdl::reportText(description))
                 << "\n";
        drop();
        return false;
    };
    try {
        parser_ = std::make_unique<Wsdl::WsdlParser>(wsdlPath_, diagnostics_, schemaFolder_);
        while (parser_->getState() != Wsdl::WsdlParser::END)
            parser_->parse();
        if (parser_->hasError()) {
            messages << diagnostics_.str();
            drop();
            return false;
        }
        view_ = std::make_unique<CServiceView>(readServiceView(*parser_));
    } catch (const Wsdl::WsdlException& error) {
        return failure(error.document, error.description, error.line, error.column);
    } catch (const Schema::SchemaParserException& error) {
        return failure(error.getDocument(), error.getDescription(), error.getLine(), error.getColumn());
    } catch (const XmlPullParserException& error) {
        return failure(std::string(), error.description, error.line, error.column);
    }
    messages << diagnostics_.str();
    // The stamp is kept only after a successful reading, so a rejected document is read again on
    // the next call.
    stamp_ = stamp;
    return true;
}
