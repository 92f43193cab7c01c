// SPDX-License-Identifier: Apache-2.0
#pragma once
// Resource IDs that the docking pane tests load by number.
#define IDB_TEST_ICONS2 130
#define IDB_TEST_ICONS3 131
#define IDS_TEST_PANE 701
