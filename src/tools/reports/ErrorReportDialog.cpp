/*
 * Leads the user through making an error or sharing report, packing it into a zip archive and
 * sending it to the report server. The entries are set first, ShowModal then builds the controls,
 * and page 0 chooses between a new report and one already on disk. A new report runs from
 * createPackage through the writer's events in OnProgress to uploadPackage, unless it is to be
 * sent later; an existing one goes from selectPackage to uploadPackage. The upload's final event
 * leads to uploadFinished. A set m_packer or m_uploader means that work is running, and the dialog
 * then refuses to close.
 */
#include "tools/reports/ErrorReportDialog.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcCheckBox.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcLinkInfo.h"
#include "toolkit/bitmapcanvas/bcLinkLabel.h"
#include "toolkit/bitmapcanvas/bcMessageDialog.h"
#include "toolkit/bitmapcanvas/bcPageParentPanel.h"
#include "toolkit/bitmapcanvas/bcProgressBar.h"
#include "toolkit/bitmapcanvas/bcRadioButton.h"
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "toolkit/bitmapcanvas/bcStaticLine.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/Logger.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/ConfigMgrProxySettings.h"
#include "toolkit/drawing/DrawHelper.h"
#include "foundation/events/PagePerformEvent.h"
#include "foundation/events/ProgressEvent.h"
#include "foundation/fileformats/wxZipArchiveCreator.h"
#include "shell/gui/IconHelper.h"
#include "foundation/platform/CurlTransferEvent.h"
#include "tools/reports/ErrorReportListDialog.h"
#include "tools/reports/ErrorReportManagerIF.h"
#include "tools/reports/ErrorReportPackage.h"
#include "tools/reports/ErrorReportServer.h"
#include "tools/reports/ErrorReportUploadReply.h"
#include "tools/reports/ReportDialogDesc.h"
#include "foundation/web/ServerAddressPolicy.h"
#include "foundation/web/wxCurlUploader.h"

#include <wx/filedlg.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace
{
// Bit in a page's m_pageFlags that takes the page out of the walk: stepPage leaves it out of its
// count and steps past it.
const uint32_t kSkipPage = 1;

// A label as wide and high as its text, measured before a sizer takes its size.
bcLabel* fittedLabel(BitmapCanvasParentBase* parent, const wxString& text)
{
    return new bcLabel(parent, -1, text, wxDefaultPosition, wxDefaultSize, bcLabel::BCL_STYLE_AUTO_SIZE, true);
}

// A missing key and a null value both read as an empty string, so callers need no test but
// empty(). The lookup uses find because the map is const here and operator[] would insert the key.
wxString entryText(const wxVariantHash& entries, const wxString& key)
{
    const auto found = entries.find(key);
    return found == entries.end() || found->second.IsNull() ? wxString() : found->second.MakeString();
}
}

// No control exists after construction; createControls makes them at ShowModal. The handlers sit
// on the dialog because command events from the buttons on the pages and the footer travel up to
// it.
ErrorReportDialog::ErrorReportDialog(wxWindow* parent, int kind)
    : wxDialog(parent, wxID_ANY, ReportDialogDesc::getDesc(kind)[RDD_TITLE].MakeString()), m_kind(kind)
{
    Bind(wxEVT_BUTTON, &ErrorReportDialog::OnButton, this);
    Bind(wxEVT_RADIOBUTTON, &ErrorReportDialog::OnReportModeRadio, this, ID_MODE_NEW);
    Bind(wxEVT_RADIOBUTTON, &ErrorReportDialog::OnReportModeRadio, this, ID_MODE_PREVIOUS);
    Bind(wxEVT_PROGRESS, &ErrorReportDialog::OnProgress, this);
    Bind(wxEVT_CLOSE_WINDOW, &ErrorReportDialog::OnClose, this);
    // An upload reports through two kinds of event with the same id: its byte counts arrive here,
    // its end arrives as wxEVT_PROGRESS in OnProgress.
    Bind(wxEVT_CURL_UPLOAD, &ErrorReportDialog::OnUploadProgress, this, ID_UPLOAD_EVENTS);
}

ErrorReportDialog::~ErrorReportDialog()
{
    // Its events name this dialog: end the writer here, then drop what it queued.
    if (m_packer)
    {
        m_packer->stop();
        m_packer.reset();
    }
    // A send under way is aborted and joined; its reply is not wanted any more.
    if (m_uploader)
    {
        m_uploader->stop();
        m_uploader.reset();
    }
    // Has to come after both workers have ended, since a running one could queue another event for
    // a dialog that is being destroyed.
    DeletePendingEvents();
}

// To be called before ShowModal: createControls reads "msg", "quorlog" and "quorcfgData" once, to
// fill in the message and to decide whether the attach box can be ticked. Setting a key again
// replaces its value.
void ErrorReportDialog::setEntry(const wxString& key, const wxVariant& value)
{
    m_entries[key] = value;
}

