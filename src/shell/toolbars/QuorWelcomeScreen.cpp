/*
 * Builds a start page of canvas widgets laid out by sizers, paints them over a tiled background,
 * and turns clicks into commands for another handler. The constructor builds the page once; the
 * header height found on the way later tells the background where its dark band ends. Painting
 * redraws the background strip when the client size has changed, lays it across the page and then
 * draws the widgets on top. Buttons send a bare command number, while file links send a number
 * chosen by the extension together with the path.
 */
#include "shell/toolbars/QuorWelcomeScreen.h"

#include "toolkit/bitmapcanvas/TextItem.h"
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcLinkEvent.h"
#include "toolkit/bitmapcanvas/bcLinkInfo.h"
#include "toolkit/bitmapcanvas/bcLinkLabel.h"
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "toolkit/bitmapcanvas/bcStaticLine.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "foundation/common/DirHelper.h"
#include "foundation/common/FileHelper.h"
#include "foundation/common/FunctionTimeLogger.h"
#include "foundation/common/Logger.h"
#include "foundation/common/QuorVersion.h"
#include "toolkit/drawing/DrawHelper.h"
#include "toolkit/drawing/wxAgg2.h"
#include "toolkit/drawing/wxAggBrush.h"
#include "toolkit/drawing/wxAggPen.h"
#include "foundation/events/QuorGUICommandEvent.h"
#include "foundation/sqlite/RecentQuorFiles.h"

#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/wxsqlite3.h>

#include <memory>

const char* const QuorWelcomeScreen::kExampleLogPattern = ".+\\.quorlog";
const char* const QuorWelcomeScreen::kK5ConfigPattern = "config_[0-9]{1,}\\.[0-9]{1,}\\.[0-9]{2,}\\.quorcfg";
// Here one digit is enough for each number, so orbel_1.2.3.quorcfg is listed.
const char* const QuorWelcomeScreen::kOrbelConfigPattern = "orbel_[0-9]{1,}\\.[0-9]{1,}\\.[0-9]{1,}\\.quorcfg";

namespace
{
// The page's buttons: their ids are the command codes less one.
const int kFirstButtonId = 0;
// A further button needs this bound raised and its own EVT_BUTTON entry, and the command target
// must know its code, which is the id plus one.
const int kLastButtonId = 5;
const long kWelcomeButtonStyle = 0xC14;
const long kHighlightOnHover = 0x1000;

// The page's common text style, black Arial; callers choose only the height and the style bits.
TextItem welcomeText(const wxString& text, double height, int style)
{
    return TextItem(text, 0, 0, height, wxRealPoint(0, 0), wxColour(0, 0, 0, 255), 0, 0, "arial.ttf", style);
}

// Gives a canvas widget the wxWindow form that the sizers are handed here; each widget on the page
// enters its sizer through this.
wxWindow* welcomeWrap(BitmapCanvasWidgetBase* widget)
{
    return new bcWrapper(widget);
}

bcButton* welcomeButton(QuorWelcomeScreen* page, int id, const wxString& label, const wxImage& image,
                        const wxString& toolTip)
{
    // Made with the highlight: added afterwards, it drew each button a second time.
    auto* button = new bcButton(page, id, label, image, wxDefaultPosition, wxDefaultSize,
                                kWelcomeButtonStyle | kHighlightOnHover);
    // The ECU and GPS buttons pass an empty text and so get no tip.
    if (!toolTip.empty())
        button->SetToolTip(toolTip, true);
    return button;
}

// A short line asks for 20 by 3 pixels, but with a proportion above 0 that is only its minimum and
// it stretches with the row. The bottom border of 8 lifts the line off the row's lower edge, next
// to the taller icons and labels.
void addWelcomeLine(QuorWelcomeScreen* page, wxSizer* row, bool isShort, int proportion)
{
    auto* line = new bcStaticLine(page, -1, wxDefaultPosition, isShort ? wxSize(20, 3) : wxDefaultSize, BCSL_HORIZONTAL);
    row->Add(welcomeWrap(line), proportion, wxBOTTOM | wxALIGN_BOTTOM, 8);
}

void addWelcomeIcon(QuorWelcomeScreen* page, wxSizer* row, const char* image, int flags)
{
    row->Add(welcomeWrap(new bcStaticBitmap(page, -1, DrawHelper::GetImage(image))), 0, flags, 3);
}

// A store that cannot be opened leaves the list empty: the page is still built.
wxArrayString welcomeRecentFiles(bool isLog)
{
    // Only database errors are caught here; another exception would leave the page's constructor.
    try
    {
        return RecentQuorFiles::getList(isLog, 5);
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s", "QuorWelcomeScreen::createPage() no recent files: " + e.GetMessage());
        return wxArrayString();
    }
}

void addWelcomeLabel(QuorWelcomeScreen* page, wxSizer* row, const wxString& text)
{
    // Drawn once, with its text.
    auto* label = new bcLabel(page, -1, wxString(), wxDefaultPosition, wxDefaultSize, bcLabel::kDialogStyle, false);
    label->setTextItem(welcomeText(text, 12, TextItem::TEXTDESC_SHADOW));
    row->Add(welcomeWrap(label), 0, wxRIGHT | wxALIGN_BOTTOM, 5);
}
}

