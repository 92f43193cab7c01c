// SPDX-License-Identifier: Apache-2.0
// The buffer's side of colouring: the schema chosen by file name, the colouring switch, and the
// configuration manager's notifications, handled and passed on to the buffer's own listeners.
#include "SyntaxEditTestSupport.h"

#include "toolkit/syntaxedit/text/SyntaxEditTextIterator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Every fake and the listener append to this log in call order. Each step clears it and compares
// the whole trace, so both order and absence matter.
std::string g_log;

// Serves a file only when the name equals its extension string exactly, so ".c" matches but "x.c"
// would not. Painting calls are stubbed out.
class CFakeSchema : public IKLVSyntaxEditTextSchema {
public:
    CFakeSchema(LPCSTR lpszName, LPCSTR lpszExt) : m_strName(lpszName), m_strExt(lpszExt) {}
    CString GetSchName() override { return m_strName; }
    BOOL FindClassForFile(LPCSTR lpszFileName) override { return m_strExt == lpszFileName; }
    void SetTheme(LPARAM) override { g_log += "theme " + std::string(m_strName) + "; "; }
    void Parse(IKLVSyntaxEditTextIterator* pIterator) override {
        // PeekText(1) points at the text ahead, and one character is kept, so parsing the buffer
        // "text" logs "parse C t".
        g_log += "parse " + std::string(m_strName) + " " + std::string(pIterator->PeekText(1), 1) + "; ";
    }
    // Painting is not what these tests look at.
    CKLVSchemaHandlePtr ParseScreenLines(IKLVSyntaxEditTextIterator*, int, int) override { return nullptr; }
    void GetLineAttributes(IKLVSyntaxEditTextIterator*, int, int, int, const CKLVSyntaxEditTextColors&,
                           std::vector<CKLVSyntaxEditTextSegment>&, IKLVSyntaxEditSchemaHandle*) override {}
    void GetFoldRegions(int, std::vector<CKLVSyntaxEditCollapsedBlock>&, CKLVSchemaHandlePtr&, BOOL) override {}
    BOOL GetNotifiedBlockRange(WPARAM, CKLVSyntaxEditPosition&, CKLVSyntaxEditPosition&) override { return FALSE; }
    CString m_strName, m_strExt;
};

// "c" differs from "C" only in case and serves ".h". The steps expect that reloading it drops the
// schema of a ".c" buffer. "C2" serves ".c" as well and stands in as the newer schema of the
// ordering test.
CFakeSchema g_schemaC("C", ".c"), g_schemaCUpper("c", ".h"), g_schemaIni("Ini", ".ini"), g_schemaC2("C2", ".c");
// Read by the fake parser's GetOptions. When TRUE, a full configuration load is expected to parse
// in a thread instead of at once.
BOOL g_bReparseInThread = FALSE;
// What the configuration serves ".c" files with now.
IKLVSyntaxEditTextSchema* g_pSchemaForC = &g_schemaC;
// Runs once while the next schema is set, as the messages handled while the real parser waits
// for its thread to stop.
std::function<void()> g_whileStopping;

// Keeps the schema it is given and logs it, with "none" for null. Before that, it runs the armed
// callback once, which stands in for messages arriving while the parser waits.
class CFakeParser : public IKLVSyntaxEditLexParser {
public:
    void Close() override {}
    void BreakParse() override {}
    IKLVSyntaxEditTextSchema* GetTextSchema() override { return m_pSchema; }
    void SetTextSchema(IKLVSyntaxEditTextSchema* pSchema) override {
        // The callback is moved out and the global is nulled before it runs. The nested
        // notification calls SetTextSchema again, and that call must find nothing to run, which
        // keeps the callback one-shot and stops endless recursion.
        if (auto whileStopping = std::move(g_whileStopping)) {
            g_whileStopping = nullptr;
            whileStopping();
        }
        m_pSchema = pSchema;
        g_log += "schema " + std::string(pSchema ? pSchema->GetSchName().GetString() : "none") + "; ";
    }
    CKLVSyntaxEditParseOptions GetOptions(LPCSTR) override {
        CKLVSyntaxEditParseOptions options;
        // This is the only option the buffer is shown to read from this fake.
        options.bConfigChangedReparceInSeparateThread = g_bReparseInThread;
        return options;
    }
    void StartParseInThread(IKLVSyntaxEditTextSource*, const CKLVSyntaxEditPosition*, const CKLVSyntaxEditPosition*,
                            int, BOOL) override {
        g_log += "thread; ";
    }
    void OnTextChanged(const CKLVSyntaxEditPosition&, const CKLVSyntaxEditPosition&, int,
                       IKLVSyntaxEditTextSource*) override {}
    IKLVSyntaxEditTextSchema* m_pSchema = nullptr;
};

