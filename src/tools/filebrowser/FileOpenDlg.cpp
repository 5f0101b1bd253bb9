/*
 * Runs the browser dialog: it lists a folder's subfolders and documents, follows the user through
 * folders, and ends with a code after which the caller reads the choice through GetPath. m_folder,
 * ending in a separator, together with m_kinds and the sort, decides what fillList shows; handlers
 * change these and fill again. Rows take their cells from m_columns, the shown columns in stored
 * order. The longer jobs (scan, batch analysis, clean-up) report back through notify or events,
 * which drive their progress windows. The ways out pass through endWith, which stores the layout
 * first.
 */
#include "tools/filebrowser/FileOpenDlg.h"

#include "toolkit/bitmapcanvas/InfoWindow.h"
#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/common/DirHelper.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/RawLogHelper.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "tools/filebrowser/FileOpenSQL.h"
#include "foundation/events/GeneralEvent.h"
#include "tools/filebrowser/FileDialogSearchDialog.h"
#include "tools/filebrowser/FileDialogSettingsDialog.h"
#include "tools/filebrowser/FileListCtrl.h"
#include "tools/filebrowser/FileOpenArtProvider.h"
#include "tools/filebrowser/FileOpenDlg_GPSSearch.h"
#include "tools/filebrowser/GPSTrackExport.h"
#include "tools/filebrowser/OwnBitmapComboBox.h"
#include "shell/gui/DialogEnd.h"
#include "shell/gui/ProgressBar.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "tools/filebrowser/QuickAnalyze.h"
#include "tools/filebrowser/FileDialogSettingsSQL.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/datetime.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/progdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>

#include <algorithm>
#include <map>

const int FileOpenDlg::ID_LOOK_IN = wxNewId();
const int FileOpenDlg::ID_LIST = wxNewId();
const int FileOpenDlg::ID_OPEN = wxNewId();
const int FileOpenDlg::ID_OPEN_SEPARATE = wxNewId();
const int FileOpenDlg::ID_CANCEL_BUTTON = wxNewId();
const int FileOpenDlg::ID_TYPE = wxNewId();
const int FileOpenDlg::ID_GO_UP = wxNewId();
const int FileOpenDlg::ID_ANALYZE = wxNewId();
const int FileOpenDlg::ID_SEARCH = wxNewId();
const int FileOpenDlg::ID_EXPORT_GPS = wxNewId();
const int FileOpenDlg::ID_SHOW_ROUTE = wxNewId();
const int FileOpenDlg::ID_RENAME = wxNewId();
const int FileOpenDlg::ID_CLEAN = wxNewId();
const int FileOpenDlg::ID_EXPORT_KML = wxNewId();
const int FileOpenDlg::ID_EXPORT_GPX = wxNewId();

namespace
{
// filter is a set of bits: 1 for logs, 2 for config files, 4 for trigger logs, so 7 lists the
// three together. The entry's index is also its index in the type box.
struct TypeEntry
{
    const char* text;
    int filter;
};
const TypeEntry kTypeEntries[] = {{"Both config and log files (*.quorcfg, *.quorlog, *.triggerlog)", 7},
                                  {"Only log files (*.quorlog)", 1},
                                  {"Only config files (*.quorcfg)", 2},
                                  {"Trigger log files (*.triggerlog)", 4}};

const wxString kBrowserSeparator(wxFileName::GetPathSeparator());

// Rows of files the list shows without scrolling.
constexpr int kVisibleRows = 8;

// Goes through the provider stack, so the browser's ids are found only while m_artProvider is
// pushed.
wxBitmap browserArt(const char* id, int size)
{
    return wxArtProvider::GetBitmap(id, wxART_OTHER, wxSize(size, size));
}

// A fully transparent square: the place of a missing icon, and the header without an arrow.
wxBitmap emptyBitmap(int size)
{
    wxImage image(size, size);
    // A new image has no alpha channel, and SetAlpha needs one.
    image.InitAlpha();
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.SetAlpha(x, y, 0);
    return wxBitmap(image);
}

wxBitmap orEmpty(const wxBitmap& bitmap, int size)
{
    return bitmap.IsOk() ? bitmap : emptyBitmap(size);
}

// The picture of a disabled tool. An invalid bitmap is handed back as it is, because it cannot be
// converted to an image.
wxBitmap greyOf(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? wxBitmap(bitmap.ConvertToImage().ConvertToGreyscale(0.299, 0.587, 0.114)) : bitmap;
}

// The key the details database sorts by, from a column's id.
int sortKeyOf(int32_t columnId)
{
    // Ids without a case of their own, the name column's among them, sort by name.
    switch (columnId)
    {
    case kColumnSize: return FileOpenSQL::kSortBySize;
    case kColumnDate: return FileOpenSQL::kSortByDate;
    case kColumnType: return FileOpenSQL::kSortByType;
    case kColumnFirmware: return FileOpenSQL::kSortByFirmware;
    case kColumnRpmMax: return FileOpenSQL::kSortByRpmMax;
    case kColumnMapMax: return FileOpenSQL::kSortByMapMax;
    case kColumnTriggerErrors: return FileOpenSQL::kSortByTriggerErrors;
    case kColumnGps: return FileOpenSQL::kSortByGps;
    default: return FileOpenSQL::kSortByName;
    }
}

// A folder where no details can be kept still shows its documents, by name.
FileInfoArray documentsWithoutDetails(const wxString& folder, int kinds)
{
    struct Kind
    {
        int bit;
        const char* extension;
        const char* type;
    };
    const Kind known[] = {{1, "quorlog", "QUORLOG file"}, {2, "quorcfg", "QUORCFG file"},
                          {4, "triggerlog", "QUOR trigger log"}};
    // Only a single bit narrows the list; a mix such as 7 or 3 lists the three kinds.
    const bool all = kinds != 1 && kinds != 2 && kinds != 4;
    wxArrayString names;
    wxDir dir;
    wxString name;
    if (wxDir::Exists(folder) && dir.Open(folder))
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
            names.Add(name);
    names.Sort();
    FileInfoArray records;
    // The extension is compared in lower case, so "RUN.QUORLOG" is found as well.
    for (const wxString& file : names)
        for (const Kind& kind : known)
            if ((all || kinds == kind.bit) && wxFileName(file).GetExt().Lower() == kind.extension)
            {
                auto record = std::make_unique<FileInfo>();
                record->fname = file;
                record->ftype = kind.type;
                records.push_back(std::move(record));
            }
    return records;
}

// A figure of -1 leaves the cell blank, while a measured 0 is shown as "0".
wxString numberOrEmpty(int32_t value)
{
    return value < 0 ? wxString() : wxString::Format("%d", value);
}
}