// The ids are written out one by one and must match those given in createButtonRows; a button
// without an entry here would do nothing when clicked.
wxBEGIN_EVENT_TABLE(QuorWelcomeScreen, wxPanel)
    EVT_PAINT(QuorWelcomeScreen::OnPaint)
    EVT_SIZE(QuorWelcomeScreen::OnSize)
    EVT_BUTTON(0, QuorWelcomeScreen::OnButton)
    EVT_BUTTON(1, QuorWelcomeScreen::OnButton)
    EVT_BUTTON(2, QuorWelcomeScreen::OnButton)
    EVT_BUTTON(3, QuorWelcomeScreen::OnButton)
    EVT_BUTTON(4, QuorWelcomeScreen::OnButton)
    EVT_BUTTON(5, QuorWelcomeScreen::OnButton)
wxEND_EVENT_TABLE()

QuorWelcomeScreen::QuorWelcomeScreen(wxWindow* parent, int id)
{
    // Logs the time the page took as it goes out of scope.
    const FunctionTimeLogger timer("QuorWelcomeScreen::QuorWelcomeScreen()", false);
    // The panel is default-constructed and gets its window here, so this must come before anything
    // that uses the page as a parent.
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SUNKEN, "panel");
    // Sets up the canvas base with this window before createPage makes the widgets that belong to
    // it.
    init(this);
    createPage();
    // The background is drawn by the first paint, for the size it shows.
}

QuorWelcomeScreen::~QuorWelcomeScreen()
{
    Logger::logMessage(0, "virtual QuorWelcomeScreen::~QuorWelcomeScreen() in line:%d ", __LINE__);
    delete m_background;
}

// Stacks the title rows, the centred content column and a 30 pixel gap at the foot. The column
// holds the button rows and then the file lists, and takes the width of its widest part because
// the outer sizer only centres it.
void QuorWelcomeScreen::createPage()
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    addTitleRows(outer);
    auto* content = new wxBoxSizer(wxVERTICAL);
    outer->Add(content, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    outer->Add(30, 30);

    // Each picture the page shows several times is read once.
    const wxImage logIcon = DrawHelper::GetImage("logfile-22.png");
    const wxImage cfgIcon = DrawHelper::GetImage("cfgfile-22.png");
    content->Add(createButtonRows(logIcon, cfgIcon), 0, wxEXPAND, 5);
    addFileLists(content, logIcon, cfgIcon);

    // The panel takes over the outer sizer and, through it, the nested ones, so none of them is
    // deleted here.
    SetSizer(outer);
    Refresh(false);
}

