// SPDX-License-Identifier: Apache-2.0
#include "net/DetachedThread.h"

#include <cerrno>
#include <memory>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#include <windows.h>

namespace {

// Takes ownership of the heap copy so it is freed once body returns.
unsigned __stdcall runBody(void* raw)
{
    const std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(raw));
    (*body)();
    return 0;
}

}  // namespace

void startDetachedThread(std::function<void()> body)
{
    // A heap copy outlives the caller's frame. If the start fails, unique_ptr frees it.
    auto owned = std::make_unique<std::function<void()>>(std::move(body));
    const uintptr_t handle = _beginthreadex(nullptr, 0, runBody, owned.get(), 0, nullptr);
    if (handle == 0)
        throw std::system_error(errno, std::generic_category(), "a thread could not be started");
    // From here runBody owns the copy; closing the handle does not stop the thread.
    owned.release();
    ::CloseHandle(reinterpret_cast<HANDLE>(handle));
}

#else
#include <thread>

void startDetachedThread(std::function<void()> body)
{
    // The thread is detached at once, so nobody joins it.
    std::thread(std::move(body)).detach();
}
#endif