// The base dialog is not created here but in createControls, once its stored size is known. The
// columns, the sort and the art provider have to be ready before that call, which builds the list
// and the icons from them.
FileOpenDlg::FileOpenDlg(wxWindow* parent, const wxString& title, const wxString& folder, int kinds)
    : m_folder(folder), m_kinds(kinds), m_dragEndTimer(this, kDragEndTimerId), m_images(16, 16, true)
{
    if (m_folder.EndsWith(kBrowserSeparator + kBrowserSeparator))
        m_folder.RemoveLast();
    // A name is appended to the folder directly.
    if (!m_folder.empty() && !m_folder.EndsWith(kBrowserSeparator))
        m_folder += kBrowserSeparator;
    if (m_folder.empty())
        m_folder = DirHelper::getDir(DirHelper::DIR_ECU, true);

    m_columns = FileDialogSettingsSQL::getColumns(true);
    // Kept parallel to m_columns: computeColumnWidths reads both with the same index.
    for (const auto& column : m_columns)
        m_relativeWidths.push_back(column->relativeWidth);
    uint8_t sortColumn = 0;
    FileDialogSettingsSQL::getDefaultSort(sortColumn, m_sortAscending);
    // The stored sort is an index among the shown columns, and columns may have been hidden since:
    // a stored 7 with five columns left falls back to 0.
    m_sortColumn = sortColumn < m_columns.size() ? sortColumn : 0;

    m_artProvider = new FileOpenArtProvider;
    wxArtProvider::Push(m_artProvider);

    // The description may be absent. Without its "course" symbol no track is exported and no route
    // picture is made.
    const MTConfigData* description = MTConfigData::getGlobal();
    m_hasCourse = description && description->getSymbol("course") != nullptr;

    createControls(parent, title);
    // The window owns the drop target, which reports drops to OnDropFiles.
    SetDropTarget(new FileDropTarget<FileOpenDlg>(this));
    Bind(wxEVT_TIMER, &FileOpenDlg::OnTimer, this, kDragEndTimerId);
}

FileOpenDlg::~FileOpenDlg()
{
    // Stopped first, so that no drag-end report reaches a dialog being taken down.
    m_dragEndTimer.Stop();
    // The analysis tells this dialog; it ends first.
    m_analysis.reset();
    if (m_analysisProgress)
        m_analysisProgress->Destroy();
    if (m_cleanProgress)
        m_cleanProgress->Destroy();
    // The image list is a member: gone before the list, which must not draw with it then.
    m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    if (m_pleaseWait)
        m_pleaseWait->Destroy();
    // Removing the provider from the stack deletes it.
    wxArtProvider::Delete(m_artProvider);
}

// A tool without an icon gets a transparent square, so it keeps its place and label. The grey
// version serves the disabled state.
void FileOpenDlg::createToolBar()
{
    m_toolBar = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER | wxNO_BORDER);
    struct Tool
    {
        int id;
        const char* art;
        const char* label;
        const char* help;
        wxItemKind kind;
    };
    const Tool tools[] = {
        {ID_GO_UP, "FO_GO_UP_ICON", "Go to parent directory", "Go to parent directory", wxITEM_NORMAL},
        {ID_ANALYZE, "FO_ICON_ANALYZE", "Analyze all files in current directory",
         "Analyze all files in current directory", wxITEM_NORMAL},
        {ID_SEARCH, "FO_ICON_SEARCH", "Search files in QUOR home directory", "Search files in QUOR home directory",
         wxITEM_NORMAL},
        {ID_EXPORT_GPS, "FO_ICON_GPS", "Export GPS data to XML format", "Export GPS data to XML format",
         wxITEM_NORMAL},
        {ID_SHOW_ROUTE, "FO_ICON_SAT", "Show GPS route", "Show GPS route (if calculated)", wxITEM_CHECK},
        {ID_RENAME, "FO_RENAME_FILE", "Rename files by GPS data", "Rename all files by GPS data", wxITEM_NORMAL},
        {ID_CLEAN, "FO_ICON_CLEAN", "Clean up database", "Clean up database", wxITEM_NORMAL}};
    for (const Tool& tool : tools)
    {
        const wxBitmap bitmap = orEmpty(browserArt(tool.art, 18), 18);
        m_toolBar->AddTool(tool.id, tool.label, bitmap, greyOf(bitmap), tool.kind, tool.help, tool.help);
    }
    m_toolBar->ToggleTool(ID_SHOW_ROUTE, false);
    m_toolBar->Realize();
    // Stays disabled until OnItemSelected meets a row with GPS data.
    m_toolBar->EnableTool(ID_EXPORT_GPS, false);
}

// The chosen file's name and type with the buttons that end the dialog.
wxSizer* FileOpenDlg::createFileRows()
{
    // Four cells to a row: label, field and two buttons, then label, field, Cancel and an empty
    // cell. The second column alone takes up extra width.
    auto* grid = new wxFlexGridSizer(4, 0, 0);
    grid->AddGrowableCol(1);
    grid->Add(new wxStaticText(this, wxID_ANY, "File &name:"), 0, wxALL, 5);
    m_fileName = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    grid->Add(m_fileName, 1, wxEXPAND | wxALL, 5);
    m_openButton = new wxButton(this, ID_OPEN, "&Open");
    m_openButton->SetDefault();
    grid->Add(m_openButton, 0, wxALL, 5);
    m_separateButton = new wxButton(this, ID_OPEN_SEPARATE, "Open to separate frame");
    grid->Add(m_separateButton, 0, wxALL, 5);
    grid->Add(new wxStaticText(this, wxID_ANY, "Files of &type"), 0, wxALL, 5);
    wxArrayString types;
    for (const TypeEntry& entry : kTypeEntries)
        types.Add(entry.text);
    m_typeBox = new wxComboBox(this, ID_TYPE, wxEmptyString, wxDefaultPosition, wxDefaultSize, types,
                               wxCB_READONLY | wxCB_DROPDOWN);
    m_typeBox->SetSelection(0);
    grid->Add(m_typeBox, 1, wxEXPAND | wxALL, 5);
    m_cancelButton = new wxButton(this, ID_CANCEL_BUTTON, "Cancel");
    grid->Add(m_cancelButton, 0, wxALL, 5);
    grid->AddSpacer(0);
    return grid;
}

