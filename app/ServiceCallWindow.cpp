// SPDX-License-Identifier: Apache-2.0
#include "app/ServiceCallWindow.h"

#include "app/DpapiProtect.h"
#include "app/ErrorBox.h"
#include "app/FramePlacement.h"
#include "app/MainFrame.h"
#include "app/PathKind.h"
#include "app/QuorlinDoc.h"
#include "app/ServiceCallLayout.h"
#include "app/ServiceCallSettingsDialog.h"
#include "app/ServiceCallText.h"
#include "app/res/Resource.h"
#include "generator/model/ServiceView.h"
#include "project/BuildCommandLines.h"
#include "project/ProjectFiles.h"
#include "project/call/CallService.h"
#include "project/call/SoapAnswer.h"

#include <ctime>

namespace {

// A row the check found a problem in: marked and tinted until the next check or request.
const COLORREF kProblemRowColor = RGB(255, 220, 220);
// Problem rows are marked in the request editor's line marks under this name, and cleared by the
// same name.
const char kProblemMark[] = "Bookmark";

// The current time in UTC, in the form year-month-dayThour:minute:secondZ. The text is empty if
// gmtime fails.
std::string Now() {
    const std::time_t now = std::time(nullptr);
    char szText[32] = "";
    if (const std::tm* pUtc = std::gmtime(&now)) std::strftime(szText, sizeof szText, "%Y-%m-%dT%H:%M:%SZ", pUtc);
    return szText;
}

}  // namespace

BEGIN_MESSAGE_MAP(CServiceCallWindow, CDialog)
    ON_CBN_SELCHANGE(IDC_CALL_PORT, OnPortChanged)
    ON_CBN_SELCHANGE(IDC_CALL_OPERATION, OnOperationChanged)
    ON_BN_CLICKED(IDC_CALL_SEND, OnSendClicked)
    ON_BN_CLICKED(IDC_CALL_CANCEL, OnCancelClicked)
    ON_BN_CLICKED(IDC_CALL_CHECK, OnCheckClicked)
    ON_BN_CLICKED(IDC_CALL_SETTINGS, OnSettingsClicked)
    ON_BN_CLICKED(IDC_CALL_REOPEN, OnReopenClicked)
    ON_CONTROL(LBN_DBLCLK, IDC_CALL_HISTORY, OnHistoryDoubleClicked)
    ON_LBN_SELCHANGE(IDC_CALL_PROBLEMS, OnProblemChosen)
    ON_BN_CLICKED(IDC_CALL_MOCK, OnMockClicked)
    ON_BN_CLICKED(IDC_CALL_SERVER, OnServerClicked)
    ON_MESSAGE(WM_SERVER_BUILT, OnServerBuilt)
    ON_MESSAGE(WM_CALL_FINISHED, OnCallFinished)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CServiceCallWindow::CServiceCallWindow() : m_protection{DpapiProtect, DpapiUnprotect} {}

// Destroying the window runs OnDestroy, which stops the served process and any send before the
// members go.
CServiceCallWindow::~CServiceCallWindow() {
    Close();
}

// Empty when there is no frame or the frame has no project. The settings and history stores are
// built on this folder.
std::string CServiceCallWindow::ProjectFolder() const {
    const CProjectRecord* pProject = m_pFrame ? m_pFrame->GetProject() : nullptr;
    return pProject ? pProject->location : std::string();
}