wxString ErrorReportDialog::getEntryText(const wxString& key) const
{
    return entryText(m_entries, key);
}

// The controls are built here and not in the constructor, so that the entries set in between
// count. Shown a second time, the dialog keeps its controls with what was typed and picked.
int ErrorReportDialog::ShowModal()
{
    createControls();
    Centre(wxBOTH);
    return wxDialog::ShowModal();
}

// The index is the page's place in the walk, since stepPage uses page numbers directly as indexes
// into m_pages. All three slots must be filled before createControls puts the pages into the
// sizer.
bcPageParentPanel* ErrorReportDialog::makePage(int index, int id)
{
    auto* page = new bcPageParentPanel(this, index, id);
    m_pages[index] = page;
    return page;
}

// The coloured band with the kind's picture.
wxWindow* ErrorReportDialog::createHeader(Int2wxVariantHash& desc)
{
    m_headerPanel = new bcParentPanel(this);
    m_headerPanel->SetBackgroundColour(wxColour(desc[RDD_COLOUR].MakeString()));
    auto* headerSizer = new wxBoxSizer(wxVERTICAL);
    auto* picture = new bcStaticBitmap(m_headerPanel, -1,
                                       DrawHelper::GetImage(desc[RDD_IMAGE].MakeString(), DirHelper::DIR_GRAPHICS));
    headerSizer->Add(new bcWrapper(picture), 1, wxEXPAND | wxALL, 10);
    m_headerPanel->SetSizer(headerSizer);
    return m_headerPanel;
}

// Page 0: what to do.
void ErrorReportDialog::createChoicePage()
{
    bcPageParentPanel* choice = makePage(0, wxID_ANY);
    auto* choiceSizer = new wxBoxSizer(wxVERTICAL);
    choiceSizer->Add(new bcWrapper(fittedLabel(choice, "What do you want do?")), 0, wxALL, 3);
    auto* newMode = new bcRadioButton(choice, ID_MODE_NEW, "Create a new report", 1, wxDefaultPosition, wxDefaultSize,
                                      BCRB_AUTO_SIZE);
    newMode->setChecked(true);
    choiceSizer->Add(new bcWrapper(newMode), 0, wxLEFT, 20);
    choiceSizer->AddSpacer(10);
    // Sized from their labels, so the texts are never cut.
    choiceSizer->Add(new bcWrapper(new bcRadioButton(choice, ID_MODE_PREVIOUS, "Send previously created report", 1,
                                                     wxDefaultPosition, wxDefaultSize, BCRB_AUTO_SIZE)),
                     0, wxLEFT, 20);
    choice->SetSizer(choiceSizer);
}