// Creates the window, its controls and its bindings, and fills the list last, since the columns
// are measured against the list's laid-out width.
void FileOpenDlg::createControls(wxWindow* parent, const wxString& title)
{
    // Each side has its own default: a stored (800, -1) opens at 800 by 300.
    wxSize size = FileDialogSettingsSQL::getDialogSize();
    if (size.GetWidth() == -1)
        size.SetWidth(650);
    if (size.GetHeight() == -1)
        size.SetHeight(300);
    Create(parent, wxID_ANY, title, wxDefaultPosition, size,
           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    auto* main = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, "Look in:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // GTK's combo box needs more than 24 pixels for its text: it keeps its own height.
    m_lookIn = new OwnBitmapComboBox(this, ID_LOOK_IN, wxEmptyString, wxDefaultPosition, wxSize(350, -1), 0, nullptr,
                                     wxCB_READONLY, wxDefaultValidator, "comboBox");
    top->Add(m_lookIn, 0, wxALL, 5);
    refillLookIn();

    createToolBar();
    top->Add(m_toolBar, 0, wxALL, 5);
    main->Add(top, 0, wxEXPAND | wxALL, 5);

    auto* middle = new wxBoxSizer(wxHORIZONTAL);
    m_list = new FileListCtrl(this, ID_LIST);
    // The list scrolls and its columns are fitted to its width: their sum, its best size,
    // would make every fit wider than the last. Its height shows a folder's worth of rows:
    // the header and eight rows of the 16-pixel icons or the text, whichever is taller.
    const int rowHeight = std::max(m_list->GetCharHeight(), 16) + 6;
    m_list->SetMinSize(wxSize(200, kVisibleRows * rowHeight + 2 * rowHeight));
    middle->Add(m_list, 1, wxEXPAND | wxALL, 5);
    m_previewPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL);
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    auto* previewText = new wxStaticText(m_previewPanel, wxID_ANY,
                                         "GPS route preview (only visible when GPS data exists in logfile and the map "
                                         "is generated already or a config/log file is opened)");
    previewText->Wrap(200);
    panelSizer->Add(previewText, 0, wxEXPAND, 0);
    m_preview = new wxStaticBitmap(m_previewPanel, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxSize(240, -1));
    panelSizer->Add(m_preview, 0, wxTOP, 5);
    m_previewPanel->SetSizer(panelSizer);
    middle->Add(m_previewPanel, 0, wxEXPAND | wxALL, 5);
    main->Add(middle, 1, wxEXPAND | wxALL, 5);

    wxSizer* grid = createFileRows();
    main->Add(grid, 0, wxEXPAND | wxALL, 5);
    // Hidden before the content is fitted, so the preview takes no room until the route tool shows
    // it.
    m_previewPanel->Hide();

    SetSizer(main);
    SetSize(size);
    // GTK's look-in row and buttons need more than the default size: it grows to them, a
    // stored size too, rather than cutting the buttons off.
    ScreenFit::fitContent(this);

    Bind(wxEVT_SIZE, &FileOpenDlg::OnSize, this);
    Bind(wxEVT_CLOSE_WINDOW, &FileOpenDlg::OnCloseWindow, this);
    m_lookIn->Bind(wxEVT_COMBOBOX, &FileOpenDlg::OnLookInSelected, this);
    m_typeBox->Bind(wxEVT_COMBOBOX, &FileOpenDlg::OnTypeSelected, this);
    Bind(wxEVT_TOOL, &FileOpenDlg::OnGoUp, this, ID_GO_UP);
    Bind(wxEVT_TOOL, &FileOpenDlg::OnShowRoute, this, ID_SHOW_ROUTE);
    Bind(wxEVT_TOOL, &FileOpenDlg::OnAnalyzeAll, this, ID_ANALYZE);
    Bind(wxEVT_TOOL, &FileOpenDlg::OnExportGPS, this, ID_EXPORT_GPS);
    Bind(wxEVT_TOOL, &FileOpenDlg::OnRenameByGPS, this, ID_RENAME);
    Bind(wxEVT_TOOL, &FileOpenDlg::OnCleanDatabase, this, ID_CLEAN);
    Bind(wxEVT_TOOL, &FileOpenDlg::OnSearch, this, ID_SEARCH);
    Bind(wxEVT_GENERAL, &FileOpenDlg::OnGeneralEvent, this);
    Bind(wxEVT_BUTTON, &FileOpenDlg::OnOpen, this, ID_OPEN);
    Bind(wxEVT_BUTTON, &FileOpenDlg::OnOpenSeparate, this, ID_OPEN_SEPARATE);
    Bind(wxEVT_BUTTON, &FileOpenDlg::OnCancel, this, ID_CANCEL_BUTTON);
    m_list->Bind(wxEVT_LIST_COL_CLICK, &FileOpenDlg::OnColumnClick, this);
    m_list->Bind(wxEVT_LIST_COL_RIGHT_CLICK, &FileOpenDlg::OnColumnRightClick, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &FileOpenDlg::OnItemSelected, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &FileOpenDlg::OnItemActivated, this);
    m_list->Bind(wxEVT_LIST_BEGIN_DRAG, &FileOpenDlg::OnBeginDrag, this);

    setupColumns();
    fillList(m_sortColumn, m_sortAscending);
    // Escape now acts as the Cancel button and so passes through OnCancel, which stores the
    // settings.
    SetEscapeId(ID_CANCEL_BUTTON);
}

// One width per shown column, in column order. A stored width above 0 wins; otherwise it is the
// larger of the column's share and its header. In a list 600 wide, a share of 0.15 gives 90, but a
// header text of 70 needs 70 + 16 + 12 = 98, so the column gets 98. saveSettings stores the widths
// of the shown columns, so shares matter for columns not saved yet.
std::vector<int> FileOpenDlg::computeColumnWidths(int width) const
{
    const std::vector<int32_t> stored = FileDialogSettingsSQL::getColumnWidths();
    std::vector<int> widths;
    for (size_t i = 0; i < m_columns.size(); ++i)
    {
        const float relative = i < m_relativeWidths.size() ? m_relativeWidths[i] : 0.0f;
        // A share of a narrow list would cut the header; the room of the sort arrow and the
        // header's margins come on top of its text. A width the user dragged stays as it is.
        const int header = m_list->GetTextExtent(m_columns[i]->name).x + 16 + 12;
        const int fromRelative = std::max(header, static_cast<int>(relative * static_cast<float>(width)));
        widths.push_back(i < stored.size() && stored[i] > 0 ? stored[i] : fromRelative);
    }
    return widths;
}

