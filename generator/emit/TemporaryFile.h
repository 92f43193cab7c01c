// SPDX-License-Identifier: Apache-2.0
#ifndef KELVANE_GENERATOR_EMIT_TEMPORARYFILE_H
#define KELVANE_GENERATOR_EMIT_TEMPORARYFILE_H

#include <cstdio>

// A new anonymous temporary file, open for reading and writing in binary,
// that no other caller (thread or process) is given, and that is gone once
// closed; nullptr when none can be made.
std::FILE* openPrivateTemporaryFile();

#endif
