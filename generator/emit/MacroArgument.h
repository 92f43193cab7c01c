// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_MACROARGUMENT_H
#define KELVANE_GENERATOR_EMIT_MACROARGUMENT_H

#include <string>

// Statements an emitter wrote (lines, each ended) as the last argument of a line that uses one of
// the generated macros that make a function from its statements: behind a space on the macro's own
// line where they are one line, else on lines of their own. The text holds no preprocessor line,
// which a macro's argument cannot.
std::string macroStatements(std::string text);

#endif