// Page 1: a new report.
void ErrorReportDialog::createReportPage(Int2wxVariantHash& desc)
{
    bcPageParentPanel* report = makePage(1, wxID_ANY);
    auto* reportSizer = new wxBoxSizer(wxVERTICAL);
    auto* filesLine = new bcStaticLine(report, -1);
    filesLine->setLabel("Select files");
    filesLine->setLabelPosition(15);
    reportSizer->Add(new bcWrapper(filesLine), 0, wxEXPAND | wxALL, 3);
    // A check box without a mark style draws its checked state as an empty box.
    m_attachCheck = new bcCheckBox(report, -1, "Quor log/config file", wxDefaultPosition, wxDefaultSize,
                                   BCCB_AUTO_SIZE | BCCB_CHECK_MARK);
    reportSizer->Add(new bcWrapper(m_attachCheck), 0, wxALL, 3);
    auto* otherLink = new bcLinkLabel(report, bcLinkInfo(wxString(), "Other files..."));
    // Drawn now, it has its text's size before the sizer takes its width.
    otherLink->DrawWidget();
    // The toggle lays out the page and resizes the dialog, so CallAfter holds it back until the
    // link has finished handling its click.
    otherLink->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
        event.Skip();
        CallAfter([this] { toggleOtherFiles(); });
    });
    reportSizer->Add(new bcWrapper(otherLink), 0, wxALL, 3);
    m_otherFilesBox = new wxBoxSizer(wxHORIZONTAL);
    // The list sorts itself, so the files are shown and gathered in sorted order and not as
    // picked. Extended selection lets several rows be removed at once.
    m_otherFilesList = new wxListBox(report, -1, wxDefaultPosition, wxSize(-1, 80), 0, nullptr,
                                     wxLB_SORT | wxLB_EXTENDED);
    m_otherFilesBox->Add(m_otherFilesList, 1, wxEXPAND, 0);
    auto* iconColumn = new wxBoxSizer(wxVERTICAL);
    for (const auto& [id, icon] : {std::pair<int, int>{ID_ADD_FILES, IconHelper::ICON_FOLDER},
                                   {ID_REMOVE_SELECTED, IconHelper::ICON_X},
                                   {ID_REMOVE_ALL, IconHelper::ICON_RECYCLE_EMPTY}})
    {
        auto* button = new bcButton(report, id, IconHelper::getImage(icon, 16));
        button->setImage(IconHelper::getImageOfSet(IconHelper::ICON_SET_RAISED_WHITE, icon, 16), bcButton::BCB_PRESSED);
        iconColumn->Add(new bcWrapper(button), 0, wxALL, 2);
    }
    m_otherFilesBox->Add(iconColumn, 0, 0, 0);
    reportSizer->Add(m_otherFilesBox, 0, wxEXPAND | wxALL, 3);
    // Folded away at first. Whether the list is shown is the sole record of this state, and
    // toggleOtherFiles reads it back. Files in a folded list are still gathered for the report.
    reportSizer->Show(m_otherFilesBox, false);
    auto* messageLine = new bcStaticLine(report, -1);
    messageLine->setLabel("Message");
    messageLine->setLabelPosition(15);
    reportSizer->Add(new bcWrapper(messageLine), 0, wxEXPAND | wxALL, 3);
    // With wxTE_PROCESS_TAB the Tab key types a tab into the message and does not move to the next
    // field.
    m_messageText = new wxTextCtrl(report, ID_MESSAGE, entryText(m_entries, "msg"), wxDefaultPosition,
                                   wxSize(400, 100), wxTE_MULTILINE | wxTE_PROCESS_TAB);
    reportSizer->Add(m_messageText, 1, wxEXPAND | wxALL, 3);
    auto* grid = new wxFlexGridSizer(2, 3, 3);
    grid->AddGrowableCol(1);
    grid->Add(new bcWrapper(fittedLabel(report, "Username (optional):")), 0, wxALIGN_CENTER_VERTICAL, 0);
    ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM);
    // Offers the name that createPackage stored with the last report; without a settings file the
    // field starts empty.
    m_usernameText = new wxTextCtrl(report, -1, settings ? settings->read("username", wxString()) : wxString());
    grid->Add(m_usernameText, 1, wxEXPAND, 0);
    grid->Add(new bcWrapper(fittedLabel(report, "QUOR wiki members page URL\n(required for firmware support request):")),
              0, wxALIGN_CENTER_VERTICAL, 0);
    m_wikiUrlText = new wxTextCtrl(report, -1, wxString());
    grid->Add(m_wikiUrlText, 1, wxEXPAND, 0);
    reportSizer->Add(grid, 0, wxEXPAND | wxALL, 3);
    // For a kind without this option m_secretCheck is not made, which is why gatherContents tests
    // the pointer first and then counts the report as not secret.
    if (desc[RDD_SECRET_OPTION].GetBool())
    {
        m_secretCheck =
            new bcCheckBox(report, -1, "Keep it secret \n(only for technical support and whoever you send the URL)",
                           wxDefaultPosition, wxDefaultSize, BCCB_AUTO_SIZE | BCCB_CHECK_MARK);
        reportSizer->Add(new bcWrapper(m_secretCheck), 0, wxALL, 3);
    }
    // The user sees what leaves the machine before anything is sent.
    m_contentsLabel = fittedLabel(report, "Sent with the report:\n ");
    reportSizer->Add(new bcWrapper(m_contentsLabel), 0, wxEXPAND | wxALL, 3);
    auto* createRow = new wxBoxSizer(wxHORIZONTAL);
    createRow->Add(new bcWrapper(new bcButton(report, ID_CREATE_AND_SEND, "Create and Send")), 0, wxALL, 3);
    createRow->Add(new bcWrapper(new bcButton(report, ID_CREATE_SEND_LATER, "Create and Send Later")), 0, wxALL, 3);
    reportSizer->Add(createRow, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    report->SetSizer(reportSizer);
    report->Hide();
}

// Page 2: packages made earlier.
void ErrorReportDialog::createPreviousPage()
{
    bcPageParentPanel* previous = makePage(2, ID_PREVIOUS_PAGE);
    auto* previousSizer = new wxBoxSizer(wxVERTICAL);
    // Starts as the folder createPackage writes to. Browsing changes m_reportDir alone, so new
    // packages still go to errorReportDir().
    m_reportDir = errorReportDir();
    previousSizer->Add(new bcWrapper(fittedLabel(previous, "Previously created reports:")), 0, wxALL, 3);
    m_previousList = new wxListBox(previous, -1, wxDefaultPosition, wxSize(400, 120), 0, nullptr, wxLB_SINGLE);
    previousSizer->Add(m_previousList, 1, wxEXPAND | wxALL, 3);
    auto* dirRow = new wxBoxSizer(wxHORIZONTAL);
    m_reportDirLabel = fittedLabel(previous, m_reportDir);
    dirRow->Add(new bcWrapper(m_reportDirLabel), 1, wxALIGN_CENTER_VERTICAL, 0);
    auto* browse = new bcButton(previous, ID_BROWSE_DIR, "Browse other dir");
    browse->SetToolTip("Browse a dir for listing reports", true);
    dirRow->Add(new bcWrapper(browse), 0, wxALL, 3);
    previousSizer->Add(dirRow, 0, wxEXPAND, 0);
    auto* sendSelected = new bcButton(previous, ID_SEND_SELECTED, "Send selected report");
    sendSelected->SetToolTip("Open an existing error report package", true);
    previousSizer->Add(new bcWrapper(sendSelected), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 3);
    previous->SetSizer(previousSizer);
    // The list is filled when the page is shown and not here, so a package made while the dialog
    // is open is found too.
    previous->Bind(wxEVT_PAGE_PERFORM_SHOW, &ErrorReportDialog::OnPreviousPageShown, this);
    // Agrees with the radio button checked in createChoicePage: a new report is the starting mode,
    // so this page stays out of the walk until OnReportModeRadio swaps the flags.
    previous->m_pageFlags |= kSkipPage;
    previous->Hide();
}