// A second Open only brings the existing window forward. Otherwise a project, a readable service
// and at least one SOAP port are all required before the window is made.
BOOL CServiceCallWindow::Open(CMainFrame& frame) {
    if (GetSafeHwnd()) {
        ShowWindow(SW_SHOWNORMAL);
        SetForegroundWindow();
        return TRUE;
    }
    if (!frame.GetProject()) return FALSE;
    m_pFrame = &frame;
    const CallService* pService = frame.ReadCallService();
    if (!pService) {
        ShowErrorBox(&frame, "The service cannot be called: its WSDL document was not read (the Output pane says why).");
        return FALSE;
    }
    std::vector<CCallPort> ports = ReadCallPorts(pService->view());
    if (ports.empty()) {
        ShowErrorBox(&frame, "The service cannot be called: its WSDL document has no port with a SOAP binding.");
        return FALSE;
    }
    // The ports must be in place before Create, because Create runs OnInitDialog, and that fills
    // the port list from m_ports.
    m_ports = std::move(ports);
    if (!Create(IDD_SERVICE_CALL, &frame)) return FALSE;
    PlaceOverFrameWorkArea(m_hWnd, frame.GetSafeHwnd());
    ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

void CServiceCallWindow::Close() {
    if (GetSafeHwnd()) DestroyWindow();
}

// The placeholder control from the template is replaced by a syntax editor with the same
// rectangle. Returns FALSE when the placeholder is missing or the editor cannot be created.
BOOL CServiceCallWindow::CreateEditor(CCallEditCtrl& ctrl, UINT nPlaceholder, BOOL bReadOnly) {
    CWnd* pPlace = GetDlgItem(nPlaceholder);
    if (!pPlace) return FALSE;
    CRect rc;
    pPlace->GetWindowRect(&rc);
    ScreenToClient(&rc);
    ctrl.SetConfigFile(GetModuleDirectory() + "\\config\\SyntaxEdit.ini");
    if (!ctrl.Create(this, TRUE, TRUE)) return FALSE;
    // The XML scheme colours envelopes as it colours the project's WSDL document.
    ctrl.GetBuffer()->SetFileName(".xml");
    ctrl.SetLineNumbers(TRUE, FALSE);
    // The editor takes over the placeholder's ID, and the placeholder gives it up, so lookups by
    // ID in OnSize and elsewhere reach only the editor.
    ctrl.SetDlgCtrlID(nPlaceholder);
    pPlace->SetDlgCtrlID(0);
    // Tab reaches the editor where its placeholder stands in the template's order.
    ctrl.ModifyStyle(0, WS_TABSTOP);
    // The editor is placed right after the placeholder in z-order, and z-order is the tab order.
    ctrl.SetWindowPos(pPlace, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ctrl.MoveWindow(&rc);
    // SWP_FRAMECHANGED makes the sunken border show at once instead of after the next frame
    // change.
    ctrl.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    ctrl.SetReadOnly(bReadOnly);
    return TRUE;
}

BOOL CServiceCallWindow::OnInitDialog() {
    CDialog::OnInitDialog();
    CreateEditor(m_request, IDC_CALL_REQUEST, FALSE);
    CreateEditor(m_answer, IDC_CALL_ANSWER, TRUE);
    // What cannot be read of the settings and the history is said; the rest is used.
    std::vector<std::string> problems;
    // Problems with the settings come first, then each history problem as text. All of them appear
    // in the status box, one per line.
    m_settings = SettingsStore().load(problems);
    std::vector<CallHistoryProblem> historyProblems;
    m_history = CallHistory(ProjectFolder()).load(historyProblems);
    for (const CallHistoryProblem& problem : historyProblems) problems.push_back(problem.text());
    std::string strProblems;
    for (const std::string& strProblem : problems) strProblems += (strProblems.empty() ? "" : "\r\n") + strProblem;
    SetDlgItemText(IDC_CALL_STATUS, strProblems.c_str());
    // Port 0 asks the served process to take any free port, as ServePort explains.
    SetDlgItemText(IDC_CALL_MOCK_PORT, "0");
    FillPorts();
    ShowHistory();
    ShowMockState();
    CRect rcWindow;
    GetWindowRect(&rcWindow);
    // The window's size as first laid out becomes its least tracking size. OnGetMinMaxInfo applies
    // it only once it is set, because WM_GETMINMAXINFO arrives before this point.
    m_szLeast = rcWindow.Size();
    // The window is there to edit the request: typing goes there first.
    GotoDlgCtrl(&m_request);
    // FALSE keeps the focus that GotoDlgCtrl set. TRUE would let the dialog move focus to its
    // first control.
    return FALSE;
}

void CServiceCallWindow::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    // Sizing that comes before the editors exist, during Create, is ignored. So is minimising,
    // which reports a zero size.
    if (!m_request.GetSafeHwnd() || nType == SIZE_MINIMIZED) return;
    // The client area in dialog units, measured on a large rectangle for its precision.
    CRect rcUnits(0, 0, 400, 800);
    MapDialogRect(&rcUnits);
    if (rcUnits.Width() <= 0 || rcUnits.Height() <= 0) return;
    // Pixels are converted to dialog units by proportion. For example, if 400 units map to 600
    // pixels, a client width of 900 pixels gives MulDiv(900, 400, 600) = 600 units.
    for (const CCallControlPlace& place : ServiceCallLayout(::MulDiv(cx, 400, rcUnits.Width()), ::MulDiv(cy, 800, rcUnits.Height()))) {
        CRect rc(place.rc);
        MapDialogRect(&rc);
        // Controls the layout names but the template lacks are skipped.
        if (HWND hControl = ::GetDlgItem(m_hWnd, static_cast<int>(place.nID)))
            ::MoveWindow(hControl, rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
    }
    // Maximised or restored, the window's background is painted after the controls moved: each
    // is drawn again over it, not only those whose old place it uncovered.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CServiceCallWindow::OnGetMinMaxInfo(MINMAXINFO* pInfo) {
    if (m_szLeast.cx > 0) pInfo->ptMinTrackSize = CPoint(m_szLeast.cx, m_szLeast.cy);
}

// The first port is selected, and OnPortChanged then fills its operations and request. Open has
// already made sure m_ports is not empty.
void CServiceCallWindow::FillPorts() {
    auto* pPorts = static_cast<CComboBox*>(GetDlgItem(IDC_CALL_PORT));
    pPorts->ResetContent();
    for (const CCallPort& port : m_ports) pPorts->AddString(port.strName.c_str());
    pPorts->SetCurSel(0);
    OnPortChanged();
}

const CCallPort* CServiceCallWindow::CurrentPort() const {
    // CB_ERR (-1), or an index beyond m_ports, gives null.
    const int nPort = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_CALL_PORT, CB_GETCURSEL, 0, 0));
    return nPort >= 0 && nPort < static_cast<int>(m_ports.size()) ? &m_ports[nPort] : nullptr;
}

