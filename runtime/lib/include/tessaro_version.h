// SPDX-License-Identifier: Apache-2.0
/* tessaro: the support library of Kelvane's generated code. Its version: a project's Make.rules
   links the installed shared library only when it is this version, its own copy otherwise. */
#ifndef TESSARO_VERSION_H
#define TESSARO_VERSION_H

#define TESSARO_VERSION "1.15"

#endif
