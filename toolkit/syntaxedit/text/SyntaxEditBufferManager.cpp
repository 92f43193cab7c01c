// SPDX-License-Identifier: Apache-2.0
// The buffer's lifetime, settings and its link to the lexer.
#include "toolkit/syntaxedit/text/SyntaxEditBufferManager.h"

#include "toolkit/syntaxedit/text/SyntaxEditTextIterator.h"

#include <algorithm>

// Lets MFC create the buffer at run time through its class information.
IMPLEMENT_DYNCREATE(CKLVSyntaxEditBufferManager, CCmdTarget)

namespace {

const char kSettingsSection[] = "Settings";
const char kTabSizeEntry[] = "TabSize";
// The tab size divides display columns: keep it where it makes sense.
const int kMinTabSize = 1;
// A value outside the range is clamped, e.g. 0 becomes 1 and 100 becomes 64.
const int kMaxTabSize = 64;

// Read only by constructors: a buffer built before a factory is set gets neither a parser nor a
// configuration manager.
const KLV_SYNTAXEDIT_LEXER_FACTORY* g_pLexerFactory = nullptr;
// The configuration manager all buffers share, and how many buffers hold it.
IKLVSyntaxEditConfigManager* g_pSharedConfigManager = nullptr;
// Counts every attach, including those that found no manager, so each detach's decrement matches
// one attach.
int g_nAttachedBuffers = 0;

}  // namespace

// Stores the pointer, so the factory must stay valid while buffers may still be constructed.
void KLVSetSyntaxEditLexerFactory(const KLV_SYNTAXEDIT_LEXER_FACTORY* pFactory) { g_pLexerFactory = pFactory; }

const KLV_SYNTAXEDIT_LEXER_FACTORY* KLVGetSyntaxEditLexerFactory() { return g_pLexerFactory; }

// Without a parser creator the buffer has no parser, and the colouring calls here return early.
CKLVSyntaxEditBufferManager::CKLVSyntaxEditBufferManager() : m_pConnection(new CKLVNotificationConnection) {
    if (g_pLexerFactory && g_pLexerFactory->pfnCreateParser) m_pParser.reset(g_pLexerFactory->pfnCreateParser());
    AttachSharedConfigManager();
    LoadSettings();
}

void CKLVSyntaxEditBufferManager::LoadSettings() {
    // Without an application object the default of 4 stays.
    if (CWinApp* pApp = AfxGetApp())
        m_nTabSize = std::clamp(static_cast<int>(pApp->GetProfileInt(kSettingsSection, kTabSizeEntry, m_nTabSize)),
                                kMinTabSize, kMaxTabSize);
}

CKLVSyntaxEditBufferManager::~CKLVSyntaxEditBufferManager() {
    // Close runs while the parser still exists, since ClearText locks the text through it; the
    // parser is destroyed before the connection is released.
    Close();
    DetachSharedConfigManager();
    m_pParser.reset();
    m_pConnection->InternalRelease();
}

void CKLVSyntaxEditBufferManager::Close() {
    // Configuration notifications stop before the text goes away.
    m_sink.UnadviseAll();
    if (m_pParser) m_pParser->Close();
    ClearText();
}

void CKLVSyntaxEditBufferManager::ClearText() {
    CTextLock textLock(this);
    m_arRows.RemoveAll();
    m_undoManager.Clear();
    m_strFileName.Empty();
}

void CKLVSyntaxEditBufferManager::AttachSharedConfigManager() {
    // The first attaching buffer whose factory can make a manager creates it; later buffers reuse
    // the same one.
    if (!g_pSharedConfigManager && g_pLexerFactory && g_pLexerFactory->pfnCreateConfigManager)
        g_pSharedConfigManager = g_pLexerFactory->pfnCreateConfigManager();
    SetLexConfigManager(g_pSharedConfigManager);
    ++g_nAttachedBuffers;
}

void CKLVSyntaxEditBufferManager::DetachSharedConfigManager() {
    m_sink.UnadviseAll();
    m_pConfigManager = nullptr;
    // The last buffer to detach closes and releases the manager; clearing the pointer lets a later
    // buffer create a new one.
    if (--g_nAttachedBuffers == 0 && g_pSharedConfigManager) {
        g_pSharedConfigManager->Close();
        g_pSharedConfigManager->Release();
        g_pSharedConfigManager = nullptr;
    }
}