const CCallOperation* CServiceCallWindow::CurrentOperation() const {
    const CCallPort* pPort = CurrentPort();
    const int nOperation = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_CALL_OPERATION, CB_GETCURSEL, 0, 0));
    // The operation index refers to the current port's operations, in the order FillOperations
    // added them.
    return pPort && nOperation >= 0 && nOperation < static_cast<int>(pPort->operations.size())
               ? &pPort->operations[nOperation]
               : nullptr;
}

void CServiceCallWindow::OnPortChanged() {
    const CCallPort* pPort = CurrentPort();
    if (!pPort) return;
    // The endpoint box shows what the settings give for this port's name and address. Refilling
    // the operations below then replaces the request, so any edits to it are lost.
    SetDlgItemText(IDC_CALL_ENDPOINT, m_settings.endpointFor(pPort->strName, pPort->strAddress).c_str());
    FillOperations();
}

void CServiceCallWindow::FillOperations() {
    auto* pOperations = static_cast<CComboBox*>(GetDlgItem(IDC_CALL_OPERATION));
    pOperations->ResetContent();
    if (const CCallPort* pPort = CurrentPort())
        for (const CCallOperation& operation : pPort->operations) pOperations->AddString(operation.strName.c_str());
    // The first operation is selected and its sample envelope shown. With no operations, the
    // editor is emptied.
    pOperations->SetCurSel(0);
    ShowOperation();
}

void CServiceCallWindow::OnOperationChanged() {
    ShowOperation();
}

void CServiceCallWindow::ShowOperation() {
    const CCallOperation* pOperation = CurrentOperation();
    // The marks refer to rows of the old request, so they are cleared before its text is replaced.
    ClearProblemMarks();
    m_request.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(pOperation ? pOperation->strEnvelope.c_str() : ""));
    m_request.SetCurPos(1, 1);
    // The editor does not draw text set this way by itself, as ShowAnswer also notes, so it is
    // invalidated here.
    m_request.Invalidate(FALSE);
}

BOOL CServiceCallWindow::SelectPort(const std::string& strPort) {
    // The search covers the whole list (start -1) and ignores case. A match refills the operations
    // through OnPortChanged.
    const int nIndex = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_CALL_PORT, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                              reinterpret_cast<LPARAM>(strPort.c_str())));
    if (nIndex < 0) return FALSE;
    ::SendDlgItemMessageA(m_hWnd, IDC_CALL_PORT, CB_SETCURSEL, nIndex, 0);
    OnPortChanged();
    return TRUE;
}

