// SPDX-License-Identifier: Apache-2.0
#include "schema/SchemaErrorLog.h"

#include "schema/SchemaParserException.h"
#include "xml/SourceSpot.h"

#include <ostream>

namespace Schema {

// Fatal throws whatever the report level; Error and Alert are written only when level is at most
// reportLevel_, so the default of 1 logs errors and drops alerts.
void SchemaErrorLog::error(const std::string& message, int level, int line, int column,
                           const std::string& document) const
{
    if (level == Fatal) {
        SchemaParserException failure(message + "\nFatal Error in SchemaParser\n");
        failure.setPosition(line, column);
        failure.setDocument(document);
        throw failure;
    }
    // Any other level, such as a negative one or 3, is dropped here too, as is every message when
    // no stream is set.
    if ((level != Error && level != Alert) || level > reportLevel_ || log_ == nullptr)
        return;
    *log_ << locatedMessage(SourceSpot{document, line, column}, (level == Error ? "Error: " : "Alert: ") + message)
          << '\n';
    log_->flush();
}

} // namespace Schema