// Status, progress and the page buttons.
wxWindow* ErrorReportDialog::createFooter()
{
    auto* footer = new bcParentPanel(this);
    auto* footerSizer = new wxBoxSizer(wxVERTICAL);
    auto* statusLine = new bcStaticLine(footer, -1);
    statusLine->setLabel("Current status");
    footerSizer->Add(new bcWrapper(statusLine), 0, wxEXPAND | wxALL, 3);
    m_statusLabel = fittedLabel(footer, " ");
    footerSizer->Add(new bcWrapper(m_statusLabel), 0, wxEXPAND | wxALL, 3);
    m_progressBar = new bcProgressBar(footer, -1, wxDefaultPosition, wxSize(-1, 16), 2);
    m_progressBar->setPropertyString(bcProgressBar::PROP_FORMAT, "%0.1f %%", false);
    // A drawn part's wrapper offers the size it was last given: squeezed once at the window's
    // first show, the bar would keep that height, none at all, from then on.
    auto* progress = new bcWrapper(m_progressBar);
    progress->SetMinSize(wxSize(wxDefaultCoord, 16));
    footerSizer->Add(progress, 0, wxEXPAND | wxALL, 3);
    auto* navigation = new wxBoxSizer(wxHORIZONTAL);
    m_prevButton = new bcButton(footer, ID_PREV, "<< Prev");
    // The walk starts on page 0, which has nothing before it; from then on stepPage sets the state
    // of both buttons.
    m_prevButton->Disable();
    m_nextButton = new bcButton(footer, ID_NEXT, "Next >>");
    navigation->Add(new bcWrapper(m_prevButton), 0, wxALL, 3);
    navigation->Add(new bcWrapper(m_nextButton), 0, wxALL, 3);
    navigation->AddStretchSpacer();
    navigation->Add(new bcWrapper(new bcButton(footer, ID_CLOSE, "Close")), 0, wxALL, 3);
    footerSizer->Add(navigation, 0, wxEXPAND, 0);
    footer->SetSizer(footerSizer);
    return footer;
}

// Builds the controls once. The pages come before the attach box is set and the contents label
// filled, because both use what createReportPage made. m_controlsBuilt is set last, so that
// updateContentsLabel tries no layout before the dialog has its sizer.
void ErrorReportDialog::createControls()
{
    if (m_controlsBuilt)
        return;
    Int2wxVariantHash& desc = ReportDialogDesc::getDesc(m_kind);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(createHeader(desc), 0, wxEXPAND, 0);
    createChoicePage();
    createReportPage(desc);
    createPreviousPage();
    wxWindow* footer = createFooter();

    for (wxWindow* part : {static_cast<wxWindow*>(m_pages[0]), static_cast<wxWindow*>(m_pages[1]),
                           static_cast<wxWindow*>(m_pages[2]), static_cast<wxWindow*>(footer)})
        top->Add(part, 0, wxEXPAND | wxALL, 5);
    // All pages share one column, where a hidden window takes no room, so showing one and hiding
    // another swaps them. Page 1 alone gets the spare height, for its message field.
    top->GetItem(m_pages[1])->SetProportion(1);

    // Either a log or a config text is enough to have the box ticked from the start. With neither
    // it is disabled, which gatherContents reads as not attached.
    if (entryText(m_entries, "quorlog").empty() && entryText(m_entries, "quorcfgData").empty())
        m_attachCheck->Disable();
    else
        m_attachCheck->setChecked(true);

    updateContentsLabel();
    // The drawn check boxes post to their page, from where the click comes up here.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        event.Skip();
        updateContentsLabel();
    });
    m_messageText->Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        updateContentsLabel();
    });
    SetSizer(top);
    fitToContents();
    m_controlsBuilt = true;
}

// SetSizeHints makes the smallest size of the contents the window's minimum and resizes the window
// to it, so the dialog also shrinks when something is hidden, and a size the user dragged is not
// kept. It needs the dialog's sizer, so it may not run before SetSizer.
void ErrorReportDialog::fitToContents()
{
    Layout();
    GetSizer()->SetSizeHints(this);
}