void FileOpenDlg::setupColumns()
{
    const std::vector<int> widths = computeColumnWidths(m_list->GetSize().GetWidth() - 4);
    // The order of these Add calls gives each picture its index, and the IMAGE_ constants used for
    // rows and header arrows have to agree with it. orEmpty keeps a missing icon from shifting the
    // ones after it.
    m_images.RemoveAll();
    m_images.Add(orEmpty(browserArt("FO_QUOR_FILE", 16), 16));
    m_images.Add(orEmpty(browserArt("FO_ICON_DOWN", 16), 16));
    m_images.Add(orEmpty(browserArt("FO_ICON_UP", 16), 16));
    m_images.Add(emptyBitmap(16));
    m_images.Add(orEmpty(browserArt("FO_QUOR_CFG", 16), 16));
    m_images.Add(orEmpty(browserArt("FO_FOLDER_ICON", 16), 16));
    // SetImageList leaves ownership with this dialog, unlike AssignImageList; the destructor
    // detaches the list for that reason.
    m_list->SetImageList(&m_images, wxIMAGE_LIST_SMALL);
    for (size_t i = 0; i < m_columns.size(); ++i)
    {
        const int32_t id = m_columns[i]->id;
        const wxListColumnFormat align = id == kColumnSize  ? wxLIST_FORMAT_RIGHT
                                         : id == kColumnGps ? wxLIST_FORMAT_CENTRE
                                                            : wxLIST_FORMAT_LEFT;
        m_list->InsertColumn(static_cast<long>(i), m_columns[i]->name, align, widths[i]);
    }
    if (!m_columns.empty())
        setHeaderImage(m_sortColumn, m_sortAscending ? IMAGE_SORT_UP : IMAGE_SORT_DOWN);
    // From here on OnSize may set column widths; earlier there are no columns to size.
    m_columnsReady = true;
}

void FileOpenDlg::setHeaderImage(unsigned column, int image)
{
    if (column >= m_columns.size())
        return;
    // The mask names the image alone, so the column's text and width stay as they are.
    wxListItem item;
    item.SetMask(wxLIST_MASK_IMAGE);
    item.SetImage(image);
    m_list->SetColumn(static_cast<int>(column), item);
}

// Lists m_folder anew: folders first, then the records in the order the details database gives. It
// records the sort it used but does not touch the header arrow, which is left to the caller.
void FileOpenDlg::fillList(unsigned sortColumn, bool ascending)
{
    // Emptied before the scan, whose progress reports let events through, so no row of the
    // previous listing can be picked meanwhile.
    m_list->clearRows();
    FileInfoArray records;
    {
        // The block ends the database object before the rows are drawn. While it lives, the scan
        // reports to notify(int), which shows the waiting window.
        FileOpenSQL details(nullptr);
        details.addObserver(this);
        details.setDirectory(m_folder);
        const int32_t id = sortColumn < m_columns.size() ? m_columns[sortColumn]->id : 1;
        if (details.getError().empty())
            records = details.getFiles(m_kinds, sortKeyOf(id), ascending);
        else
            records = documentsWithoutDetails(m_folder, m_kinds);
        details.removeObserver(this);
    }
    m_list->Freeze();
    // The file system lists folders in no order; they follow the header's name order.
    wxArrayString folders;
    wxDir dir;
    if (wxDir::Exists(m_folder) && dir.Open(m_folder))
    {
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN); more; more = dir.GetNext(&name))
            folders.Add(name);
    }
    // Folders turn round only with a descending name sort; under a size or date sort, in either
    // direction, they stay in rising name order.
    const bool byName = sortKeyOf(sortColumn < m_columns.size() ? m_columns[sortColumn]->id : 1) == FileOpenSQL::kSortByName;
    folders.Sort(byName && !ascending);
    for (const wxString& name : folders)
        insertFolderRow(name);
    for (const auto& record : records)
        insertFileRow(*record);
    m_list->showRows();
    m_list->Thaw();
    m_sortColumn = sortColumn;
    m_sortAscending = ascending;
    // Rebuilds the box around the current folder, which also removes the search entry that
    // showSearchResults may have added.
    refillLookIn();
}

void FileOpenDlg::insertFolderRow(const wxString& name)
{
    const long row = m_list->appendRow(IMAGE_FOLDER);
    for (size_t i = 0; i < m_columns.size(); ++i)
    {
        const int32_t id = m_columns[i]->id;
        m_list->setCell(row, i, id == kColumnName ? name : id == kColumnType ? wxString("Folder") : wxString());
    }
}

void FileOpenDlg::insertFileRow(const FileInfo& record)
{
    // The icon hangs on the exact type text, the same one documentsWithoutDetails writes.
    const long row = m_list->appendRow(record.ftype == "QUORLOG file" ? IMAGE_LOG : IMAGE_DOCUMENT);
    for (size_t i = 0; i < m_columns.size(); ++i)
    {
        wxString text;
        switch (m_columns[i]->id)
        {
        case kColumnName: text = record.fname; break;
        case kColumnSize:
            // The size is kept in a signed 32-bit field; read as unsigned, a file of 3000000000
            // bytes stored as -1294967296 shows its right size. A size of 0 shows as "N/A".
            text = wxFileName::GetHumanReadableSize(wxULongLong(static_cast<uint32_t>(record.fsize)), "N/A", 1);
            break;
        case kColumnType: text = record.ftype; break;
        case kColumnDate:
            text = wxDateTime(static_cast<time_t>(record.fdate)).Format("%Y-%m-%d") + " " +
                   wxDateTime(static_cast<time_t>(record.fdate)).Format("%H:%M:%S");
            break;
        case kColumnFirmware: text = wxString::Format("%d.%d.%d", int(record.fw_major), int(record.fw_minor), int(record.fw_build));
            break;
        case kColumnRpmMax: text = numberOrEmpty(record.rpmmax); break;
        case kColumnMapMax: text = numberOrEmpty(record.mapmax); break;
        case kColumnTriggerErrors: text = numberOrEmpty(record.trigerr); break;
        // OnItemSelected compares this cell with "yes" to decide on preview and export, so the
        // wording is part of the logic.
        case kColumnGps: text = record.hasGPS < 0 ? "N/A" : record.hasGPS == 1 ? "yes" : "no"; break;
        default: break;
        }
        m_list->setCell(row, i, text);
    }
}

