// SPDX-License-Identifier: Apache-2.0
#include "classlib/List.h"

// Runtime class records for the three typed lists, each naming CObject as its base.
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_DYNAMIC(CObList, CObject)
IMPLEMENT_DYNAMIC(CStringList, CObject)
