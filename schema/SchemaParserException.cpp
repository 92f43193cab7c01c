// SPDX-License-Identifier: Apache-2.0
#include "schema/SchemaParserException.h"

namespace Schema {

// The description always starts with the fixed prefix, placed before the caller's text.
SchemaParserException::SchemaParserException(const std::string& text)
    : description_("Schema Parser Exception : " + text)
{
}

void SchemaParserException::setPosition(int line, int column)
{
    line_ = line;
    column_ = column;
}

} // namespace Schema