BOOL CServiceCallWindow::SelectOperation(const std::string& strOperation) {
    const int nIndex = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_CALL_OPERATION, CB_FINDSTRINGEXACT,
                                                              static_cast<WPARAM>(-1),
                                                              reinterpret_cast<LPARAM>(strOperation.c_str())));
    // An unknown name leaves the current selection and request as they were.
    if (nIndex < 0) return FALSE;
    ::SendDlgItemMessageA(m_hWnd, IDC_CALL_OPERATION, CB_SETCURSEL, nIndex, 0);
    ShowOperation();
    return TRUE;
}

std::string CServiceCallWindow::ControlText(UINT nID) const {
    CString strText;
    GetDlgItemText(static_cast<int>(nID), strText);
    return static_cast<LPCSTR>(strText);
}

std::string CServiceCallWindow::StatusText() const {
    return ControlText(IDC_CALL_STATUS);
}

std::string CServiceCallWindow::MockStateText() const {
    return ControlText(IDC_CALL_MOCK_STATE);
}

// The request editor's text, as a save would write it. Empty when the editor has no buffer.
std::string CServiceCallWindow::EditorText(CKLVSyntaxEditCtrl& ctrl) {
    return ctrl.GetBuffer() ? EditorFileText(*ctrl.GetBuffer()) : std::string();
}

SoapCallRequest CServiceCallWindow::MakeRequest() {
    SoapCallRequest request;
    request.caFile = m_settings.caFile;
    request.verifyCertificate = m_settings.verifyCertificate;
    request.proxy = m_settings.proxy;
    request.proxyUser = m_settings.proxyUser;
    request.proxyPassword = m_settings.proxyPassword;
    // Both auth enumerations are mapped one value at a time. Any value other than Basic or Digest
    // sends with no authentication.
    request.auth = m_settings.auth == CallSettings::AuthBasic    ? SoapCallRequest::AuthBasic
                   : m_settings.auth == CallSettings::AuthDigest ? SoapCallRequest::AuthDigest
                                                                 : SoapCallRequest::AuthNone;
    request.user = m_settings.user;
    request.password = m_settings.password;
    request.timeoutSeconds = m_settings.timeoutSeconds;
    // The endpoint is taken as it stands in the box, which may be the mock's.
    request.endpoint = ControlText(IDC_CALL_ENDPOINT);
    request.envelope = EditorText(m_request);
    // Without a selected operation, the request carries no content type and no SOAPAction.
    if (const CCallOperation* pOperation = CurrentOperation()) {
        request.contentType = pOperation->strContentType;
        request.soapAction = pOperation->strSoapAction;
    }
    return request;
}

void CServiceCallWindow::SetSending(BOOL bSending) {
    GetDlgItem(IDC_CALL_SEND)->EnableWindow(!bSending);
    GetDlgItem(IDC_CALL_CANCEL)->EnableWindow(bSending);
    GetDlgItem(IDC_CALL_REOPEN)->EnableWindow(!bSending);
}

void CServiceCallWindow::Send() {
    const CCallPort* pPort = CurrentPort();
    const CCallOperation* pOperation = CurrentOperation();
    // Nothing happens while a send is under way, not even a status message.
    if (m_sender.IsSending()) return;
    if (!pPort || !pOperation) {
        SetDlgItemText(IDC_CALL_STATUS, "Pick a port and an operation to send the request with.");
        return;
    }
    const SoapCallRequest request = MakeRequest();
    // The record is started here with what is sent. OnCallFinished adds the status and outcome
    // before keeping it.
    m_sending = CallRecord{};
    m_sending.when = Now();
    m_sending.port = pPort->strName;
    m_sending.operation = pOperation->strName;
    m_sending.endpoint = request.endpoint;
    m_sending.envelope = request.envelope;
    // An endpoint other than the port's address is kept for the project's next calls; the mock's
    // lasts only as long as the mock.
    if (request.endpoint != m_strMockEndpoint && request.endpoint != m_settings.endpointFor(pPort->strName, pPort->strAddress)) {
        if (request.endpoint == pPort->strAddress)
            m_settings.endpoints.erase(pPort->strName);
        else
            m_settings.endpoints[pPort->strName] = request.endpoint;
        SaveSettings();
    }
    // If Start refuses, the buttons and status stay as they were.
    if (!m_sender.Start(request, m_hWnd, WM_CALL_FINISHED)) return;
    SetSending(TRUE);
    SetDlgItemText(IDC_CALL_STATUS, ("Sending " + pOperation->strName + " to " + request.endpoint + "...").c_str());
    // The previous answer is cleared, so it does not sit beside "Sending...".
    ShowAnswer(std::string());
}