// m_lookInPaths runs parallel to the box's entries: an entry appended here needs its path appended
// too, or OnLookInSelected would open the wrong folder. For "/data/logs/" the first entries are
// "/", "data" and "logs", with the paths "/", "/data/" and "/data/logs/".
void FileOpenDlg::refillLookIn()
{
    m_lookIn->clearItems();
    m_lookInPaths.Clear();
    m_volumes = MountedVolumes::list();
    const wxString root = kBrowserSeparator;
    const wxBitmap folderIcon = browserArt("FO_FOLDER_ICON", 16);
    m_lookIn->appendItem(root, folderIcon);
    m_lookInPaths.Add(root);

    std::vector<int> indents;
    wxString path = root;
    const wxArrayString folders = wxFileName::DirName(m_folder).GetDirs();
    for (const wxString& folder : folders)
    {
        path += folder + kBrowserSeparator;
        // Only the folders below the root get an indent; the volumes and the default entry stay
        // flush.
        indents.push_back(m_lookIn->appendItem(folder, folderIcon));
        m_lookInPaths.Add(path);
    }
    m_lookIn->setIndents(indents);
    for (const MountedVolumes::Volume& volume : m_volumes)
    {
        // The root is the first entry already.
        if (volume.root == root)
            continue;
        m_lookIn->appendItem(volume.name, folderIcon);
        m_lookInPaths.Add(volume.root);
    }
    m_lookIn->appendItem(kDefaultDirectoryEntry, browserArt("FO_QUOR_FILE", 16));
    m_lookInPaths.Add(DirHelper::getDir(DirHelper::DIR_ECU, true));
    // The root takes index 0, so the current folder sits at the number of its parts: 2 for
    // "/data/logs/".
    m_lookIn->SetSelection(static_cast<int>(folders.size()));
}

// Fills the list from records instead of a folder and empties the array afterwards; the rows hold
// their own texts. m_folder stays as it was, so the next refill returns to that folder.
void FileOpenDlg::showSearchResults(FileInfoArray& records)
{
    // The hits come folder by folder; the header shows them by name, rising.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a->fname.compare(b->fname) < 0; });
    m_list->clearRows();
    m_list->Freeze();
    for (const auto& record : records)
        insertFileRow(*record);
    m_list->showRows();
    m_list->Thaw();
    records.clear();
    refillLookIn();
    // Appended after the refill, which clears the box. It gets no path, so OnLookInSelected finds
    // its index past the end of m_lookInPaths and leaves the hits standing.
    m_lookIn->appendItem(kSearchResultEntry, browserArt("FO_ICON_MAGNIFY", 14));
    m_lookIn->SetSelection(static_cast<int>(m_lookIn->GetCount()) - 1);
}

// Rebuilds columns and rows after the layout or the details changed. With records it shows those,
// without them it lists the folder again.
void FileOpenDlg::reloadColumns(FileInfoArray* records)
{
    m_list->clearRows();
    m_list->ClearAll();
    m_columns = FileDialogSettingsSQL::getColumns(true);
    m_relativeWidths.clear();
    for (const auto& column : m_columns)
        m_relativeWidths.push_back(column->relativeWidth);
    // The old sort index may mean another column now, so the sort starts again at the first one.
    m_sortColumn = 0;
    m_sortAscending = true;
    setupColumns();
    if (records)
        showSearchResults(*records);
    else
        fillList(0, true);
}

// The widths are keyed by header text, which is the column's name in the store. The sort is saved
// as an index among the shown columns, the form in which the constructor reads it.
void FileOpenDlg::saveSettings()
{
    FileDialogSettingsSQL::setDialogSize(GetSize());
    FileDialogSettingsSQL::setDefaultSort(static_cast<uint8_t>(m_sortColumn), m_sortAscending);
    std::map<wxString, int32_t> widths;
    for (int i = 0; i < m_list->GetColumnCount(); ++i)
    {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        m_list->GetColumn(i, item);
        widths[item.GetText()] = m_list->GetColumnWidth(i);
    }
    FileDialogSettingsSQL::setColumnWidths(widths);
}

// A name that brings its own path is used as it stands; a bare one belongs to m_folder. Without
// full, only the file name comes back.
wxString FileOpenDlg::GetPath(bool full) const
{
    const wxString text = m_fileName->GetValue();
    const wxFileName name(text);
    if (!name.GetPath().empty())
        return full ? name.GetFullPath() : name.GetFullName();
    return full ? m_folder + text : text;
}

// Takes the first cell of each row, so folders are among the names.
wxArrayString FileOpenDlg::getFileNames() const
{
    wxArrayString names;
    for (long row = 0; row < m_list->GetItemCount(); ++row)
        names.Add(m_list->GetItemText(row));
    return names;
}

// Picks the first row with this label and makes sure the name field follows.
bool FileOpenDlg::selectFile(const wxString& name)
{
    long row = 0;
    while (row < m_list->GetItemCount() && m_list->GetItemText(row) != name)
        ++row;
    if (row == m_list->GetItemCount())
        return false;
    m_list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // The toolkit may or may not report a selection made by the program.
    if (m_fileName->GetValue() != name)
    {
        // OnItemSelected fills the name field. If the field does not show the name yet, no report
        // has come, so one is sent by hand and the same handler runs.
        wxListEvent event(wxEVT_LIST_ITEM_SELECTED, m_list->GetId());
        event.m_itemIndex = row;
        event.SetEventObject(m_list);
        m_list->GetEventHandler()->ProcessEvent(event);
    }
    return true;
}

// The first column holds the name, since the settings dialog lets nothing move into or out of that
// place.
wxString FileOpenDlg::rowLabel(long row) const
{
    return row >= 0 && row < m_list->GetItemCount() ? m_list->GetItemText(row, 0) : wxString();
}

void FileOpenDlg::notify(int percent)
{
    scanProgress(percent);
}

