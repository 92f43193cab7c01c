// SPDX-License-Identifier: Apache-2.0
#include "toolkit/syntaxedit/lexer/SyntaxEditConfigManager.h"

#include "toolkit/syntaxedit/lexer/SyntaxEditIniFile.h"
#include "toolkit/syntaxedit/lexer/SyntaxEditSchemaFileStore.h"

namespace {

// Loads the shared lexer configuration from the themes and schemes sections of a main INI file and
// registers every listed file with the file monitor. When the monitor reports a change, one theme
// or one scheme is reloaded, or the whole configuration is reloaded on a thread. m_lock guards the
// path, the maps and the current theme, while m_lockReload orders starting and joining the reload
// thread. Each operation queues CNote records under m_lock and publishes them only after releasing
// it. Close cancels and joins any reload before it stops the monitor and clears the maps.
const char kThemesSection[] = "themes";
const char kSchemesSection[] = "schemes";

}  // namespace

// The mutex is handle 0, so only WAIT_OBJECT_0 or an abandoned mutex means it is owned. An
// abandoned mutex still passes ownership to this thread. A signalled hGiveUp (index 1) leaves the
// lock unheld.
CKLVSyntaxEditConfigManager::CLock::CLock(CMutex& mutex, HANDLE hGiveUp) : m_hMutex(mutex.m_hObject) {
    const HANDLE handles[2] = {m_hMutex, hGiveUp};
    const DWORD dwResult = CKLVSyntaxEditWorkerThread::Wait(hGiveUp ? 2 : 1, handles, INFINITE);
    m_bLocked = dwResult == WAIT_OBJECT_0 || dwResult == WAIT_ABANDONED_0;
}

CKLVSyntaxEditConfigManager::CLock::~CLock() {
    // A lock that gave up owns nothing, so it must not release the mutex.
    if (m_bLocked) ::ReleaseMutex(m_hMutex);
}

CKLVSyntaxEditConfigManager::CKLVSyntaxEditConfigManager() : m_pConnection(new CKLVNotificationConnectionMT) {}

CKLVSyntaxEditConfigManager::~CKLVSyntaxEditConfigManager() {
    Close();
    // The connection's reference is released only after Close, so no reload or monitor report can
    // still notify through it.
    m_pConnection->InternalRelease();
}

CKLVTextSchemaRef CKLVSyntaxEditConfigManager::FindSchemaForFile(LPCSTR lpszFileName) {
    CKLVTextSchemaPtr pSchema = m_schemes.FindSchemaForFile(lpszFileName);
    return CKLVTextSchemaRef(pSchema.Get());
}

CString CKLVSyntaxEditConfigManager::GetConfigFile() {
    // A null give-up handle makes the wait last until the mutex is free.
    CLock lock(m_lock, nullptr);
    return m_strConfigFile;
}

BOOL CKLVSyntaxEditConfigManager::SetConfigFile(LPCSTR lpszPath) {
    std::vector<CNote> arNotes;
    BOOL bLoaded;
    {
        CLock lock(m_lock, nullptr);
        m_strConfigFile = lpszPath;
        // The notes gathered here are published below, after the lock is gone.
        bLoaded = LoadUnlocked(nullptr, arNotes);
    }
    Publish(arNotes);
    return bLoaded;
}

void CKLVSyntaxEditConfigManager::ReloadConfig(HANDLE hCancel) {
    std::vector<CNote> arNotes;
    {
        CLock lock(m_lock, hCancel);
        // A reload whose cancel event is set while it waits returns with no note.
        if (!lock.IsLocked()) return;
        LoadUnlocked(hCancel, arNotes);
    }
    Publish(arNotes);
}

BOOL CKLVSyntaxEditConfigManager::LoadUnlocked(HANDLE hCancel, std::vector<CNote>& arNotes) {
    // The monitor is stopped and both maps emptied before reading, so nothing from the previous
    // load survives.
    m_monitor.StopConfigMonitor();
    m_themes.RemoveAll();
    m_schemes.RemoveAll();
    CString strPath = m_strConfigFile;
    // When AddFile rejects the main file, the maps stay empty, yet a loaded note is still queued
    // and TRUE returned.
    if (!m_monitor.AddFile(strPath, klvConfigFileMain)) {
        arNotes.push_back({klvEditConfigLoaded, CString(), {}, {}});
        // While Close runs, the monitor it is stopping is not restarted.
        if (!m_bClosing) m_monitor.StartConfigMonitor();
        return TRUE;
    }
    m_monitor.SetBaseFolder(CKLVSyntaxEditIniFile::GetFolder(m_strConfigFile));
    BOOL bCancelled = FALSE;
    LoadThemes(hCancel, bCancelled);
    if (!bCancelled) LoadSchemes(hCancel, bCancelled);
    // A cancelled load returns FALSE with no note and leaves the monitor stopped until a later
    // load restarts it.
    if (bCancelled) return FALSE;
    // The current theme is reapplied to the schemes that were just loaded.
    SetThemeUnlocked(m_strCurrentTheme, nullptr);
    if (IsSignalled(hCancel)) return FALSE;
    arNotes.push_back({klvEditConfigLoaded, CString(), {}, {}});
    if (!m_bClosing) m_monitor.StartConfigMonitor();
    return TRUE;
}