void CServiceCallWindow::CancelCall() {
    // This only asks the call to stop. The result still arrives as WM_CALL_FINISHED, with outcome
    // Cancelled.
    m_sender.Cancel();
}

LRESULT CServiceCallWindow::OnCallFinished(WPARAM, LPARAM) {
    // A message with no send under way, such as one left over after OnDestroy finished the send,
    // is ignored.
    if (!m_sender.IsSending()) return 0;
    const SoapCallResult result = m_sender.Finish();
    SetSending(FALSE);
    SetDlgItemText(IDC_CALL_STATUS, CallOutcomeText(result).c_str());
    // An answer body is shown indented as XML. An empty body leaves the editor empty.
    ShowAnswer(result.body.empty() ? std::string() : indentXml(result.body));
    m_sending.status = result.status;
    m_sending.outcome = CallOutcomeWord(result.outcome);
    std::string strFailure;
    // The record is appended to the project's history file. If that fails, the reason is added to
    // the status, but the record is still kept in the list for this session.
    if (!CallHistory(ProjectFolder()).append(m_sending, strFailure))
        SetDlgItemText(IDC_CALL_STATUS, (StatusText() + "\r\nThe request was not kept in the history: " + strFailure).c_str());
    m_history.push_back(m_sending);
    ShowHistory();
    return 0;
}

void CServiceCallWindow::ShowHistory() {
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_CALL_HISTORY));
    pList->ResetContent();
    for (const CallRecord& record : m_history) {
        // Each line reads like "<when>  GetQuote  <endpoint>  (200, answered)". The status is left
        // out when it is 0, as in "(refused)".
        const std::string strLine = record.when + "  " + record.operation + "  " + record.endpoint + "  (" +
                                    (record.status ? std::to_string(record.status) + ", " : std::string()) +
                                    record.outcome + ")";
        pList->AddString(strLine.c_str());
    }
    // The newest entry is selected, so Reopen with no other choice takes the last call.
    if (!m_history.empty()) pList->SetCurSel(static_cast<int>(m_history.size()) - 1);
}

BOOL CServiceCallWindow::Reopen(int nEntry) {
    // An index of -1 (nothing chosen) or past the end is refused, as is any reopen while a send is
    // under way.
    if (nEntry < 0 || nEntry >= static_cast<int>(m_history.size()) || m_sender.IsSending()) return FALSE;
    const CallRecord record = m_history[nEntry];
    // The port is selected before the operation, because selecting a port refills the operations.
    if (!SelectPort(record.port) || !SelectOperation(record.operation)) {
        // Whichever operation stayed selected is not the one this request was for.
        ::SendDlgItemMessageA(m_hWnd, IDC_CALL_OPERATION, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetDlgItemText(IDC_CALL_STATUS, ("The service has no operation " + record.operation + " on the port " + record.port +
                                         " any more: the request is shown as it was sent; pick an operation to send it.")
                                            .c_str());
    }
    // The endpoint and envelope are set last, because the port and operation selection above
    // overwrite both.
    SetDlgItemText(IDC_CALL_ENDPOINT, record.endpoint.c_str());
    m_request.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(record.envelope.c_str()));
    m_request.SetCurPos(1, 1);
    m_request.Invalidate(FALSE);
    return TRUE;
}

void CServiceCallWindow::OnReopenClicked() {
    // With nothing selected, LB_GETCURSEL gives -1, which Reopen refuses.
    Reopen(static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_CALL_HISTORY, LB_GETCURSEL, 0, 0)));
}

// A double-click on a history entry does what the Reopen button does.
void CServiceCallWindow::OnHistoryDoubleClicked() {
    OnReopenClicked();
}

void CServiceCallWindow::ClearProblemMarks() {
    // Only rows this window marked are cleared: each mark is removed and the row's background goes
    // back to white.
    for (int nRow : m_markedRows) {
        m_request.GetBuffer()->GetLineMarksManager()->DeleteMark(nRow, kProblemMark);
        m_request.SetRowBkColor(nRow, RGB(255, 255, 255));
    }
    m_markedRows.clear();
    m_problems.clear();
    if (CWnd* pList = GetDlgItem(IDC_CALL_PROBLEMS)) pList->SendMessage(LB_RESETCONTENT);
}

