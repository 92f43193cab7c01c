// SPDX-License-Identifier: Apache-2.0
#include "toolkit/commandbars/sounds/MenuSoundPlayer.h"

#include <mmsystem.h>

#include <type_traits>

// The player is a function-local static, and the worker thread can still be reading it while
// statics are destroyed at exit. A trivial destructor means that destruction runs no code at all.
static_assert(std::is_trivially_destructible<CKLVMenuSoundPlayer>::value,
              "the worker may still read the player while statics are destroyed");

CKLVMenuSoundPlayer* KLVMenuSoundPlayer() {
    // Made on the first call. C++ makes this first initialisation safe when several threads call
    // at once.
    static CKLVMenuSoundPlayer s_player;
    return &s_player;
}

void CKLVMenuSoundPlayer::Play(int nSound) {
    if (!m_bEnabled) return;
    // The worker starts on the first enabled request. When CreateThread fails, m_hThread stays
    // null and each later Play tries again.
    if (!m_hThread) Start();
    ::InterlockedExchange(&m_nSound, nSound);
}

void CKLVMenuSoundPlayer::Start() {
    ::InterlockedExchange(&m_nSound, SoundNone);
    ::InterlockedExchange(&m_bTerminate, FALSE);
    DWORD dwThreadId = 0;
    // Created suspended so that its priority is lowered before it runs any of its loop.
    m_hThread = ::CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &dwThreadId);
    if (!m_hThread) return;
    ::SetThreadPriority(m_hThread, THREAD_PRIORITY_BELOW_NORMAL);
    ::ResumeThread(m_hThread);
}

DWORD WINAPI CKLVMenuSoundPlayer::ThreadProc(LPVOID lpParameter) {
    auto* pPlayer = static_cast<CKLVMenuSoundPlayer*>(lpParameter);
    // Each pass takes roughly 5 ms of sleep and checks the terminate flag that Stop sets.
    while (!pPlayer->m_bTerminate) {
        // Only a known sound is taken; the word is cleared before playing so that a request made
        // meanwhile survives.
        const LONG nSound = pPlayer->m_nSound;
        // The exchange succeeds only while the word still holds the value just read. A newer
        // request written in between makes it fail, and that request is taken on the next pass.
        if ((nSound == SoundMenuCommand || nSound == SoundMenuPopup) &&
            ::InterlockedCompareExchange(&pPlayer->m_nSound, SoundNone, nSound) == nSound)
            ::PlaySoundA(nSound == SoundMenuCommand ? "MenuCommand" : "MenuPopup", nullptr,
                         SND_ALIAS | SND_NODEFAULT | SND_NOWAIT);
        ::InterlockedIncrement(&pPlayer->m_nPasses);
        ::Sleep(5);
    }
    ::PlaySoundA(nullptr, nullptr, SND_PURGE);
    return 0;
}

void CKLVMenuSoundPlayer::Stop() {
    if (!m_hThread) return;
    ::InterlockedExchange(&m_bTerminate, TRUE);
    ::PlaySoundA(nullptr, nullptr, SND_PURGE);
    // Waits at most nStopWaits times nStopWaitMilliseconds, 10 × 100 = 1000 ms; any result other
    // than a timeout ends the wait early.
    for (int i = 0; i < nStopWaits; ++i)
        if (::WaitForSingleObject(m_hThread, nStopWaitMilliseconds) != WAIT_TIMEOUT) break;
    ::CloseHandle(m_hThread);
    // The handle is closed whether or not the worker has ended, so a later Play starts a fresh
    // worker.
    m_hThread = nullptr;
}