// The first report builds the window whatever its percentage, later ones move the bar, and 100
// removes the window. A single report of 100 therefore opens and closes it in one call, and the
// next scan starts afresh.
void FileOpenDlg::scanProgress(int percent)
{
    if (m_pleaseWait)
    {
        // Lets pending events through so the window is painted during the scan, while input to the
        // other windows is blocked.
        wxSafeYield(m_pleaseWait, true);
        if (m_pleaseWaitBar)
            m_pleaseWaitBar->SetValue(percent, false);
    }
    else
    {
        m_pleaseWait = new wxDialog(this, wxID_ANY, kPleaseWaitTitle, wxDefaultPosition, wxSize(300, 200),
                                    wxCAPTION | wxSTAY_ON_TOP | wxSYSTEM_MENU | wxCLOSE_BOX);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(m_pleaseWait, wxID_ANY, "Parsing and caching of files is in progress..."), 0,
                   wxALL, 5);
        m_pleaseWaitBar = new ProgressBar(m_pleaseWait, wxID_ANY, wxDefaultPosition, wxSize(280, 18));
        // Whole percentages; the bar formats its value as a double.
        m_pleaseWaitBar->setTitle("%.0f");
        m_pleaseWaitBar->SetValue(0, false);
        sizer->Add(m_pleaseWaitBar, 0, wxEXPAND | wxALL, 5);
        m_pleaseWait->SetSizerAndFit(sizer);
        m_pleaseWait->Show();
        ++m_pleaseWaitCount;
    }
    if (percent == 100)
    {
        m_pleaseWait->Destroy();
        // Both pointers are cleared, since the bar goes with its window and the next report
        // decides by m_pleaseWait whether to build one.
        m_pleaseWait = nullptr;
        m_pleaseWaitBar = nullptr;
    }
}

// The event is not skipped, so the layout is done here; it comes first because the column widths
// depend on the list's new width.
void FileOpenDlg::OnSize(wxSizeEvent& /*event*/)
{
    Layout();
    if (!m_columnsReady)
        return;
    const std::vector<int> widths = computeColumnWidths(m_list->GetSize().GetWidth() - 4);
    for (size_t i = 0; i < widths.size() && static_cast<int>(i) < m_list->GetColumnCount(); ++i)
        m_list->SetColumnWidth(static_cast<int>(i), widths[i]);
}

void FileOpenDlg::endWith(int code)
{
    // Saved while the window and the list still have the size and widths to be stored.
    saveSettings();
    DialogEnd::endOrHide(*this, code);
}

void FileOpenDlg::OnCloseWindow(wxCloseEvent& /*event*/)
{
    // The caller owns the dialog: it ends like Cancel and is never destroyed from here.
    endWith(wxID_CANCEL);
}

// The chosen name belonged to the folder left behind, so it is cleared.
void FileOpenDlg::OnLookInSelected(wxCommandEvent& /*event*/)
{
    const int selected = m_lookIn->GetSelection();
    if (selected < 0 || static_cast<size_t>(selected) >= m_lookInPaths.size())
        return;
    m_folder = m_lookInPaths[static_cast<size_t>(selected)];
    fillList(m_sortColumn, m_sortAscending);
    m_fileName->Clear();
}

void FileOpenDlg::OnTypeSelected(wxCommandEvent& event)
{
    const int selected = m_typeBox->GetSelection();
    if (selected < 0 || selected >= static_cast<int>(WXSIZEOF(kTypeEntries)))
    {
        event.Skip();
        return;
    }
    m_kinds = kTypeEntries[selected].filter;
    fillList(m_sortColumn, m_sortAscending);
}

// Turns "/data/logs/" into "/data/" and does nothing at the root.
void FileOpenDlg::OnGoUp(wxCommandEvent& /*event*/)
{
    wxFileName folder = wxFileName::DirName(m_folder);
    if (folder.GetDirCount() == 0)
        return;
    folder.RemoveLastDir();
    // The separator flag keeps the trailing separator, without which a name appended to m_folder
    // would run into the last folder's.
    m_folder = folder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
    fillList(m_sortColumn, m_sortAscending);
    m_fileName->Clear();
}

// A check tool reports 1 when pressed in and 0 when released. The layout is redone because a
// hidden panel gives its room to the list.
void FileOpenDlg::OnShowRoute(wxCommandEvent& event)
{
    const int state = event.GetInt();
    if (state == 0 || state == 1)
    {
        m_previewPanel->Show(state == 1);
        Layout();
    }
    event.Skip();
}

// Shared by both open buttons; the code tells the caller which one was used. An empty field or a
// folder leaves the dialog open.
void FileOpenDlg::openWith(wxCommandEvent& event, int code)
{
    const wxString text = m_fileName->GetValue();
    if (text.empty())
    {
        event.Skip();
        return;
    }
    const wxFileName name(text);
    // The text equals its own file name only when it has no path, and then it is taken from
    // m_folder.
    const wxString path = name.GetFullName() == text ? m_folder + text : name.GetFullPath();
    if (wxDirExists(path))
    {
        event.Skip();
        return;
    }
    endWith(code);
}

void FileOpenDlg::OnOpen(wxCommandEvent& event)
{
    openWith(event, wxID_OK);
}

void FileOpenDlg::OnOpenSeparate(wxCommandEvent& event)
{
    openWith(event, wxID_YES);
}

void FileOpenDlg::OnCancel(wxCommandEvent& /*event*/)
{
    endWith(wxID_CANCEL);
}

// A click on the sorted column turns its direction; a click on another one sorts that column
// ascending.
void FileOpenDlg::OnColumnClick(wxListEvent& event)
{
    const int column = event.GetColumn();
    if (column < 0 || static_cast<size_t>(column) >= m_columns.size())
    {
        event.Skip();
        return;
    }
    const unsigned c = static_cast<unsigned>(column);
    if (c == m_sortColumn)
    {
        // Read before filling, because fillList overwrites m_sortAscending.
        const bool wasAscending = m_sortAscending;
        fillList(c, !wasAscending);
        setHeaderImage(c, wasAscending ? IMAGE_SORT_DOWN : IMAGE_SORT_UP);
        return;
    }
    // The old arrow goes first, since fillList replaces m_sortColumn and its place would be lost.
    setHeaderImage(m_sortColumn, IMAGE_NO_ARROW);
    fillList(c, true);
    setHeaderImage(c, IMAGE_SORT_UP);
}

void FileOpenDlg::OnColumnRightClick(wxListEvent& /*event*/)
{
    FileDialogSettingsDialog settings(this);
    // "Save and close" ends with 1; on other results the stored columns did not change through
    // this dialog.
    if (settings.ShowModal() == 1)
        reloadColumns();
}