const std::vector<RequestProblem>& CServiceCallWindow::Check() {
    // Clearing first means an early return below leaves no stale marks or problem list.
    ClearProblemMarks();
    const CCallPort* pPort = CurrentPort();
    const CCallOperation* pOperation = CurrentOperation();
    if (!pPort || !pOperation || !m_pFrame) return m_problems;
    // The reading the window opened with serves every check until the document changes on disk.
    CallService* pService = m_pFrame->ReadCallService();
    if (!pService) {
        SetDlgItemText(IDC_CALL_STATUS, "The request was not checked: the WSDL document was not read (the Output pane says why).");
        return m_problems;
    }
    // The call port is a copy, so the service's own operation is looked up again by service, port
    // and operation name in the current reading.
    const CViewOperation* pViewOperation = FindViewOperation(pService->view(), *pPort, pOperation->strName);
    if (!pViewOperation) {
        SetDlgItemText(IDC_CALL_STATUS, ("The request was not checked: the WSDL document, changed since, has no operation " +
                                         pOperation->strName + " on the port " + pPort->strName + " any more.")
                                            .c_str());
        return m_problems;
    }
    // The request is checked, as it would be saved, against the service's schemas for that
    // operation.
    m_problems = checkRequest(pService->schemas(), *pViewOperation, EditorText(m_request));
    MarkProblems();
    return m_problems;
}

void CServiceCallWindow::MarkProblems() {
    auto* pList = static_cast<CListBox*>(GetDlgItem(IDC_CALL_PROBLEMS));
    for (const RequestProblem& problem : m_problems) {
        const std::string strLine =
            "line " + std::to_string(problem.line) + ", column " + std::to_string(problem.column) + ": " + problem.message;
        pList->AddString(strLine.c_str());
        if (problem.line < 1 || problem.line > m_request.GetRowCount()) continue;
        m_request.GetBuffer()->GetLineMarksManager()->SetMark(problem.line, kProblemMark);
        m_request.SetRowBkColor(problem.line, kProblemRowColor);
        // The marked rows are remembered so that ClearProblemMarks can undo exactly these.
        m_markedRows.push_back(problem.line);
    }
    SetDlgItemText(IDC_CALL_STATUS, m_problems.empty() ? "The request is valid against the service's schemas."
                                                       : (std::to_string(m_problems.size()) + " problem(s) in the request.").c_str());
    // The status that told of the last answer is gone: the answer goes with it.
    ShowAnswer(std::string());
    m_request.Invalidate(FALSE);
}

// The editor keeps what it is given without drawing it: the screen would go on showing the
// answer before, beside a status that no longer speaks of it.
void CServiceCallWindow::ShowAnswer(const std::string& strAnswer) {
    m_answer.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strAnswer.c_str()));
    m_answer.SetCurPos(1, 1);
    m_answer.Invalidate(FALSE);
}

void CServiceCallWindow::OnProblemChosen() {
    const int nProblem = static_cast<int>(::SendDlgItemMessageA(m_hWnd, IDC_CALL_PROBLEMS, LB_GETCURSEL, 0, 0));
    if (nProblem < 0 || nProblem >= static_cast<int>(m_problems.size())) return;
    const RequestProblem& problem = m_problems[nProblem];
    // A column of 0 or less puts the caret at the start of the line. The row is scrolled into view
    // and the editor gets focus, ready for typing.
    m_request.SetCurPos(problem.line, problem.column > 0 ? problem.column : 1);
    m_request.EnsureVisible(problem.line, 1, TRUE);
    m_request.SetFocus();
}

void CServiceCallWindow::OnSettingsClicked() {
    // The dialog edits m_settings through its reference. Each OK writes them through a store built
    // for the current project folder.
    CServiceCallSettingsDialog dlg(
        m_settings, [this](const CallSettings& settings, std::string& strWhy) { return SettingsStore().save(settings, strWhy); },
        this);
    dlg.DoModal();
}

CallSettingsStore CServiceCallWindow::SettingsStore() const {
    // A new store is made on each use, for the project folder at that moment, with the protection
    // pair the constructor set.
    return CallSettingsStore(ProjectFolder(), m_protection);
}

void CServiceCallWindow::SaveSettings() {
    std::string strFailure;
    // When saving fails, the settings in memory are kept and only the error is shown.
    if (!SettingsStore().save(m_settings, strFailure)) ShowErrorBox(this, ("The call settings were not saved: " + strFailure).c_str());
}