// Holds its own notification connection. It finds a schema only for the exact name ".c", returning
// whatever g_pSchemaForC points at then.
class CFakeConfig : public IKLVSyntaxEditConfigManager {
public:
    CFakeConfig() : m_pConnection(new CKLVNotificationConnection) {}
    // Drops the reference that the constructor's new connection started with.
    ~CFakeConfig() override { m_pConnection->InternalRelease(); }
    CKLVTextSchemaRef FindSchemaForFile(LPCSTR lpszFileName) override {
        return CKLVTextSchemaRef(CString(lpszFileName) == ".c" ? g_pSchemaForC : nullptr);
    }
    CString GetConfigFile() override { return m_strPath; }
    // Loading tells every buffer, as the real manager does.
    BOOL SetConfigFile(LPCSTR lpszPath) override {
        m_strPath = lpszPath;
        g_log += "load " + std::string(lpszPath) + "; ";
        // Code 12 is the full-load notification the buffers react to. Every advised buffer
        // reparses, which the "another one" step expects for both buffers.
        m_pConnection->Notify(12, 0, 0, 0);
        return TRUE;
    }
    // The name a new buffer reports as its configuration. It is also the name the case-insensitive
    // "syntaxedit.INI" step must match.
    CString m_strPath = "SyntaxEdit.ini";
    void Close() override {}
    CKLVNotificationConnection* GetConnection() override { return m_pConnection; }
    CKLVNotificationConnection* m_pConnection;
};

// Set by the factory when a buffer creates its configuration manager. The tests send notifications
// through it, so it is only valid after MakeBuffer.
CFakeConfig* g_pConfig = nullptr;
const KLV_SYNTAXEDIT_LEXER_FACTORY g_factory = {
    [] { return static_cast<IKLVSyntaxEditLexParser*>(new CFakeParser); },
    [] { return static_cast<IKLVSyntaxEditConfigManager*>(g_pConfig = new CFakeConfig); }};

// Records what the buffer passes on to its listeners.
class CListener : public CKLVNotificationSink {
public:
    void OnEvent(DWORD dwCode, WPARAM, LPARAM, DWORD) override { g_log += "passed " + std::to_string(dwCode) + "; "; }
};

}  // namespace

TEST(SyntaxEditLexLink, SchemaByFileNameAndConfigurationNotifications) {
    // The factory must be in place before MakeBuffer, or the buffer would not use the fakes.
    KLVSetSyntaxEditLexerFactory(&g_factory);
    BufferPtr buffer = MakeBuffer("text");
    CListener listener;
    // The listener sits on the buffer's own connection for codes 10, 11 and 12. A "passed" entry
    // in the log means the buffer forwarded the notification.
    for (DWORD dwCode : {10, 11, 12}) listener.Advise(buffer->GetConnection(), dwCode);
    EXPECT_EQ(buffer->GetConfigFile(), "SyntaxEdit.ini");

    // With colouring off, notifications are ignored. Turning it on parses at once, and the log
    // ends "parse C t". A reloaded schema with an unrelated name is ignored. A theme (11) with no
    // schema does nothing and is not passed on. A reload that finds the schema already set is
    // silent. After ".txt", a reload still logs "schema none" and passes 10.
    struct Step {
        const char* name;
        std::function<void()> action;
        const char* log;
    } const steps[] = {
        {"file name", [&] { buffer->SetFileName(".c"); }, "schema C; "},
        {"same name", [&] { buffer->SetFileName(".c"); }, ""},
        {"coloring off", [&] { buffer->EnableSyntaxColoring(FALSE); }, "schema none; "},
        {"ignored while off", [&] { g_pConfig->m_pConnection->Notify(12, 0, 0, 0); }, ""},
        {"coloring on, parse at once", [&] { buffer->EnableSyntaxColoring(TRUE); }, "schema C; parse C t; "},
        {"other schema reloaded", [&] { g_pConfig->m_pConnection->Notify(10, 1, (LPARAM)&g_schemaIni, 0); }, ""},
        {"same schema name loses the file",
         [&] { g_pConfig->m_pConnection->Notify(10, 1, (LPARAM)&g_schemaCUpper, 0); }, "schema none; passed 10; "},
        {"theme without schema", [&] { g_pConfig->m_pConnection->Notify(11, 0, 7, 0); }, ""},
        {"schema that serves the file",
         [&] { g_pConfig->m_pConnection->Notify(10, 1, (LPARAM)&g_schemaC, 0); }, "schema C; parse C t; passed 10; "},
        {"reload with the schema still found", [&] { g_pConfig->m_pConnection->Notify(10, 0, 0, 0); }, ""},
        {"theme", [&] { g_pConfig->m_pConnection->Notify(11, 0, 7, 0); }, "theme C; passed 11; "},
        {"full load, parse in thread",
         [&] {
             // This makes GetOptions ask for a threaded reparse, so the full load logs "thread"
             // where the other steps log "parse C t".
             g_bReparseInThread = TRUE;
             g_pConfig->m_pConnection->Notify(12, 0, 0, 0);
         },
         "schema C; thread; passed 12; "},
        {"file no schema serves", [&] { buffer->SetFileName(".txt"); }, "schema none; "},
        {"reload finds none", [&] { g_pConfig->m_pConnection->Notify(10, 0, 0, 0); }, "schema none; passed 10; "},
    };
    for (const Step& step : steps) {
        // Cleared before each step so that a step is judged only by its own trace.
        g_log.clear();
        step.action();
        EXPECT_EQ(g_log, step.log) << step.name;
    }
    // The listener leaves the connection before the buffer is released. The factory and the flag
    // are reset so that later tests get the defaults.
    listener.UnadviseAll();
    buffer.reset();
    KLVSetSyntaxEditLexerFactory(nullptr);
    g_bReparseInThread = FALSE;
}