// Updates the name field, the export tool and the route preview for the new selection. When the
// GPS column is hidden the GPS text is empty, so the row is treated as one without GPS data.
void FileOpenDlg::OnItemSelected(wxListEvent& event)
{
    const wxString label = rowLabel(event.GetIndex());
    int gpsColumn = -1;
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i]->name.Lower() == "gps data")
            gpsColumn = static_cast<int>(i);
    const wxString gps = gpsColumn < 0 ? wxString() : m_list->GetItemText(event.GetIndex(), gpsColumn);
    wxBitmap route;
    if (gps != "yes")
        m_toolBar->EnableTool(ID_EXPORT_GPS, false);
    else
    {
        m_toolBar->EnableTool(ID_EXPORT_GPS, m_hasCourse);
        // The picture sits beside the log under the same name: "run7.quorlog" goes with
        // "run7.png".
        wxFileName image(m_folder + label);
        image.SetExt("png");
        // Only the export writes route pictures, and only beside the log.
        if (!image.FileExists() && m_hasCourse)
            exportGPSTrack(m_folder + label, -1);
        // Asked again because the export above may just have written it.
        if (image.FileExists())
            route.LoadFile(image.GetFullPath(), wxBITMAP_TYPE_PNG);
    }
    // Without a route the empty bitmap takes away the picture of the row selected before.
    m_preview->SetBitmap(route.IsOk() ? route : wxNullBitmap);
    m_preview->Refresh(true);
    Refresh(false);
    m_fileName->SetValue(label);
}

// A double click or Enter opens a file or steps into a folder. A name with a path of its own is
// tried first, since it must not be joined to m_folder.
void FileOpenDlg::OnItemActivated(wxListEvent& /*event*/)
{
    const wxString text = m_fileName->GetValue();
    if (text.empty())
        return;
    const wxFileName name(text);
    if (!name.GetPath().empty() && name.FileExists())
    {
        endWith(wxID_OK);
        return;
    }
    if (wxDirExists(m_folder + text))
    {
        m_folder += text + kBrowserSeparator;
        m_fileName->Clear();
        fillList(m_sortColumn, m_sortAscending);
        return;
    }
    if (wxFileExists(m_folder + text))
        endWith(wxID_OK);
}

void FileOpenDlg::OnBeginDrag(wxListEvent& event)
{
    // Set before the drag begins, so that a drop back onto this dialog can clear it in
    // OnDropFiles.
    m_ownDrag = true;
    const wxString path = m_folder + rowLabel(event.GetIndex());
    if (!wxFileExists(path))
    {
        event.Skip();
        return;
    }
    wxFileDataObject data;
    data.AddFile(path);
    wxDropSource source(data, m_list);
    // Returns only when the drag is over. Whether the file landed here is decided later, in
    // OnTimer.
    source.DoDragDrop(wxDrag_AllowMove);
    dragReturned();
}

// The wait leaves time for a drop on this dialog to be reported before OnTimer reads m_ownDrag.
void FileOpenDlg::dragReturned()
{
    m_dragEndTimer.StartOnce(kDragEndMs);
}

// The dropped files themselves are ignored; the drop only tells that the drag ended at home, so
// the dialog stays open.
bool FileOpenDlg::OnDropFiles(const wxArrayString& /*filenames*/)
{
    m_ownDrag = false;
    return true;
}

void FileOpenDlg::OnTimer(wxTimerEvent& /*event*/)
{
    // The file went to another window, which opens it itself: the dialog ends as cancelled.
    if (m_ownDrag)
        endWith(wxID_CANCEL);
}

// Without the trailing separator, for callers that add their own; a lone "/" is kept, since it
// would become empty.
wxString FileOpenDlg::folderPath() const
{
    wxString path = m_folder;
    if (path.size() > 1 && (path.EndsWith("/") || path.EndsWith("\\")))
        path.RemoveLast();
    return path;
}

void FileOpenDlg::notify(const wxString& text)
{
    // The analysis may tell from its worker, and the next log replaces the analysis's own
    // state: the step is taken from the event queue.
    if (text == QuickAnalyze::kFinishedText)
        CallAfter(&FileOpenDlg::OnAnalysisFinished);
}

// Starts a run over the folder's logs. Only the first log is started here; each finished analysis
// then leads to the next through OnAnalysisFinished.
void FileOpenDlg::OnAnalyzeAll(wxCommandEvent& /*event*/)
{
    if (wxMessageBox("Current log file (if any opened) will be closed.\nThe analyzis may take a while", "Information",
                     wxOK | wxCANCEL | wxICON_WARNING, this) != wxOK)
        return;
    {
        FileOpenSQL details(nullptr);
        details.setDirectory(folderPath());
        m_analysisQueue.clear();
        if (details.getError().empty())
            m_analysisQueue = details.getFiles(KIND_LOGS, FileOpenSQL::kSortByName, true);
    }
    // The analysis goes before the history, since it may still be working on the log held there.
    m_analysis.reset();
    m_analysisHistory.reset();
    if (m_analysisProgress)
        m_analysisProgress->Destroy();
    // A range of 0 is refused by the bar; an empty queue never moves it.
    m_analysisProgress = new wxProgressDialog("Progress", "Currently analyzed: ",
                                              std::max(1, static_cast<int>(m_analysisQueue.size())), nullptr,
                                              wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_SMOOTH);
    m_analysisProgress->SetSize(450, 200);
    m_analysisIndex = 0;
    // False means nothing was left to analyse, and the run ends without the closing message.
    if (!analyseNextFrom(0))
        endAnalysisRun();
}