void CServiceCallWindow::StopServed() {
    // The process is stopped and the polling ended before the endpoint is restored. Only then is
    // the stopped state shown.
    m_mock.Stop();
    KillTimer(timerMock);
    LeaveMockEndpoint();
    ShowMockState();
}

int CServiceCallWindow::ServePort() {
    // Text that is not a number reads as 0, meaning any free port. "70000" or "-1" are refused and
    // give -1.
    const int nPort = std::atoi(ControlText(IDC_CALL_MOCK_PORT).c_str());
    if (nPort >= 0 && nPort <= 65535) return nPort;
    ShowServeState("The port is a number from 0 (any free port) to 65535.");
    return -1;
}

// The state line holds three short lines: it says what happened in words of its own, and a cause
// that names paths or command lines, which would run past its edge, goes to the Output pane whole.
void CServiceCallWindow::ShowServeState(const std::string& strState, const std::string& strDetail) {
    // Details go to the Output pane only when there is a frame to take them.
    if (!strDetail.empty() && m_pFrame) m_pFrame->appendOutput(strDetail + "\r\n");
    if (ControlText(IDC_CALL_MOCK_STATE) != strState) SetDlgItemText(IDC_CALL_MOCK_STATE, strState.c_str());
}

void CServiceCallWindow::StartOrStopMock() {
    // This works as a toggle. A running mock is only stopped, while a running server is stopped
    // and the mock started in its place.
    const bool bMockRuns = m_mock.IsStarted() && m_mock.GetKind() == CMockService::mockDemo;
    if (m_mock.IsStarted()) StopServed();
    const CProjectRecord* pProject = m_pFrame ? m_pFrame->GetProject() : nullptr;
    // Nothing is started while the server is being built.
    if (bMockRuns || !pProject || m_bBuildingServer) return;
    const int nPort = ServePort();
    std::string strFailure;
    if (nPort < 0) return;
    const std::string strDemo = demoProduct(*pProject);
    if (!IsExistingFile(strDemo)) {
        ShowServeState("The demo is not built yet: run Build > Compile Demo first.");
        return;
    }
    // What the mock prints goes to "<project name>_mock.log" in the project folder.
    if (!m_mock.Start(strDemo, nPort, joinProjectPath(pProject->location, pProject->name + "_mock.log"), strFailure)) {
        ShowServeState("The mock service did not start: see the Output pane.", strFailure);
        return;
    }
    // Every 200 ms the timer runs ShowMockState, which follows the process from starting, to
    // serving, to ended.
    SetTimer(timerMock, 200, nullptr);
    ShowMockState();
}

void CServiceCallWindow::StartOrStopServer() {
    // This works as a toggle, like StartOrStopMock. A running mock is stopped, and the server is
    // built before it starts.
    const bool bServerRuns = m_mock.IsStarted() && m_mock.GetKind() == CMockService::projectServer;
    if (m_mock.IsStarted()) StopServed();
    if (bServerRuns || m_bBuildingServer || !m_pFrame || !m_pFrame->GetProject() || ServePort() < 0) return;
    // The build's end comes to the window, if it is still there, as a message.
    const HWND hWnd = m_hWnd;
    // The window handle is captured rather than this, and checked with IsWindow, so a build ending
    // after the window is gone posts nothing. While m_bBuildingServer is set, neither button
    // starts anything.
    m_bBuildingServer = m_pFrame->CompileServer(
        [hWnd](bool bBuilt) { if (::IsWindow(hWnd)) ::PostMessageA(hWnd, WM_SERVER_BUILT, bBuilt, 0); });
    ShowServeState(m_bBuildingServer ? "The project's server is being built (see the Output pane)..."
                                     : "The project's server cannot be built: see the Output pane.");
}

LRESULT CServiceCallWindow::OnServerBuilt(WPARAM wParam, LPARAM) {
    m_bBuildingServer = FALSE;
    const CProjectRecord* pProject = m_pFrame ? m_pFrame->GetProject() : nullptr;
    // The port is read again when the build ends, so a port typed during the build is the one
    // used. An invalid port has already been reported by ServePort.
    const int nPort = ServePort();
    std::string strFailure;
    if (!wParam || !pProject) {
        ShowServeState("The project's server was not built: see the Output pane.");
    } else if (nPort >= 0 && !m_mock.StartServer(serverProduct(*pProject), nPort,
                                                  joinProjectPath(pProject->location, pProject->name + "_server.log"), strFailure)) {
        ShowServeState("The project's server did not start: see the Output pane.", strFailure);
    } else if (nPort >= 0) {
        SetTimer(timerMock, 200, nullptr);
        ShowMockState();
    }
    return 0;
}

