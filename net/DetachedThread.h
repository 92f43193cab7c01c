// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <functional>

// Runs body on a thread of its own that nobody joins; throws std::system_error when no thread
// can be started. On Windows the thread is the system's own: a detached thread of the threads
// library the Windows build links may never start once others have ended (seen under Wine after
// a few hundred short ones), which left a call waiting for an exchange that never began.
void startDetachedThread(std::function<void()> body);