// Starts the first log from this position that still needs analysing and returns true; false means
// none was started. With logs 0 and 1 already analysed, a call with 0 starts log 2, and the run
// goes on from 3.
bool FileOpenDlg::analyseNextFrom(size_t position)
{
    LogHistoryMgr* history = LogHistoryMgr::getInstance();
    for (size_t i = position; i < m_analysisQueue.size(); ++i)
    {
        const wxString& name = m_analysisQueue[i]->fname;
        const wxString path = folderPath() + kBrowserSeparator + name;
        m_analysisProgress->Update(static_cast<int>(i), "Currently analyzed: " + name);
        // The names come from the details database rather than from the folder, so each must be a
        // plain name and still exist before it is joined to the path.
        if (!FileInfo::isPlainName(name) || QuickAnalyze::isAnalyzed(path) || !wxFileExists(path))
            continue;
        // Without the program's history there is nothing to load the log into.
        if (history == nullptr)
            return false;
        // The records of a live session are the user's and the graph follows them: the log is
        // read into a history of the browser's own instead.
        if (!m_analysisHistory && history->getFileName().empty() &&
            history->getRecordCount(LogHistoryBase::LHK_ALL) > 0)
            m_analysisHistory = std::make_unique<LogHistoryMgr>(history);
        LogHistoryMgr* into = m_analysisHistory ? m_analysisHistory.get() : history;
        into->clear();
        into->loadFromFile(path);
        FirmwareInfo firmware;
        // The firmware is taken from the header of the log just loaded, so loading has to come
        // first and the analysis last.
        RawLogHelper::setFirmwareInfo(firmware, into->getHeader());
        MTConfigHelper::parseMTConfigData(firmware);
        // One analysis object serves the whole run, so this dialog is registered as its observer
        // only once.
        if (m_analysis)
            m_analysis->setFile(into, path);
        else
        {
            m_analysis = std::make_unique<QuickAnalyze>(into, path);
            m_analysis->addObserver(this);
        }
        // Set before the start, because OnAnalysisFinished counts on from it.
        m_analysisIndex = static_cast<int>(i);
        m_analysis->startAnalysis();
        return true;
    }
    return false;
}

// The empty queue and the null window are the signs by which OnAnalysisFinished knows that no run
// is active.
void FileOpenDlg::endAnalysisRun()
{
    m_analysisQueue.clear();
    if (m_analysisProgress)
    {
        m_analysisProgress->Destroy();
        m_analysisProgress = nullptr;
    }
}

void FileOpenDlg::OnAnalysisFinished()
{
    // A report after the run ended (or of an earlier run) starts nothing.
    if (!m_analysisProgress || m_analysisQueue.empty())
        return;
    ++m_analysisIndex;
    // Update returns false once the user has pressed Cancel; the run then stops without the
    // closing message.
    if (!m_analysisProgress->Update(m_analysisIndex))
    {
        m_analysisIndex = static_cast<int>(m_analysisQueue.size());
        endAnalysisRun();
        return;
    }
    if (analyseNextFrom(static_cast<size_t>(m_analysisIndex)))
        return;
    endAnalysisRun();
    InfoWindow::showInfo(nullptr, "Info", "All files have been analyzed", INFO_WINDOW_INFORMATION_NOTICE, 5000, 1);
    // Lists the folder again so the new figures appear; the sort returns to the first column.
    reloadColumns();
}

wxMenu* FileOpenDlg::getGPSExportMenu()
{
    // Built at the first use and kept, so the two handlers are bound once only. The dialog owns
    // it, as PopupMenu does not take it over.
    if (!m_gpsMenu)
    {
        m_gpsMenu = std::make_unique<wxMenu>();
        m_gpsMenu->Append(ID_EXPORT_KML, "Export to KML format", wxEmptyString);
        m_gpsMenu->Append(ID_EXPORT_GPX, "Export to GPX format", wxEmptyString);
        Bind(wxEVT_MENU, &FileOpenDlg::OnExportGPSMenu, this, ID_EXPORT_KML);
        Bind(wxEVT_MENU, &FileOpenDlg::OnExportGPSMenu, this, ID_EXPORT_GPX);
    }
    return m_gpsMenu.get();
}

void FileOpenDlg::OnExportGPS(wxCommandEvent& /*event*/)
{
    // The mouse position is in screen coordinates, while PopupMenu expects the window's own.
    PopupMenu(getGPSExportMenu(), ScreenToClient(wxGetMousePosition()));
}

void FileOpenDlg::OnExportGPSMenu(wxCommandEvent& event)
{
    const wxString name = m_fileName->GetValue();
    if (name.empty())
        return;
    // The format is passed as a number: 1 for GPX and 0 for KML. OnItemSelected passes -1 when it
    // only wants the route picture.
    exportGPSTrack(m_folder + name, event.GetId() == ID_EXPORT_GPX ? 1 : 0);
}

void FileOpenDlg::OnRenameByGPS(wxCommandEvent& /*event*/)
{
    if (wxMessageBox("If GPS data exists in a log, the QuorTune tries\nto rename the file according to the GPS date "
                     "information.\nThis procedure may take a while.\n\nWould you like to continue?",
                     "Information", wxYES_NO | wxICON_INFORMATION, this) != wxYES)
        return;
    {
        // The block destroys the rename dialog before the list is read again.
        FileOpenDlg_GPSSearch search(this, folderPath(), true);
        search.ShowModal();
    }
    // The renamed files are listed under their new names; a chosen name that is gone is no
    // choice any more.
    fillList(m_sortColumn, m_sortAscending);
    if (!m_fileName->GetValue().empty() && !wxFileExists(folderPath() + kBrowserSeparator + m_fileName->GetValue()))
        m_fileName->Clear();
}

// The clean-up reports through general events sent to this dialog, so the handler is set and the
// progress window stands before cleanDatabase is called.
void FileOpenDlg::OnCleanDatabase(wxCommandEvent& /*event*/)
{
    FileOpenSQL details(nullptr);
    details.setDirectory(folderPath());
    details.m_eventHandler = this;
    if (m_cleanProgress)
        m_cleanProgress->Destroy();
    m_cleanProgress = new wxProgressDialog("Database clean up", "Please wait. It may take a while...", 100, nullptr,
                                           wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    m_cleanProgress->SetSize(280, 120);
    // Gives the progress window a chance to be painted before the long work begins.
    wxSafeYield(m_cleanProgress, true);
    details.cleanDatabase();
}

// Tells the clean-up's reports apart by their text. Both branches test the window, since a report
// may arrive when it is gone already.
void FileOpenDlg::OnGeneralEvent(GeneralEvent& event)
{
    if (event.getText() == FileOpenSQL::kCleanProgressText)
    {
        if (m_cleanProgress)
            m_cleanProgress->Pulse();
    }
    else if (event.getText() == FileOpenSQL::kCleanDoneText)
    {
        if (m_cleanProgress)
        {
            m_cleanProgress->Destroy();
            m_cleanProgress = nullptr;
        }
    }
}

// The hits are taken over while the search dialog still exists, then shown with freshly read
// columns. A search without hits shows an empty list, while closing the dialog, which gives -1,
// leaves the present one.
void FileOpenDlg::OnSearch(wxCommandEvent& event)
{
    FileDialogSearchDialog search(this);
    if (search.ShowModal() != -1)
    {
        FileInfoArray results = search.getResults();
        reloadColumns(&results);
        event.Skip();
    }
}