// Showing or hiding the sizer takes the list and its three icon buttons together. The page is laid
// out before the dialog is fitted around it.
void ErrorReportDialog::toggleOtherFiles()
{
    wxSizer* pageSizer = m_pages[1]->GetSizer();
    pageSizer->Show(m_otherFilesBox, !m_otherFilesList->IsShown());
    m_pages[1]->Layout();
    fitToContents();
}

void ErrorReportDialog::stepPage(int id)
{
    int visible = 0;
    for (bcPageParentPanel* page : m_pages)
        if (!(page->m_pageFlags & kSkipPage))
            ++visible;
    const int step = id == ID_NEXT ? 1 : -1;
    // The target is held within the visible count, then moved one further if it is flagged. With a
    // previous report chosen, pages 0 and 2 are visible and the count is 2: Next from 0 gives 1,
    // which is flagged, so 2; Prev from 2 gives 1 again, so 0. The second limit is the count
    // itself, not one less, because a page was passed over. One extra step suffices while no two
    // flagged pages are neighbours.
    int target = std::max(0, std::min(visible - 1, m_currentPage + step));
    if (m_pages[target]->m_pageFlags & kSkipPage)
        target = std::max(0, std::min(visible, target + step));
    if (target != m_currentPage)
    {
        m_pages[target]->Show(true);
        m_pages[m_currentPage]->hidePage();
        m_currentPage = target;
    }
    m_prevButton->Enable(m_currentPage != 0);
    // Next goes off on the last page in both modes: page 1 of a new report tests 1 < 1, page 2 of
    // a previous one 2 < 1.
    m_nextButton->Enable(m_currentPage < visible - 1);
    fitToContents();
}

// Swaps the skip flag between pages 1 and 2, so that one is in the walk and the other out;
// stepPage relies on this. Nothing moves until Next is pressed. Any event other than the
// new-report button being set selects the previous reports.
void ErrorReportDialog::OnReportModeRadio(wxCommandEvent& event)
{
    const bool newReport = event.GetId() == ID_MODE_NEW && event.GetInt() == 1;
    if (newReport)
    {
        m_pages[2]->m_pageFlags |= kSkipPage;
        m_pages[1]->m_pageFlags &= ~kSkipPage;
    }
    else
    {
        m_pages[1]->m_pageFlags |= kSkipPage;
        m_pages[2]->m_pageFlags &= ~kSkipPage;
    }
}

// Reads the folder again whenever the page comes up, and does nothing if the event arrives while
// the page is hidden.
void ErrorReportDialog::OnPreviousPageShown(PagePerformEvent& event)
{
    event.Skip();
    if (m_pages[2]->IsShown())
        fillPreviousReports();
}

// The first package is selected at once, so sending works without a click in the list. An empty
// folder leaves no selection, which OnButton turns into an empty path.
void ErrorReportDialog::fillPreviousReports()
{
    m_previousList->Clear();
    wxArrayString names;
    ErrorReportPackage::listPackages(m_reportDir, names);
    for (const wxString& name : names)
        m_previousList->Append(name);
    if (!names.empty())
        m_previousList->SetSelection(0);
}

void ErrorReportDialog::setReportDir(const wxString& dir)
{
    m_reportDir = dir;
    m_reportDirLabel->setText(dir);
    fillPreviousReports();
}

void ErrorReportDialog::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_CREATE_AND_SEND:
    case ID_CREATE_SEND_LATER:
        // One job at a time: assigning a new writer to m_packer would destroy the one still
        // running.
        if (m_packer || m_uploader)
            return;
        // The message needs at least three characters: "ab" brings up the request for a
        // description, "abc" goes on.
        if (m_messageText->GetValue().length() > 2)
        {
            // Kept in a member because the packing ends later, in OnProgress, where the button's
            // event is long gone.
            m_sendAfterPacking = event.GetId() == ID_CREATE_AND_SEND;
            createPackage();
        }
        else
            bcMessageDialog::ShowMessage(wxString("Please write some description for the ") +
                                             (m_kind == REPORT_KIND_SHARING ? "share" : "error"),
                                         "Message", wxOK, Int2wxVariantHashArray(), this);
        return;
    case ID_SEND_SELECTED:
    {
        const int selected = m_previousList->GetSelection();
        wxString path;
        if (selected != wxNOT_FOUND)
            path = wxFileName(m_reportDir, m_previousList->GetString(static_cast<unsigned>(selected))).GetFullPath();
        // The running upload is tested first, so that selectPackage does not change m_packagePath
        // under it; uploadFinished names that file when no server answers. With nothing selected
        // the path is empty and selectPackage returns false.
        if (!m_uploader && selectPackage(path))
            uploadPackage();
        return;
    }
    case ID_NEXT:
    case ID_PREV:
        stepPage(event.GetId());
        return;
    case ID_CLOSE:
        // Ignored while a writer or an upload runs, as both post their events to this dialog.
        if (!m_packer && !m_uploader)
            EndModal(4);
        return;
    case ID_ADD_FILES:
    {
        wxFileDialog chooser(this, "Choose a file", wxString(), wxString(), "*.*", wxFD_OPEN | wxFD_MULTIPLE);
        for (const wxString& path : FileDialogPath::askMany(chooser))
            m_otherFilesList->Append(path);
        updateContentsLabel();
        return;
    }
    case ID_REMOVE_SELECTED:
    {
        wxArrayInt selected;
        m_otherFilesList->GetSelections(selected);
        // Goes from the last selected row to the first, because a deletion moves the later rows
        // up. With rows 1 and 3 selected, deleting 1 first would leave the old row 3 at 2.
        for (size_t i = selected.size(); i-- > 0;)
            m_otherFilesList->Delete(static_cast<unsigned>(selected[i]));
        updateContentsLabel();
        return;
    }
    case ID_REMOVE_ALL:
        m_otherFilesList->Clear();
        updateContentsLabel();
        return;
    case ID_BROWSE_DIR:
    {
        wxDirDialog chooser(this);
        if (chooser.ShowModal() == wxID_OK)
            setReportDir(chooser.GetPath());
        return;
    }
    default:
        event.Skip();
    }
}