void CKLVSyntaxEditBufferManager::SetLexConfigManager(IKLVSyntaxEditConfigManager* pConfigManager) {
    // Old advises are dropped first, so a buffer is never advised on a manager it no longer holds;
    // a null manager, or one without a connection, leaves it advised on none.
    m_sink.UnadviseAll();
    m_pConfigManager = pConfigManager;
    CKLVNotificationConnection* pConnection = pConfigManager ? pConfigManager->GetConnection() : nullptr;
    if (!pConnection) return;
    // All three codes go to OnLexConfigNotification.
    for (DWORD dwCode : {klvEditSchemaReloaded, klvEditThemeReloaded, klvEditConfigLoaded})
        m_sink.Advise(pConnection, dwCode, &CKLVSyntaxEditBufferManager::OnLexConfigNotification);
}

BOOL CKLVSyntaxEditBufferManager::SetTabSize(int nTabSize, BOOL bSave) {
    m_nTabSize = std::clamp(nTabSize, kMinTabSize, kMaxTabSize);
    if (!bSave) return TRUE;
    CWinApp* pApp = AfxGetApp();
    // FALSE when there is no application object or the write fails; the new size is in effect
    // either way.
    return pApp && pApp->WriteProfileInt(kSettingsSection, kTabSizeEntry, m_nTabSize);
}

void CKLVSyntaxEditBufferManager::SetFileName(LPCSTR lpszFileName) {
    // An unchanged name skips the schema lookup, e.g. loading a second ".cpp" file after the
    // first.
    if (m_strFileName == lpszFileName) return;
    m_strFileName = lpszFileName;
    // With colouring off only the name is kept; EnableSyntaxColoring looks the schema up when
    // colouring is turned on.
    if (m_bSyntaxColoring) ApplySchemaForFile();
}

CString CKLVSyntaxEditBufferManager::GetConfigFile() const {
    return m_pConfigManager ? m_pConfigManager->GetConfigFile() : CString();
}

BOOL CKLVSyntaxEditBufferManager::SetConfigFile(LPCSTR lpszPath) {
    if (!m_pConfigManager) return FALSE;
    // Every buffer shares the configuration, which is watched for changes once loaded: a buffer
    // naming the loaded one takes it as it stands. Loading it again would make every other open
    // buffer colour its whole text afresh, so each new tab opened slower than the one before.
    const CString strLoaded = m_pConfigManager->GetConfigFile();
    // Compared without case; with nothing loaded yet, the manager always loads.
    if (strLoaded.IsEmpty() || strLoaded.CompareNoCase(lpszPath) != 0) return m_pConfigManager->SetConfigFile(lpszPath);
    // Acts as a fresh load for this buffer alone: it picks its schema and reparses, without the
    // shared manager loading anything again.
    OnLexConfigNotification(klvEditConfigLoaded, 0, 0);
    return TRUE;
}

void CKLVSyntaxEditBufferManager::ApplySchemaForFile() {
    if (!m_pParser) return;
    CKLVTextSchemaRef pSchema;
    // Without a manager the reference stays empty and the parser is given no schema.
    if (m_pConfigManager) pSchema = m_pConfigManager->FindSchemaForFile(m_strFileName);
    m_pParser->SetTextSchema(pSchema.Get());
}

void CKLVSyntaxEditBufferManager::EnableSyntaxColoring(BOOL bEnable) {
    // Compares truth values, so any two nonzero BOOLs count as the same state.
    if (!bEnable == !m_bSyntaxColoring) return;
    m_bSyntaxColoring = bEnable;
    if (!m_pParser) return;
    if (!bEnable) {
        // The file name is kept, so turning colouring on again finds the same schema.
        m_pParser->SetTextSchema(nullptr);
        return;
    }
    ApplySchemaForFile();
    Reparse();
}