void CKLVSyntaxEditConfigManager::LoadThemes(HANDLE hCancel, BOOL& bCancelled) {
    std::vector<CKLVSyntaxEditIniFile::CLine> arLines;
    CKLVSyntaxEditIniFile::ReadSection(m_strConfigFile, kThemesSection, arLines);
    for (CKLVSyntaxEditIniFile::CLine& line : arLines) {
        // Cancellation is checked before each entry, and its result is written back through
        // bCancelled.
        if ((bCancelled = IsSignalled(hCancel))) return;
        // A theme file that AddFile rejects is kept only as pending under its key.
        if (m_monitor.AddFile(line.strValue, klvConfigFileTheme))
            m_themes.AddTheme(line.strKey, line.strValue);
        else
            m_themes.AddPendingFile(line.strValue, line.strKey);
    }
}

void CKLVSyntaxEditConfigManager::LoadSchemes(HANDLE hCancel, BOOL& bCancelled) {
    std::vector<CKLVSyntaxEditIniFile::CLine> arLines;
    CKLVSyntaxEditIniFile::ReadSection(m_strConfigFile, kSchemesSection, arLines);
    for (CKLVSyntaxEditIniFile::CLine& line : arLines) {
        if ((bCancelled = IsSignalled(hCancel))) return;
        const BOOL bExists = m_monitor.AddFile(line.strValue, klvConfigFileScheme);
        // Each entry carries key, path and comment; AddFile's result decides whether the scheme is
        // loaded now or only listed.
        const CKLVSyntaxEditSchemeMap::CEntry entry{line.strKey, line.strValue, line.strComment};
        if (bExists)
            m_schemes.LoadScheme(entry);
        else
            m_schemes.AddSchemeEntry(entry);
    }
}

void CKLVSyntaxEditConfigManager::ReloadConfigAsync(int nPriority, HANDLE hGiveUp) {
    CLock lock(m_lockReload, hGiveUp);
    // The earlier reload would only be undone by this one. A caller that must give up meanwhile
    // is the monitor, stopped by a reload that will watch and load everything anew.
    if (!lock.IsLocked() || m_bClosing || !StopReloadThread(hGiveUp)) return;
    // A manual-reset event stays signalled for every later check the reload makes, until it is
    // reset.
    m_hCancelReload = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!m_hCancelReload) return;
    // The lambda captures this handle by value, so the thread checks the event it was started
    // with.
    const HANDLE hCancel = m_hCancelReload;
    if (!m_reloadThread.Start(
            [this, hCancel] {
                ReloadConfig(hCancel);
                return DWORD(0);
            },
            nPriority)) {
        ::CloseHandle(m_hCancelReload);
        m_hCancelReload = nullptr;
    }
}

BOOL CKLVSyntaxEditConfigManager::StopReloadThread(HANDLE hGiveUp) {
    if (m_hCancelReload) ::SetEvent(m_hCancelReload);
    // A cancelled reload gives up its wait for the lock, so the join ends. When the caller has
    // to give up instead, the reload is stopping the monitor and waits for this thread: it is
    // let go on as if it had never been asked to cancel.
    if (!m_reloadThread.Join(INFINITE, hGiveUp)) {
        ::ResetEvent(m_hCancelReload);
        // m_hCancelReload is kept, so a later StopReloadThread can still cancel and join that
        // reload.
        return FALSE;
    }
    // The event is closed only after the join, when no thread can still wait on it.
    if (m_hCancelReload) ::CloseHandle(m_hCancelReload);
    m_hCancelReload = nullptr;
    return TRUE;
}