// Collects what the controls and entries hold at this moment. The contents label and createPackage
// both use it, so the user is shown a summary of the same data that goes into the package.
ErrorReportPackage::Contents ErrorReportDialog::gatherContents() const
{
    ErrorReportPackage::Contents contents;
    // The log path and config text are handed over whether or not the box is ticked; this flag
    // tells the package whether they are wanted.
    contents.attach = m_attachCheck->IsEnabled() && m_attachCheck->isChecked();
    contents.logPath = entryText(m_entries, "quorlog");
    contents.configText = entryText(m_entries, "quorcfgData");
    contents.configName = entryText(m_entries, "quorcfgName");
    for (unsigned i = 0; i < m_otherFilesList->GetCount(); ++i)
        contents.otherFiles.Add(m_otherFilesList->GetString(i));
    contents.message = m_messageText->GetValue();
    contents.wikiPage = m_wikiUrlText->GetValue();
    contents.userName = m_usernameText->GetValue();
    contents.secret = m_secretCheck && m_secretCheck->isChecked();
    return contents;
}

void ErrorReportDialog::updateContentsLabel()
{
    // Long file names go on lines of their own rather than make the dialog wider than the screen.
    const size_t kLineLength = 80;
    wxString text = "Sent with the report:\n";
    size_t lineLength = 0;
    wxString rest = ErrorReportPackage::summary(gatherContents());
    while (!rest.empty())
    {
        // The summary is cut at ", " and put together again with the same separator, so a file
        // name that itself holds ", " still reads the same unless a line break falls there.
        const size_t comma = rest.find(", ");
        const wxString item = rest.substr(0, comma);
        rest = comma == wxString::npos ? wxString() : rest.substr(comma + 2);
        // The 2 stands for the separator. With 70 characters on the line, an item of 15 would make
        // 87, over 80, and starts a new line; one of 8 makes exactly 80 and stays. An item longer
        // than 80 is not cut but gets a line to itself.
        if (lineLength > 0 && lineLength + 2 + item.length() > kLineLength)
        {
            text += ",\n";
            lineLength = 0;
        }
        else if (lineLength > 0)
        {
            text += ", ";
            lineLength += 2;
        }
        text += item;
        lineLength += item.length();
    }
    const wxSize before = m_contentsLabel->getSize().GetCeil();
    m_contentsLabel->setText(text);
    // While createControls is still running the dialog has no sizer, and fitToContents would use a
    // null pointer. The text is set by then, and the first layout follows there.
    if (!m_controlsBuilt)
        return;
    // The page makes room for a line that grew, before it is drawn cut.
    if (m_contentsLabel->fitToText().GetCeil() != before)
    {
        // wx keeps the best size it was told at the last layout.
        if (wxWindow* wrapper = m_contentsLabel->getWrapper())
            wrapper->InvalidateBestSize();
        m_pages[1]->Layout();
        fitToContents();
    }
}

// Gathers the contents, remembers the user name and starts the writer, then returns while the
// archive is still being written. The rest happens in OnProgress, which releases m_packer on the
// writer's last event.
void ErrorReportDialog::createPackage()
{
    // Stripes while the system is read and the entries gathered, drawn now: all of it runs
    // before the next paint would come.
    m_progressBar->setFlags(BCPB_ANIMATED);
    m_progressBar->setTimerInterval(50);
    m_progressBar->update(true);
    m_statusLabel->setText("Getting system informations...");
    const ErrorReportPackage::Contents contents = gatherContents();

    m_statusLabel->setText("Package preparing & saving...");
    if (ConfigFile* settings = getConfigFile(SETTINGS_PROGRAM))
    {
        settings->write("username", contents.userName);
        settings->save();
    }
    // The folder has to exist before the writer opens its file in it.
    DirHelper::makePath(errorReportDir());
    ZipDataEntryArray entries;
    ErrorReportPackage::buildEntries(contents, entries);
    const wxString path = ErrorReportPackage::newPackagePath(errorReportDir());
    m_packer = std::make_unique<wxZipArchiveCreator>(path, entries, this);
    // Set before start, so that the first event already carries the id by which OnProgress tells
    // the writer from the upload.
    m_packer->m_eventId = ID_PACKER_EVENTS;
    // From here the amount of work is known from the writer's events, so the bar changes from
    // moving stripes to a percentage.
    m_progressBar->stopTimer();
    m_progressBar->setFlags(BCPB_SHOW_VALUE);
    m_progressBar->setValue(0);
    m_progressBar->refresh(true);
    m_packer->start(50);
}