void CKLVSyntaxEditBufferManager::Reparse(BOOL bFirst) {
    if (!m_pParser) return;
    const CKLVSyntaxEditParseOptions options = m_pParser->GetOptions(m_strFileName);
    // bFirst chooses which of the two options decides whether the parse runs on the parser's
    // thread.
    if (!(bFirst ? options.bFirstParseInSeparateThread : options.bConfigChangedReparceInSeparateThread)) {
        IKLVSyntaxEditTextSchema* pSchema = m_pParser->GetTextSchema();
        if (!pSchema) return;
        CKLVSyntaxEditTextIterator iter(this);
        // Parses the whole text on the calling thread before returning.
        pSchema->Parse(&iter);
        return;
    }
    // The threaded parse starts at row 1.
    CKLVSyntaxEditPosition posStart(1, 0);
    m_pParser->StartParseInThread(this, &posStart, nullptr, 0, !bFirst);
}

std::unique_ptr<IKLVSyntaxEditTextIterator> CKLVSyntaxEditBufferManager::CreateTextIterator() {
    return std::make_unique<CKLVSyntaxEditTextIterator>(this);
}

void CKLVSyntaxEditBufferManager::Publish(DWORD dwCode, WPARAM wParam, LPARAM lParam) {
    // Goes out on the buffer's own connection, so whatever listens to this buffer hears the
    // changes it applied.
    m_pConnection->Notify(dwCode, wParam, lParam, 0);
}

void CKLVSyntaxEditBufferManager::OnLexConfigNotification(DWORD dwCode, WPARAM wParam, LPARAM lParam) {
    if (!m_bSyntaxColoring || !m_pParser) return;
    if (m_bApplyingConfig) {
        // What it names may be gone once this returns: the one in progress looks again after.
        m_bConfigChangedMeanwhile = TRUE;
        return;
    }
    // Set before applying, because setting a schema can handle messages while it waits and so
    // re-enter this method.
    m_bApplyingConfig = TRUE;
    if (ApplyConfigNotification(dwCode, lParam)) Publish(dwCode, wParam, lParam);
    // Notifications that came in meanwhile are folded into one configuration reload, repeated
    // until a pass ends with none new; turning colouring off ends the loop.
    while (m_bConfigChangedMeanwhile && m_bSyntaxColoring) {
        m_bConfigChangedMeanwhile = FALSE;
        if (ApplyConfigNotification(klvEditConfigLoaded, 0)) Publish(klvEditConfigLoaded, 0, 0);
    }
    // Cleared so a change left over when colouring was turned off does not start a loop in a later
    // call.
    m_bConfigChangedMeanwhile = FALSE;
    m_bApplyingConfig = FALSE;
}

BOOL CKLVSyntaxEditBufferManager::ApplyConfigNotification(DWORD dwCode, LPARAM lParam) {
    // For a schema reload lParam carries the schema; for a theme reload it is handed to SetTheme
    // as it is.
    auto* pSchema = reinterpret_cast<IKLVSyntaxEditTextSchema*>(lParam);
    IKLVSyntaxEditTextSchema* pCurrent = m_pParser->GetTextSchema();
    switch (dwCode) {
    case klvEditSchemaReloaded:
        // The reloaded schema claims this file: it is taken and the text parsed again.
        if (pSchema && pSchema->FindClassForFile(m_strFileName)) {
            m_pParser->SetTextSchema(pSchema);
            Reparse();
        } else if (pSchema && pCurrent && pCurrent->GetSchName().CompareNoCase(pSchema->GetSchName()) == 0) {
            m_pParser->SetTextSchema(nullptr);
        } else if (!pSchema && (!m_pConfigManager || !m_pConfigManager->FindSchemaForFile(m_strFileName))) {
            m_pParser->SetTextSchema(nullptr);
        } else {
            // The reload concerns other files; nothing is published.
            return FALSE;
        }
        return TRUE;
    case klvEditConfigLoaded:
        ApplySchemaForFile();
        if (m_pParser->GetTextSchema()) Reparse();
        return TRUE;
    case klvEditThemeReloaded:
        // With no schema there is nothing to theme, and nothing is published.
        if (!pCurrent) return FALSE;
        pCurrent->SetTheme(lParam);
        return TRUE;
    default:
        return FALSE;
    }
}

CString CKLVSyntaxEditBufferManager::GetFileExtension(LPCSTR lpszPath) {
    CString strPath = lpszPath;
    int nDot = strPath.ReverseFind('.');
    int nSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
    // The dot must follow the last separator: "a\b.txt" gives ".txt", "a.b\c" gives empty, "a."
    // gives ".".
    return nDot > nSlash ? strPath.Mid(nDot) : CString();
}