void CServiceCallWindow::ShowMockState() {
    std::string strState, strDetail;
    DWORD nExitCode = 0;
    // The kind is the one last started, so after a stop the words still name what was served.
    const std::string strWhat = m_mock.GetKind() == CMockService::mockDemo ? "The mock service" : "The project's server";
    if (!m_mock.IsStarted()) {
        strState = strWhat + " is stopped.";
    } else if (m_mock.HasEnded(nExitCode)) {
        strState = strWhat + " ended with code " + std::to_string(nExitCode) + ": see the Output pane.";
        strDetail = strWhat + " ended with code " + std::to_string(nExitCode) + "; what it printed is in " + m_mock.LogPath() + ".";
        m_mock.Stop();
        KillTimer(timerMock);
        LeaveMockEndpoint();
    } else if (const int nPort = m_mock.ServingPort()) {
        // Still watched while it serves: a mock that dies is told, not left looking alive.
        strState = strWhat + " answers on http://127.0.0.1:" + std::to_string(nPort) + "/";
        // This runs on every tick while serving. UseMockEndpoint acts only on the first one.
        UseMockEndpoint(nPort);
    } else {
        strState = strWhat + " is starting...";
    }
    // The timer repeats the same words while it serves; they are set only when they change.
    ShowServeState(strState, strDetail);
    const bool bStarted = m_mock.IsStarted() != FALSE;
    // Each button reads "Stop" only while its own kind is running.
    SetDlgItemText(IDC_CALL_MOCK, bStarted && m_mock.GetKind() == CMockService::mockDemo ? "Stop &Mock Service" : "Start &Mock Service");
    SetDlgItemText(IDC_CALL_SERVER, bStarted && m_mock.GetKind() == CMockService::projectServer ? "Stop Ser&ver" : "Start Ser&ver");
}

// The mock answers at the port's own path on its port: the request goes there until it stops.
void CServiceCallWindow::UseMockEndpoint(int nPort) {
    const CCallPort* pPort = CurrentPort();
    // The first mock endpoint set is kept. Later ticks must not take the mock's own address as the
    // endpoint to restore.
    if (!pPort || !m_strMockEndpoint.empty()) return;
    const std::string& strAddress = pPort->strAddress;
    const size_t nHost = strAddress.find("://");
    const size_t nPath = nHost == std::string::npos ? std::string::npos : strAddress.find('/', nHost + 3);
    m_strMockEndpoint = "http://127.0.0.1:" + std::to_string(nPort) + (nPath == std::string::npos ? "/" : strAddress.substr(nPath));
    m_strEndpointBeforeMock = ControlText(IDC_CALL_ENDPOINT);
    SetDlgItemText(IDC_CALL_ENDPOINT, m_strMockEndpoint.c_str());
}

// The endpoint the mock replaced comes back, unless the user has typed another meanwhile.
void CServiceCallWindow::LeaveMockEndpoint() {
    if (m_strMockEndpoint.empty()) return;
    // If the box still shows the mock endpoint, the earlier endpoint is restored. Either way, the
    // mock endpoint is forgotten.
    if (ControlText(IDC_CALL_ENDPOINT) == m_strMockEndpoint) SetDlgItemText(IDC_CALL_ENDPOINT, m_strEndpointBeforeMock.c_str());
    m_strMockEndpoint.clear();
}

void CServiceCallWindow::OnTimer(UINT_PTR nIDEvent) {
    // Only the mock timer is handled here; other timer IDs are ignored.
    if (nIDEvent == timerMock) ShowMockState();
}

void CServiceCallWindow::OnCancel() {
    // The window is modeless, so Esc and Close destroy it rather than end a modal loop.
    DestroyWindow();
}

void CServiceCallWindow::OnDestroy() {
    // The timer and the served process stop with the window. A send under way is cancelled and
    // waited for, and its result is dropped.
    KillTimer(timerMock);
    m_mock.Stop();
    if (m_sender.IsSending()) {
        m_sender.Cancel();
        m_sender.Finish();
    }
    CDialog::OnDestroy();
}