// Serves both workers and tells them apart by id. Upload events matter here when key 1 is true,
// the end of the transfer; the writer's events carry progress until key 1 appears.
void ErrorReportDialog::OnProgress(ProgressEvent& event)
{
    if (event.GetId() == ID_UPLOAD_EVENTS)
    {
        if (event.getValue(1, wxVariant(false)).GetBool())
        {
            // The uploader goes before the reply is handled, because uploadFinished opens modal
            // boxes and a set m_uploader would block closing and further sends.
            endUploader();
            // Stays 0 if the event brings no status, and uploadFinished takes 0 with a blank body
            // as no answer.
            long code = 0;
            wxVariant codeValue = event.getValue(4, wxVariant(0L));
            codeValue.Convert(&code);
            uploadFinished(event.getValue(3, wxVariant(wxString())).GetString(), code);
        }
        return;
    }
    if (event.GetId() != ID_PACKER_EVENTS && event.GetId() != -1)
    {
        event.Skip();
        return;
    }
    // The writer's last event carries key 1: true when the archive is whole, false when not.
    if (event.getValues().find(1) == event.getValues().end())
    {
        // Key 0 is the total and key 2 the part done: 250 of 1000 sets the bar to 25. A total of
        // zero is passed over to avoid the division.
        const double total = event.getValue(0, wxVariant(0.0)).GetDouble();
        if (total > 0)
            m_progressBar->setValue(event.getValue(2, wxVariant(0.0)).GetDouble() / total * 100.0);
        return;
    }
    // Either sign of failure counts, the event's own result or the writer's flag, so the flag must
    // be read before the writer is released in the next step.
    const bool failed = !event.getValue(1, wxVariant(false)).GetBool() || (m_packer && m_packer->hasFailed());
    m_packer.reset();
    const wxString path = event.getValue(3, wxVariant(wxString())).GetString();
    m_statusLabel->setText("Package created");
    // Even after a reported success the file must exist: selectPackage checks that and makes it
    // the current package for uploadPackage.
    if (failed || !selectPackage(path))
    {
        m_progressBar->setValue(0);
        m_statusLabel->setText("The package could not be written: " + path);
        bcMessageDialog::ShowMessage("The package could not be written:\n" + path, "Message", wxOK | wxICON_ERROR,
                                     Int2wxVariantHashArray(), this);
        return;
    }
    m_progressBar->setValue(100);
    if (m_sendAfterPacking)
        uploadPackage();
}

// Starts sending the current package and returns true once the transfer is under way, not when it
// has arrived. False means that there is no package, that an upload is already running or that the
// address was refused.
bool ErrorReportDialog::uploadPackage()
{
    if (m_packagePath.empty() || m_uploader)
        return false;
    // Tested before the uploader is made, so a refusal leaves m_uploader empty and the dialog free
    // to close. The package stays on disk.
    if (!ServerAddressPolicy::isAllowed(errorReportUploadAddress()))
    {
        const wxString why = ServerAddressPolicy::refusal(errorReportUploadAddress());
        Logger::logMessage(0, "%s", "ErrorReportDialog::uploadPackage() " + why);
        bcMessageDialog::ShowMessage(why, "Message", wxOK | wxICON_ERROR, Int2wxVariantHashArray(), this);
        return false;
    }
    m_uploader = std::make_unique<wxCurlUploader>(this);
    m_uploader->m_eventId = ID_UPLOAD_EVENTS;
    m_statusLabel->setText("Uploading package to server...");
    m_progressBar->setValue(0);
    URLDesc address(errorReportUploadAddress());
    ConfigMgrProxySettings(getConfigFile(SETTINGS_PROGRAM)).load(&address);
    // Set again after the proxy settings were loaded into the same object, so that the host is the
    // address checked above whatever the settings put there.
    address.m_host = errorReportUploadAddress();
    wxVariantHash files;
    files["uploadedfile"] = m_packagePath;
    wxVariantHash fields;
    fields["status"] = wxString::Format("%d", m_kind == REPORT_KIND_SHARING ? 12 : 0);
    m_uploader->upload(files, address, fields);
    return true;
}