// A notification that comes in while an earlier one sets its schema (the parser's wait for its
// thread lets messages through) is handled after it, as what the configuration has then: the
// newer schema stands, never the older one set over it.
TEST(SyntaxEditLexLink, NotificationsDuringASchemaChangeAreHandledAfterItAndTheNewestSchemaStands) {
    KLVSetSyntaxEditLexerFactory(&g_factory);
    BufferPtr buffer = MakeBuffer("text");
    CListener listener;
    for (DWORD dwCode : {10, 11, 12}) listener.Advise(buffer->GetConnection(), dwCode);
    // The ".c" name gives the buffer schema C before the cases start.
    buffer->SetFileName(".c");
    struct Case {
        const char* name;
        DWORD dwOuter;
        LPARAM lOuter;
        DWORD dwInner;
        const char* log;
    } const cases[] = {
        {"reloaded schema, then a full load", 10, (LPARAM)&g_schemaC, 12,
         "schema C; parse C t; passed 10; schema C2; parse C2 t; passed 12; "},
        {"full load, then the schema reloaded", 12, 0, 10,
         "schema C; parse C t; passed 12; schema C2; parse C2 t; passed 12; "},
    };
    // Each case starts from C and arms a callback. That callback switches the configuration to C2
    // and sends the inner notification in the middle of the outer one's schema change. The outer
    // notification must finish first, logging C, its parse and its "passed". Only then is the
    // inner one handled against C2. In the second case, the inner code 10 is expected to come out
    // as "passed 12".
    for (const Case& c : cases) {
        g_pSchemaForC = &g_schemaC;
        g_whileStopping = [&c] {
            g_pSchemaForC = &g_schemaC2;
            g_pConfig->m_pConnection->Notify(c.dwInner, 0, (LPARAM)&g_schemaC2, 0);
        };
        g_log.clear();
        g_pConfig->m_pConnection->Notify(c.dwOuter, 0, c.lOuter, 0);
        EXPECT_EQ(g_log, c.log) << c.name;
        // Whichever order the two came in, the buffer must end on C2, the newer schema, and not on
        // C set over it.
        EXPECT_EQ(buffer->GetLexParser()->GetTextSchema(), &g_schemaC2) << c.name;
    }
    // Restores the globals the cases changed, so that later tests see the plain configuration.
    g_whileStopping = nullptr;
    g_pSchemaForC = &g_schemaC;
    listener.UnadviseAll();
    buffer.reset();
    KLVSetSyntaxEditLexerFactory(nullptr);
}

// A buffer naming the configuration already loaded applies it to itself only; naming another one
// loads that for every buffer.
TEST(SyntaxEditLexLink, NamingTheLoadedConfigurationLeavesTheOtherBuffersAlone) {
    // Both buffers get the ".c" schema. "f" and "s" in the parse trace show which buffer, "first"
    // or "second", was reparsed.
    KLVSetSyntaxEditLexerFactory(&g_factory);
    BufferPtr first = MakeBuffer("first");
    BufferPtr second = MakeBuffer("second");
    first->SetFileName(".c");
    second->SetFileName(".c");
    const struct {
        const char* name;
        CKLVSyntaxEditBufferManager* pBuffer;
        const char* path;
        const char* log;
    } steps[] = {
        {"the loaded one, any case", second.get(), "syntaxedit.INI", "schema C; parse C s; "},
        {"another one", second.get(), "Other.ini", "load Other.ini; schema C; parse C f; schema C; parse C s; "},
        {"that one again", first.get(), "Other.ini", "schema C; parse C f; "},
    };
    // The loaded "SyntaxEdit.ini" matches "syntaxedit.INI" without regard to case, so only the
    // buffer that asked reparses. A new name loads and notifies, and both buffers reparse in the
    // order first, second. After that load, naming "Other.ini" again touches only the caller.
    for (const auto& step : steps) {
        g_log.clear();
        EXPECT_TRUE(step.pBuffer->SetConfigFile(step.path));
        EXPECT_EQ(g_log, step.log) << step.name;
    }
    first.reset();
    second.reset();
    KLVSetSyntaxEditLexerFactory(nullptr);
}