void QuorWelcomeScreen::addTitleRows(wxSizer* outer)
{
    const wxImage banner = DrawHelper::GetImage("quortune-banner-black.png");
    outer->Add(welcomeWrap(new bcStaticBitmap(this, -1, banner)), 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    // The 5 is the banner's top border from the line above: a banner 100 high ends at 105, and
    // there renderBackground starts the line and the gradient. A change to that border has to be
    // made here too.
    m_headerHeight = banner.GetHeight() + 5;

    auto* version = new bcLabel(this, -1, wxString(), wxDefaultPosition, wxDefaultSize, bcLabel::kDialogStyle, false);
    version->setTextItem(welcomeText(
        "QUOR Tuning application, version: " +
            wxString::Format("%u.%u.%u", QuorVersion::kMajor, QuorVersion::kMinor, QuorVersion::kBuild) + " (" +
            QuorVersion::kYear + "." + QuorVersion::kMonth + "." + QuorVersion::kDay + ")",
        12, 0));
    outer->Add(welcomeWrap(version), 0, wxBOTTOM | wxALIGN_CENTER_HORIZONTAL, 5);

    // A click opens the address in the browser; the label does that itself.
    bcLinkInfo site(QuorVersion::kSiteAddress, wxString("Official website: ") + QuorVersion::kSiteDomain,
                    "Open with default browser", wxString());
    site.m_maxLength = 0;
    outer->Add(welcomeWrap(new bcLinkLabel(this, site)), 0, wxALIGN_CENTER_HORIZONTAL, 0);
}

// Fills a grid of three columns cell by cell, so the order of the Add calls is the layout: the
// first three make the header row, the next three the button row. The middle column is a 10 pixel
// gap, present in both rows to keep the columns aligned. The sizer is returned without a parent,
// and the caller adds it to the page.
wxSizer* QuorWelcomeScreen::createButtonRows(const wxImage& logIcon, const wxImage& cfgIcon)
{
    // The open dialogs and the communication settings, each under its header.
    auto* top = new wxFlexGridSizer(3, 0, 0);
    // Spare width goes to the left column, which keeps the communication part at the right edge.
    top->AddGrowableCol(0);
    auto* openHeader = new wxBoxSizer(wxHORIZONTAL);
    addWelcomeLine(this, openHeader, true, 0);
    addWelcomeIcon(this, openHeader, "open-48.png", wxRIGHT);
    addWelcomeLabel(this, openHeader, "File open dialogs");
    addWelcomeLine(this, openHeader, false, 1);
    auto* commHeader = new wxBoxSizer(wxHORIZONTAL);
    // Short with proportion 1: this line takes up the slack in the header, while the last one
    // stays 20 wide, so label and icon sit towards the right.
    addWelcomeLine(this, commHeader, true, 1);
    addWelcomeLabel(this, commHeader, "Communication settings");
    addWelcomeIcon(this, commHeader, "laptop-48.png", wxLEFT | wxRIGHT);
    addWelcomeLine(this, commHeader, true, 0);
    top->Add(openHeader, 0, wxEXPAND);
    top->Add(10, 10);
    top->Add(commHeader, 0, wxEXPAND);

    auto* buttons = new wxFlexGridSizer(4, 0, 0);
    const int buttonFlags = wxALL | wxALIGN_CENTER_VERTICAL;
    // The ids run 0, 3, 2, 1 from left to right: they stand for command codes, not places. Moving
    // a button is harmless, but renumbering one changes the command it sends.
    buttons->Add(welcomeWrap(welcomeButton(this, 0, "Open log", logIcon, "Standard open dialog for log opening")), 0, buttonFlags, 2);
    buttons->Add(welcomeWrap(welcomeButton(this, 3, "To new window", logIcon, "Open log with separated frame")), 0, buttonFlags, 2);
    buttons->Add(welcomeWrap(welcomeButton(this, 2, "Adv. open", logIcon, "Open advanced open dialog")), 0, buttonFlags, 2);
    buttons->Add(welcomeWrap(welcomeButton(this, 1, "Open config", cfgIcon, "Standard open dialog for config opening")), 0, buttonFlags, 2);
    auto* comm = new wxBoxSizer(wxHORIZONTAL);
    comm->Add(welcomeWrap(welcomeButton(this, 4, "ECU", DrawHelper::GetImage("ecu-22.png"), wxString())), 0, buttonFlags, 2);
    comm->Add(welcomeWrap(welcomeButton(this, 5, "GPS", DrawHelper::GetImage("icon_sat-22.png"), wxString())), 0, buttonFlags, 2);
    top->Add(buttons);
    top->Add(10, 10);
    top->Add(comm, 0, wxALIGN_RIGHT);
    return top;
}

// Both grids use pairs of columns, an icon and its link, so neighbouring lists start two columns
// apart: 0 and 2 for the recent files, 0, 2 and 4 for the examples. An empty list still shows its
// title.
void QuorWelcomeScreen::addFileLists(wxSizer* content, const wxImage& logIcon, const wxImage& cfgIcon)
{
    auto* recentHeader = new wxBoxSizer(wxHORIZONTAL);
    addWelcomeLine(this, recentHeader, true, 0);
    addWelcomeIcon(this, recentHeader, "open-48-history.png", wxRIGHT);
    addWelcomeLine(this, recentHeader, false, 1);
    content->Add(recentHeader, 0, wxEXPAND | wxTOP, 10);

    m_recentGrid = new wxGridBagSizer(0, 0);
    int row = 0;
    addSectionTitle(m_recentGrid, row, "Recent log files", 0);
    for (const wxString& path : welcomeRecentFiles(true))
        addFileEntry(m_recentGrid, row, path, logIcon, 0);
    // Back to the top row, so the config list stands beside the log list and not below it.
    row = 0;
    addSectionTitle(m_recentGrid, row, "Recent config files", 2);
    for (const wxString& path : welcomeRecentFiles(false))
        addFileEntry(m_recentGrid, row, path, cfgIcon, 2);
    content->Add(m_recentGrid, 0, wxEXPAND | wxALL, 5);

    auto* exampleHeader = new wxBoxSizer(wxHORIZONTAL);
    addWelcomeLine(this, exampleHeader, true, 0);
    addWelcomeIcon(this, exampleHeader, "open-48-quor.png", wxRIGHT);
    addWelcomeLine(this, exampleHeader, false, 1);
    content->Add(exampleHeader, 1, wxEXPAND | wxTOP, 5);

    m_exampleGrid = new wxGridBagSizer(0, 0);
    const wxString defaults = DirHelper::getDir(DirHelper::DIR_DEFAULT_FW_CONFIGS, true);
    // The three lists are read from the same directory and differ only by their pattern. The icons
    // are held by reference, which is enough as the table is used up within this call.
    const struct
    {
        int column;
        const char* title;
        const char* pattern;
        const wxImage& icon;
    } lists[] = {
        {0, "Example data log files", kExampleLogPattern, logIcon},
        {2, "Default K5 config files", kK5ConfigPattern, cfgIcon},
        {4, "Default orbel config files", kOrbelConfigPattern, cfgIcon},
    };
    for (const auto& list : lists)
    {
        // A new array for each list, so that no names carry over from the list before.
        wxArrayString files;
        FileHelper::listDirSorted(defaults, files, list.pattern, 0, 2);
        row = 0;
        addSectionTitle(m_exampleGrid, row, list.title, list.column);
        for (const wxString& path : files)
            addFileEntry(m_exampleGrid, row, path, list.icon, list.column);
    }
    content->Add(m_exampleGrid, 0, wxEXPAND | wxALL, 5);
}

// Puts a title across the icon and link columns of its list and moves row on: a title in row 0 at
// column 2 covers columns 2 and 3, and the first file goes to row 1.
void QuorWelcomeScreen::addSectionTitle(wxGridBagSizer* grid, int& row, const wxString& title, int column)
{
    auto* label = new bcLabel(this, -1, wxString(), wxDefaultPosition, wxDefaultSize, bcLabel::kDialogStyle, false);
    label->setTextItem(welcomeText(title, 13, TextItem::TEXTDESC_SHADOW));
    grid->Add(welcomeWrap(label), wxGBPosition(row, column), wxGBSpan(1, 2), wxALL, 5);
    ++row;
}

// Adds one file as an icon in the given column and a link in the next, then moves row on. Row is
// the caller's counter, and a grid bag sizer does not accept two items in one cell, so each list
// must keep to its own pair of columns.
void QuorWelcomeScreen::addFileEntry(wxGridBagSizer* grid, int& row, const wxString& path, const wxImage& icon,
                                     int column)
{
    grid->Add(welcomeWrap(new bcStaticBitmap(this, -1, icon)), wxGBPosition(row, column), wxGBSpan(1, 1),
              wxLEFT | wxALIGN_CENTER_VERTICAL, 20);
    // The link keeps the full path, which OnLinkClicked reads back, while the text shows the file
    // name alone.
    bcLinkInfo info(path, wxFileName(path).GetFullName(), path, wxString());
    info.m_maxLength = kLinkMaxLength;
    auto* link = new bcLinkLabel(this, info);
    grid->Add(welcomeWrap(link), wxGBPosition(row, column + 1), wxGBSpan(1, 1), wxALL, 5);
    // Bound on each file link by itself; the web site's label gets no such binding, so its clicks
    // do not come through OnLinkClicked.
    link->Bind(bcEVT_LINK, &QuorWelcomeScreen::OnLinkClicked, this);
    ++row;
}

// Called from OnPaint when the client size differs from the one last drawn for, and it relies on
// m_headerHeight from addTitleRows.
void QuorWelcomeScreen::renderBackground()
{
    // The dark band, the line and the gradient change only downwards, so a narrow slice of
    // the picture, laid side by side, paints the page: a picture of the whole page held
    // megabytes for as long as the page stood.
    const wxSize client = GetClientSize();
    // The context starts out black, and the part above m_headerHeight is left so: that is the dark
    // band. The window's full height includes its border, so the strip reaches at least to the
    // foot of the client area.
    wxAgg2 context(kBackgroundStripWidth, GetSize().GetHeight(), wxColour(0, 0, 0, 255));
    // The old strip and its size are kept, so the next paint tries again.
    if (!context.isValid())
        return;
    wxAggPen* pen = context.getPen();
    wxAggBrush* brush = context.getBrush();
    // Without a pen the rectangle gets no outline, which would otherwise show at the seams between
    // strips.
    pen->setStyle(wxAggPen::STYLE_TRANSPARENT);
    brush->setStyle(wxAggBrush::STYLE_GRADIENT);
    brush->setColour(wxColour(250, 250, 250, 255));
    brush->setColour2(wxColour(170, 170, 170, 255));
    brush->setGradientAngle(-90);
    // With a header of 105 and a client height of 600 the gradient covers 495 pixels, from 105
    // down to the foot.
    context.drawRect(0, m_headerHeight, kBackgroundStripWidth, client.GetHeight() - m_headerHeight);
    pen->setStyle(wxAggPen::STYLE_SOLID);
    pen->setWidth(3);
    pen->setColour(wxColour(42, 42, 42, 255));
    context.drawLine(0, m_headerHeight + 1.5, kBackgroundStripWidth, m_headerHeight + 1.5);
    delete m_background;
    // Opaque all over: a picture without alpha is made and painted without blending.
    const std::unique_ptr<wxImage> image(context.getImage(false));
    // The page owns this bitmap and frees it at the next drawing or in the destructor. When there
    // is no image it stays null, and OnPaint leaves the strips out.
    m_background = image ? new wxBitmap(*image) : nullptr;
    m_backgroundSize = client;
}

void QuorWelcomeScreen::postCommand(int code, const wxString& text)
{
    if (m_commandTarget == nullptr)
        return;
    QuorGUICommandEvent event(code, 0);
    event.setVariant(wxVariant(text, wxString()));
    // Queues a copy of the event, so the local one may go out of scope. The target handles it
    // later from the event loop, after the click's own handler has returned.
    m_commandTarget->AddPendingEvent(event);
}

void QuorWelcomeScreen::OnPaint(wxPaintEvent&)
{
    // Compared here and not in OnSize, so several size changes before a paint cost a single
    // drawing.
    if (GetClientSize() != m_backgroundSize)
        renderBackground();
    // The toolkit's own buffer takes the paint (GTK 3 double-buffers every window); a second
    // one copied the whole page again.
    wxPaintDC dc(this);
    dc.Clear();
    // The strips start every 64 pixels: a page 200 wide gets them at 0, 64, 128 and 192, and the
    // last one is clipped at the edge.
    if (m_background)
        for (int x = 0; x < m_backgroundSize.GetWidth(); x += kBackgroundStripWidth)
            dc.DrawBitmap(*m_background, x, 0, false);
    // The widgets come last, or the background would cover them.
    paint(dc);
}

void QuorWelcomeScreen::OnSize(wxSizeEvent& event)
{
    // The gradient spans the whole height, so a new size changes the entire page and not just the
    // uncovered part. OnPaint covers all of it, hence no erasing first.
    Refresh(false);
    // Lets the default size handling run as well, which lays out the sizers for the new size.
    event.Skip();
}

void QuorWelcomeScreen::OnButton(wxCommandEvent& event)
{
    const int id = event.GetId();
    // Ids 0 to 5 become codes 1 to 6: "Open log" with id 0 sends 1, "GPS" with id 5 sends 6. The
    // text stays empty, as no file has been chosen yet.
    if (id >= kFirstButtonId && id <= kLastButtonId)
        postCommand(id + 1, wxString());
}

void QuorWelcomeScreen::OnLinkClicked(bcLinkEvent& event)
{
    const wxString path = event.getLinkInfo().m_link;
    // GetExt gives the part after the last dot, without the dot: config_1.2.34.quorcfg yields
    // "quorcfg". A path with another extension, or with none, posts nothing.
    const wxString extension = wxFileName(path).GetExt();
    // Exactly as written: a capitalised extension opens nothing.
    if (extension == "quorlog")
        postCommand(kGuiCommandOpenLogFile, path);
    else if (extension == "quorcfg")
        postCommand(kGuiCommandOpenConfigFile, path);
}