// Called from the handler of the upload's final event, which can arrive a little before the worker
// has ended. It waits in steps of a millisecond, at most 2000 of them, and then stops a worker
// that is still running, so the dialog is blocked for a few seconds at worst in the wait itself.
void ErrorReportDialog::endUploader()
{
    if (!m_uploader)
        return;
    // Its worker may still be leaving its last pass.
    for (int waited = 0; m_uploader->isRunning() && waited < 2000; ++waited)
        wxMilliSleep(1);
    if (m_uploader->isRunning())
        m_uploader->stop();
    m_uploader.reset();
}

// Moves the bar alone; the end of the upload is handled in OnProgress. Without a positive total
// there is nothing to divide by and the bar stays where it is.
void ErrorReportDialog::OnUploadProgress(CurlTransferEvent& event)
{
    if (event.getTotal() > 0)
        m_progressBar->setValue(event.getTransferred() / event.getTotal() * 100.0);
}

// Sorts the result into three cases: no answer, an answer that is not an acceptance, and an
// accepted report, which is stored and shown with its link. The first two return early, so nothing
// is added to the list of sent reports.
void ErrorReportDialog::uploadFinished(const wxString& body, long code)
{
    m_statusLabel->setText(" ");
    m_progressBar->setValue(0);
    ErrorReportUploadReply reply;
    reply.read(body, code);
    // The reply carries the report's key: the log, which goes into every report, gets only its
    // outcome and size.
    Logger::logMessage(0, "ErrorReportDialog::OnProgress() resp: outcome %d, HTTP %ld, %d characters",
                       static_cast<int>(reply.getOutcome()), code, static_cast<int>(body.length()));
    // No HTTP status at all: nothing answered, which "Unknown error (Error 0)" would hide.
    if (code == 0 && body.Strip(wxString::both).empty())
    {
        const wxString server = errorReportUploadAddress();
        m_statusLabel->setText("No report server answered at " + server);
        bcMessageDialog::ShowMessage("No report server answered at " + server +
                                         ".\nCheck the network connection and the report server setting "
                                         "(reportserver in [webservice] of k5gui.cfg), or try again later.\n"
                                         "The report is kept as " + wxFileName(m_packagePath).GetFullName() +
                                         " in " + wxFileName(m_packagePath).GetPath() +
                                         ";\nsend it later with \"Send previously created report\".",
                                     "Message", wxOK | wxICON_ERROR, Int2wxVariantHashArray(), this);
        return;
    }
    if (reply.getOutcome() != ErrorReportUploadReply::ACCEPTED)
    {
        // The status label gets the first line of the message; the box shows all of it.
        m_statusLabel->setText(reply.getMessage().BeforeFirst('\n'));
        bcMessageDialog::ShowMessage(reply.getMessage(), "Message", wxOK | wxICON_ERROR, Int2wxVariantHashArray(), this);
        return;
    }
    // The store is optional. With one, the link and key are kept together with the time, so the
    // report can be found again in the list dialog.
    if (m_reportStore)
        m_reportStore->AddReport(reply.getLink(), wxDateTime::Now(), wxVariant(reply.getKey()));
    // Only pages of our own server are opened from the box.
    const bool ours = reply.getLink().StartsWith(errorReportServerBase());
    // A link that does not begin with our server's base is still shown as text, but with an empty
    // address behind it.
    bcLinkInfo link(ours ? reply.getLink() : wxString(), reply.getLink());
    Int2wxVariantHashArray buttons;
    Int2wxVariantHash showList;
    // The extra button's id, which ShowMessage returns when that button is pressed; it must match
    // the comparison below.
    showList[0] = 42L;
    showList[1] = wxString("Show previously sent reports");
    buttons.Add(showList);
    if (bcMessageDialog::ShowMessage(reply.getMessage(), link, "Message", wxOK, buttons, this) == 42)
    {
        ErrorReportListDialog list(this, m_reportStore);
        list.ShowModal();
    }
}

// Makes an existing file the current package. For an empty path or a missing file it clears
// m_packagePath, so that uploadPackage has nothing to send and an earlier choice is not sent by
// mistake.
bool ErrorReportDialog::selectPackage(const wxString& path)
{
    if (path.empty() || !wxFileName::FileExists(path))
    {
        m_packagePath.clear();
        m_statusLabel->setText(" ");
        return false;
    }
    m_packagePath = path;
    const wxString size = wxFileName(path).GetHumanReadableSize("Not available", 1);
    m_statusLabel->setText("Current pack: " + wxFileName(path).GetFullName() + " (" + size + ")");
    return true;
}

void ErrorReportDialog::OnClose(wxCloseEvent& event)
{
    // The writer posts to this dialog: it may not go while one runs.
    if ((m_packer || m_uploader) && event.CanVeto())
    {
        event.Veto();
        return;
    }
    // Lets the dialog's own close handling go on. A close that cannot be vetoed gets here even
    // with work running; the destructor then stops the workers.
    event.Skip();
}