void CKLVSyntaxEditConfigManager::OnConfigFileChanged(LPCSTR lpszPath, DWORD dwFlags, int nKind, HANDLE hGiveUp) {
    std::vector<CNote> arNotes;
    BOOL bReloadAll = FALSE;
    {
        CLock lock(m_lock, hGiveUp);
        if (!lock.IsLocked()) return;
        // dwFlags 0 means the file's kind is unknown, so theme, scheme and main file are tried in
        // turn. For example, klvConfigFileScheme alone skips the theme step.
        if (!dwFlags || (dwFlags & klvConfigFileTheme)) {
            const CString strName = m_themes.ReloadThemeFile(lpszPath, nKind);
            if (!strName.IsEmpty()) {
                // When the reloaded theme is the current one, it is reapplied to every scheme.
                if (strName.CompareNoCase(m_strCurrentTheme) == 0) SetThemeUnlocked(m_strCurrentTheme, nullptr);
                arNotes.push_back({klvEditThemeReloaded, strName, {}, m_themes.Lookup(strName)});
            }
        }
        CString strName;
        // The scheme maps are tried only when no theme claimed the file.
        if (arNotes.empty() && (!dwFlags || (dwFlags & klvConfigFileScheme)) &&
            m_schemes.ReloadSchemeFile(lpszPath, nKind, strName)) {
            CKLVTextSchemaPtr pSchema = m_schemes.Lookup(strName);
            // The reloaded schema gets the current theme, as SetThemeUnlocked gives the others.
            if (pSchema) pSchema->SetTheme(reinterpret_cast<LPARAM>(m_themes.Lookup(m_strCurrentTheme).Get()));
            arNotes.push_back({klvEditSchemaReloaded, strName, pSchema, {}});
        }
        // A full reload follows only when neither map claimed the file and the flags allow the
        // main file.
        bReloadAll = arNotes.empty() && (!dwFlags || (dwFlags & klvConfigFileMain));
    }
    Publish(arNotes);
    // The full reload starts after the lock is released, and hGiveUp lets this thread abandon it
    // if it is being stopped meanwhile.
    if (bReloadAll) ReloadConfigAsync(THREAD_PRIORITY_NORMAL, hGiveUp);
}

void CKLVSyntaxEditConfigManager::SetTheme(LPCSTR lpszName, CKLVSyntaxEditLexTextSchema* pExtra) {
    CLock lock(m_lock, nullptr);
    SetThemeUnlocked(lpszName, pExtra);
}

void CKLVSyntaxEditConfigManager::SetThemeUnlocked(LPCSTR lpszName, CKLVSyntaxEditLexTextSchema* pExtra) {
    m_strCurrentTheme = lpszName;
    const CKLVThemePtr pTheme = m_themes.Lookup(lpszName);
    // If Lookup finds no theme under the name, every schema receives 0.
    const LPARAM lTheme = reinterpret_cast<LPARAM>(pTheme.Get());
    for (const CKLVTextSchemaPtr& pSchema : m_schemes.GetSchemas()) pSchema->SetTheme(lTheme);
    if (pExtra) pExtra->SetTheme(lTheme);
}

void CKLVSyntaxEditConfigManager::Publish(std::vector<CNote>& arNotes) {
    for (const CNote& note : arNotes) {
        LPARAM lParam = 0;
        // The schema is passed as its IKLVSyntaxEditTextSchema interface pointer; when a note
        // holds a theme too, the theme wins.
        if (note.pSchema) lParam = reinterpret_cast<LPARAM>(static_cast<IKLVSyntaxEditTextSchema*>(note.pSchema.Get()));
        if (note.pTheme) lParam = reinterpret_cast<LPARAM>(note.pTheme.Get());
        const WPARAM wParam = note.strName.IsEmpty() ? 0 : reinterpret_cast<WPARAM>(note.strName.GetString());
        m_pConnection->Notify(note.dwCode, wParam, lParam, 0);
    }
    // Clearing the notes after every Notify releases the schemas and themes they kept alive.
    arNotes.clear();
}

void CKLVSyntaxEditConfigManager::Close() {
    // Raised first, so a load or reload request arriving meanwhile neither restarts the monitor
    // nor starts a thread.
    m_bClosing = true;
    {
        CLock lock(m_lockReload, nullptr);
        StopReloadThread(nullptr);
    }
    {
        // The monitor's report in progress gives up its wait for this lock once it is stopped.
        CLock lock(m_lock, nullptr);
        m_monitor.StopConfigMonitor();
        m_themes.RemoveAll();
        m_schemes.RemoveAll();
    }
    // The flag is cleared again, so the manager can be loaded anew afterwards.
    m_bClosing = false;
}

std::vector<CKLVSyntaxEditSchemeMap::CEntry> CKLVSyntaxEditConfigManager::GetSchemeEntries() {
    CLock lock(m_lock, nullptr);
    return m_schemes.GetEntries();
}

void CKLVSyntaxEditConfigManager::CopyLexClassInfosTo(CKLVSyntaxEditLexClassInfoMap& target) {
    CLock lock(m_lock, nullptr);
    GetSchemaFileStore().CopyLexClassInfosTo(target);
}

BOOL CKLVSyntaxEditConfigManager::WriteLexClassFiles(CKLVSyntaxEditLexClassInfoMap& edited, CStringArray* pFailed) {
    CLock lock(m_lock, nullptr);
    // The monitor's thread looks into the files without the lock; its look would fail a replace.
    CKLVCriticalSectionLock holdMonitor(&m_monitor.GetFileLock());
    BOOL bAll = TRUE;
    for (auto& file : edited) {
        // Only modified arrays are written; on failure the flag stays set and the loop goes on
        // with the rest.
        if (!file.second->m_bModified) continue;
        if (GetSchemaFileStore().WriteLexClassFile(file.first.c_str(), *file.second)) {
            file.second->m_bModified = FALSE;
            continue;
        }
        bAll = FALSE;
        if (pFailed) pFailed->Add(file.first.c_str());
    }
    return bAll;
}
