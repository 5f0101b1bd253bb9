/*
 * Builds a dialog that edits one gauge descriptor in place, with a row of controls for each store
 * item that applies to the gauge type. Construction copies the descriptor into a backup, then
 * creates the pages; sliders write to the descriptor as they move, while text and area rows write
 * on Enter, on refresh or when Ok or Save As applies them. Rows are owned by one map, and a second
 * map points from control ids into it, so entries there must go before their row does. Cancel,
 * Reset and closing copy the backup over the descriptor, after which area rows must be bound
 * again.
 */
#include "viewers/widgets/QuorGaugeDescDialog.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorMessage.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/common/SignatureName.h"
#include "foundation/common/UserLog.h"
#include "toolkit/drawing/ThemesHelper.h"
#include "viewers/widgets/ColoredArea.h"
#include "viewers/widgets/GDDescItem.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/NameDialog.h"
#include "viewers/widgets/QUORGaugeDesc.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/button.h>
#include <wx/colour.h>
#include <wx/combobox.h>
#include <wx/font.h>
#include <wx/gbsizer.h>
#include <wx/html/htmlwin.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>
#include <wx/variant.h>

#include <cmath>
#include <climits>
#include <locale>
#include <sstream>
#include <vector>

namespace
{
// Looks up with find rather than the index operator, so reading a missing key does not add an
// empty entry. A missing entry and one holding a null variant both come back as nullptr.
const wxVariant* findProperty(QUORGaugeDesc* descriptor, const wxString& key)
{
    const auto found = descriptor->m_properties.find(key);
    if (found == descriptor->m_properties.end() || found->second.IsNull())
        return nullptr;
    return &found->second;
}

// Text goes through leadingNumber, so a stored "12.5 rpm" reads as 12.5 whatever the user's
// locale. Missing entries and values that do not convert read as 0.
double propertyDouble(QUORGaugeDesc* descriptor, const wxString& key)
{
    const wxVariant* value = findProperty(descriptor, key);
    if (value == nullptr)
        return 0.0;
    if (value->GetType() == wxS("string"))
        return QuorGaugeDescDialog::leadingNumber(value->GetString());
    double result = 0.0;
    return value->Convert(&result) ? result : 0.0;
}

long propertyLong(QUORGaugeDesc* descriptor, const wxString& key)
{
    const double value = propertyDouble(descriptor, key);
    // Both limits are refused too: where long has 64 bits, LONG_MAX rounds up to 2^63 as a double,
    // and casting that back would overflow. Values that pass lose their fraction, so 7.9 gives 7.
    if (!std::isfinite(value) || value <= static_cast<double>(LONG_MIN) || value >= static_cast<double>(LONG_MAX))
        return 0;
    return static_cast<long>(value);
}

wxString propertyText(QUORGaugeDesc* descriptor, const wxString& key)
{
    const wxVariant* value = findProperty(descriptor, key);
    if (value == nullptr)
        return wxString();
    return value->GetType() == wxS("string") ? value->GetString() : value->MakeString();
}

wxFont boldOf(wxWindow* window)
{
    wxFont font = window->GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

// The next free row of a page's grid: one past the lowest row any cell reaches.
int nextFreeRow(wxGridBagSizer* grid)
{
    // Starts at 0 for an empty grid. A lowest cell at row 2 spanning one row gives 2 + 1 = 3.
    int rows = 0;
    for (wxSizerItem* item : grid->GetChildren())
    {
        auto* cell = static_cast<wxGBSizerItem*>(item);
        rows = std::max(rows, cell->GetPos().GetRow() + cell->GetSpan().GetRowspan());
    }
    return rows;
}
} // namespace

QuorGaugeDescDialog::QuorGaugeDescDialog(QuorWidgetBase* widget, QUORGaugeDesc* descriptor, GaugeDescManager* store)
    : m_widget(widget)
    , m_givenDesc(descriptor)
    , m_store(store)
{
    // The store passed in wins, then the widget's, then the shared instance. This has to be
    // settled before createControls, which reads the items, colours and note layout from it while
    // building the pages.
    if (m_store == nullptr && m_widget != nullptr)
        m_store = m_widget->getDescManager();
    if (m_store == nullptr)
        m_store = GaugeDescManager::getInstance();
    createControls();
}

QuorGaugeDescDialog::~QuorGaugeDescDialog() = default;

// A descriptor passed to the constructor takes precedence over the widget's. The widget is asked
// again on each call, so callers must expect nullptr and should not assume the answer stays the
// same after the widget is given another descriptor.
QUORGaugeDesc* QuorGaugeDescDialog::getDesc()
{
    if (m_givenDesc != nullptr)
        return m_givenDesc;
    return m_widget != nullptr ? m_widget->getDescriptor() : nullptr;
}

int QuorGaugeDescDialog::sliderPosition(double value, int factor)
{
    const double scaled = factor > 1 ? value * factor : value;
    // NaN and infinities give 0, and the two limits below clamp the rest, because casting a double
    // outside the int range is undefined.
    if (!std::isfinite(scaled))
        return 0;
    if (scaled >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (scaled <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(scaled);
}

double QuorGaugeDescDialog::leadingNumber(const wxString& text)
{
    std::istringstream input(text.ToStdString(wxConvUTF8));
    // The classic locale fixes the point as decimal sign, so "2.5" reads the same on every system
    // and "2,5" stops at the comma and gives 2. Text with no number in front gives 0.
    input.imbue(std::locale::classic());
    double value = 0.0;
    if (!(input >> value))
        return 0.0;
    return value;
}

// Builds a new string one character at a time, so the ampersands it puts in are not themselves
// escaped again.
wxString QuorGaugeDescDialog::escapeHtml(const wxString& text)
{
    wxString escaped;
    for (const wxUniChar c : text)
    {
        if (c == '&')
            escaped += wxS("&amp;");
        else if (c == '<')
            escaped += wxS("&lt;");
        else if (c == '>')
            escaped += wxS("&gt;");
        else if (c == '"')
            escaped += wxS("&quot;");
        else
            escaped += c;
    }
    return escaped;
}

void QuorGaugeDescDialog::createControls()
{
    // The window is created here and not by the base constructor, and it must exist before any
    // child control is made with it as parent.
    Create(m_widget, wxID_ANY, wxS("Gauge descriptor editor"), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    QUORGaugeDesc* descriptor = getDesc();
    if (descriptor == nullptr)
        Logger::logMessage(0, "%s in line:%d no descriptor to edit", signatureName(__PRETTY_FUNCTION__), __LINE__);
    // Taken before any row exists, so it holds the values from before the first edit. Without a
    // descriptor a default one is copied, which keeps m_backup non-null.
    m_backup = std::make_unique<QUORGaugeDesc>(descriptor != nullptr ? *descriptor : QUORGaugeDesc());
    m_mainSizer = new wxBoxSizer(wxVERTICAL);

    m_header = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(200, 30), wxHW_SCROLLBAR_NEVER, wxS("htmlWindow"));
    setHeader(descriptor != nullptr ? descriptor->getName() : wxString());
    m_mainSizer->Add(m_header, 0, wxALL | wxEXPAND, 3);
    m_mainSizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0, wxALL | wxEXPAND, 2);
    // Adds the notebook to m_mainSizer itself, as createButtons does with its bar, so the order of
    // these calls is the order from top to bottom.
    createPages();
    m_mainSizer->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL), 0, wxALL | wxEXPAND, 2);

    // A catalogue without the note gives its own error text, which is no note.
    const QuorMessage note = QuorMessageHashHelper::GetQuorMsg(wxS("QuorGaugeDescDialogNote"));
    const wxString noteText = note.getName() == wxS("QuorGaugeDescDialogNote") ? note.getMessage() : wxString();
    m_mainSizer->Add(new wxStaticText(this, wxID_ANY, noteText), 0, wxALL, 5);

    createButtons();
    SetSizer(m_mainSizer);
    // Fit and SetSizeHints measure the sizer's contents, so they come after the pages, note and
    // buttons have all been added.
    m_mainSizer->Fit(this);
    m_mainSizer->SetSizeHints(this);
    Bind(wxEVT_CLOSE_WINDOW, &QuorGaugeDescDialog::OnClose, this);
}

void QuorGaugeDescDialog::setHeader(const wxString& name)
{
    // The page is painted in the system's button face colour so that the HTML window blends into
    // the dialog around it.
    const wxString face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE).GetAsString(wxC2S_HTML_SYNTAX);
    // The name is the user's text: markup in it must show as text.
    m_headerPage = wxS("<html><body leftmargin=0 topmargin=0 rightmargin=0 bottommargin=0 marginwidth=0 marginheight=0 bgcolor=") +
                   face + wxS(" >") + wxS("<font size=-1>Current gauge descriptor name: </font><b><font size=+1>") +
                   escapeHtml(name) + wxS("</font></b></body></html>");
    if (m_header != nullptr)
        m_header->SetPage(m_headerPage);
}

void QuorGaugeDescDialog::createPages()
{
    m_notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    // Without a widget the type is -1, so an item that lists valid types is shown only if its list
    // contains -1.
    const int gaugeType = m_widget != nullptr ? m_widget->getGroupProperties().type : -1;
    wxString currentTitle;
    wxPanel* page = nullptr;
    wxGridBagSizer* grid = nullptr;
    if (m_store != nullptr && getDesc() != nullptr)
    {
        // A full-width walk: every item of the file shows, however many it holds.
        for (const GDDescItem* item : m_store->getGDDescItems())
        {
            if (item == nullptr)
                continue;
            // An empty list means the item applies to every gauge type.
            if (!item->valid.empty() && item->valid.Index(gaugeType) == wxNOT_FOUND)
                continue;
            // A tab starts whenever the title differs from that of the last item shown, so items
            // of one page must be adjacent: titles A, B, A make three tabs, not two.
            if (item->page != currentTitle)
            {
                currentTitle = item->page;
                page = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
                m_notebook->AddPage(page, currentTitle, false);
                grid = new wxGridBagSizer(0, 0);
                // An empty bag counts one column until its first layout.
                grid->SetCols(2);
                grid->AddGrowableCol(1, 1);
                page->SetSizer(grid);
                grid->Fit(page);
                grid->SetSizeHints(page);
            }
            // Reached when the first items shown have an empty page title: it equals the initial
            // currentTitle, so no page has been made to hold them.
            if (page == nullptr)
                continue;
            // The row builders read the descriptor without checking it, relying on the getDesc
            // test before the loop. An item of another type adds no row.
            if (item->type == wxS("slider"))
                addSliderRow(item, page, grid);
            else if (item->type == wxS("numeric"))
                addNumericRow(item, page, grid);
            else if (item->type == wxS("coloredareas"))
                addColoredAreas(item, page, grid);
            else if (item->type == wxS("string"))
                addStringRow(item, page, grid);
        }
    }
    m_mainSizer->Add(m_notebook, 1, wxALL | wxEXPAND, 5);
}

void QuorGaugeDescDialog::createButtons()
{
    auto* bar = new wxBoxSizer(wxHORIZONTAL);
    addButton(wxS("Ok"), ID_OK, bar);
    addButton(wxS("Cancel"), ID_CANCEL, bar);
    addButton(wxS("Reset"), ID_RESET, bar);
    addButton(wxS("Save As"), ID_SAVE_AS, bar);
    m_mainSizer->Add(bar, 0, wxALIGN_RIGHT, 0);
}

void QuorGaugeDescDialog::addButton(const wxString& label, int id, wxBoxSizer* sizer)
{
    auto* button = new wxButton(this, id, label, wxDefaultPosition, wxDefaultSize, 0);
    // Bound on the dialog and filtered by id; the button's command event travels up from the child
    // to reach it.
    Bind(wxEVT_BUTTON, &QuorGaugeDescDialog::OnButton, this, id);
    sizer->Add(button, 0, wxALL, 2);
}

void QuorGaugeDescDialog::redrawWidget()
{
    // The labels are derived from the properties, so they are rebuilt before the widget draws with
    // them.
    if (QUORGaugeDesc* descriptor = getDesc())
        descriptor->buildScaleLabels();
    if (m_widget != nullptr)
    {
        m_widget->RedrawWidget();
        m_widget->Refresh(false);
    }
}

// Rows are written without a redraw for each, then the widget is redrawn once if asked. Slider
// rows are left alone by applyRow because they already stored their value while moving.
void QuorGaugeDescDialog::applyAll(bool redraw)
{
    for (auto& entry : m_rows)
        applyRow(entry.second.get(), false);
    if (redraw)
        redrawWidget();
}

void QuorGaugeDescDialog::endDialog(int code)
{
    // Nothing may reach the rows once the dialog is on its way out.
    m_controls.clear();
    // Cleared after m_controls, which holds plain pointers to these rows.
    m_rows.clear();
    if (IsModal())
    {
        EndModal(code);
        return;
    }
    // A modeless dialog has no modal loop to end, so it records the code and destroys itself. The
    // caller must not touch the dialog's members after this.
    SetReturnCode(code);
    Destroy();
}

void QuorGaugeDescDialog::OnButton(wxCommandEvent& event)
{
    QUORGaugeDesc* descriptor = getDesc();
    switch (event.GetId())
    {
    case ID_OK:
        // No redraw here: the labels are rebuilt and the widget is told through descriptorChanged
        // once the save has been tried. A failed save is reported, but the dialog still closes and
        // the edits stay in the descriptor in memory.
        applyAll(false);
        if (descriptor != nullptr && (m_store == nullptr || !m_store->SaveGaugeDescriptor(descriptor)))
        {
            const wxString text = wxString::Format(wxS("The gauge descriptor \"%s\" could not be saved."), descriptor->getName());
            Logger::logMessage(0, "%s in line:%d %s", signatureName(__PRETTY_FUNCTION__), __LINE__, text);
            UserLog::log(QuorMessage::MSG_ERROR, escapeHtml(text), 1, 1);
        }
        // Saved or not, the widget is laid out for what the dialog left in its descriptor.
        if (descriptor != nullptr)
            descriptor->buildScaleLabels();
        if (m_widget != nullptr)
            m_widget->descriptorChanged();
        endDialog(wxID_OK);
        break;
    case ID_CANCEL:
        reset();
        endDialog(wxID_CANCEL);
        break;
    case ID_RESET:
        reset();
        break;
    case ID_SAVE_AS:
    {
        if (descriptor == nullptr)
            return;
        // Applied before the name is asked for, so that the copy made in saveAs includes text not
        // yet confirmed with Enter. Backing out of the name dialog leaves these edits in the
        // descriptor, and this dialog open.
        applyAll(true);
        // The name dialog asks for a type only when the descriptor's type is the literal text
        // "null"; otherwise the copy keeps the type it has.
        const bool askType = descriptor->getType() == wxS("null");
        NameDialog names(this, descriptor->getName(), askType, m_store);
        if (names.ShowModal() != wxID_OK)
            return;
        // A taken name keeps the dialog open with the edits, so the user can pick another.
        if (saveAs(names.getName(), names.getType()))
            endDialog(wxID_OK);
        break;
    }
    default:
        break;
    }
}

// Closing the window counts as Cancel: the edits are undone before the dialog goes.
void QuorGaugeDescDialog::OnClose(wxCloseEvent& /*event*/)
{
    reset();
    endDialog(wxID_CANCEL);
}

// The assignment replaces the descriptor's areas, so every area row is left with a stale pointer
// until refillRows has looked its area up again. Nothing may use those rows in between.
void QuorGaugeDescDialog::reset()
{
    QUORGaugeDesc* descriptor = getDesc();
    if (descriptor == nullptr)
        return;
    *descriptor = *m_backup;
    redrawWidget();
    refillRows();
}

void QuorGaugeDescDialog::refillRows()
{
    // Ids are collected first and erased after the loop, because erasing the current entry would
    // invalidate the iterator in use.
    std::vector<int> gone;
    for (auto& entry : m_rows)
    {
        bool removed = false;
        refillRow(entry.first, entry.second.get(), removed);
        if (removed)
            gone.push_back(entry.first);
    }
    for (int rowId : gone)
        m_rows.erase(rowId);
}

// Shows the descriptor's present value in the row's controls, without writing anything back. Sets
// removed when the row's area no longer exists; the caller then erases the row, which this method
// must not do while the map is being walked.
void QuorGaugeDescDialog::refillRow(int /*rowId*/, PropertyRow* row, bool& removed)
{
    QUORGaugeDesc* descriptor = getDesc();
    if (row->item == nullptr || descriptor == nullptr)
        return;
    if (row->slider != nullptr)
    {
        row->slider->SetValue(sliderPosition(propertyDouble(descriptor, row->item->name), row->item->factor));
        return;
    }
    if (row->text != nullptr)
    {
        // Numbers are shown multiplied by the effective factor, and applyRow divides by the same
        // one: with a factor of 10, a stored 2.5 appears as 25. ChangeValue sends no text event,
        // so refilling does not trigger another apply.
        if (row->numeric)
            row->text->ChangeValue(descriptor->formatValue(propertyDouble(descriptor, row->item->name) * effectiveFactor(row->item->factor)));
        else
            row->text->ChangeValue(propertyText(descriptor, row->item->name));
        return;
    }
    AreaRow* areaRow = row->areaRow.get();
    // The row of the "Add new area" button also has an AreaRow, but with no sizer, and there is
    // nothing in it to refill.
    if (areaRow == nullptr || areaRow->rowSizer == nullptr)
        return;
    // The restore replaced every area; an area added since has no copy to go back to, so
    // its row goes rather than stay bound to a deleted area.
    areaRow->area = descriptor->findColoredArea(areaRow->areaId);
    if (areaRow->area != nullptr)
    {
        fillAreaRow(areaRow);
        return;
    }
    // The control ids are dropped before their windows are destroyed and the row is erased, so no
    // later event can find a dangling pointer.
    forgetControlsOf(row);
    takeOutOfGrid(areaRow);
    removed = true;
}

// Puts the title in column 0, which is where takeOutOfGrid looks for it when the row is removed.
void QuorGaugeDescDialog::placeLabel(const wxString& title, wxWindow* page, wxGridBagSizer* grid, int gridRow)
{
    auto* label = new wxStaticText(page, wxID_ANY, title);
    label->SetFont(boldOf(label));
    grid->Add(label, wxGBPosition(gridRow, 0), wxDefaultSpan, wxALL | wxALIGN_CENTER_VERTICAL, 3);
}

void QuorGaugeDescDialog::relayout(wxWindow* page, wxGridBagSizer* grid)
{
    grid->Layout();
    grid->FitInside(page);
    if (m_notebook != nullptr)
        m_notebook->Layout();
}

void QuorGaugeDescDialog::addSliderRow(const GDDescItem* item, wxWindow* page, wxGridBagSizer* grid)
{
    QUORGaugeDesc* descriptor = getDesc();
    // Read before the label is placed: the label itself occupies this row, and asking afterwards
    // would put the slider one row lower than its title.
    const int gridRow = nextFreeRow(grid);
    placeLabel(item->title, page, grid, gridRow);
    const int position = sliderPosition(propertyDouble(descriptor, item->name), item->factor);
    // One id serves as the slider's window id and its key in m_rows, so OnSliderScroll finds the
    // row straight from the event.
    const int id = wxNewId();
    auto* slider = new wxSlider(page, id, position, item->min, item->max, wxDefaultPosition, wxSize(200, -1),
                                wxSL_HORIZONTAL | wxSL_LABELS);
    auto row = std::make_unique<PropertyRow>();
    row->slider = slider;
    row->item = item;
    m_rows[id] = std::move(row);
    for (const auto& type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_PAGEDOWN,
                                   wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_LINEUP,
                                   wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_TOP})
        Bind(type, &QuorGaugeDescDialog::OnSliderScroll, this, id);
    grid->Add(slider, wxGBPosition(gridRow, 1), wxDefaultSpan, wxALL | wxEXPAND, 3);
    relayout(page, grid);
}

void QuorGaugeDescDialog::addNumericRow(const GDDescItem* item, wxWindow* page, wxGridBagSizer* grid)
{
    addTextRow(item, page, grid, true);
}

void QuorGaugeDescDialog::addStringRow(const GDDescItem* item, wxWindow* page, wxGridBagSizer* grid)
{
    addTextRow(item, page, grid, false);
}

void QuorGaugeDescDialog::addTextRow(const GDDescItem* item, wxWindow* page, wxGridBagSizer* grid, bool numeric)
{
    QUORGaugeDesc* descriptor = getDesc();
    const int gridRow = nextFreeRow(grid);
    placeLabel(item->title, page, grid, gridRow);
    const wxString value = numeric ? descriptor->formatValue(propertyDouble(descriptor, item->name) * effectiveFactor(item->factor))
                                   : propertyText(descriptor, item->name);
    // A text row needs two ids: this one leads from an Enter in the field to the row through
    // m_controls, while rowId is the key in m_rows and the id of the refresh button.
    const int textId = wxNewId();
    wxTextCtrl* text = nullptr;
    if (numeric)
        text = new wxTextCtrl(page, textId, value, wxDefaultPosition, wxSize(140, -1), wxTE_PROCESS_ENTER,
                              wxTextValidator(wxFILTER_NUMERIC));
    else
        text = new wxTextCtrl(page, textId, value, wxDefaultPosition, wxSize(150, -1), wxTE_PROCESS_ENTER);
    Bind(wxEVT_TEXT_ENTER, &QuorGaugeDescDialog::OnTextEnter, this, textId);

    auto row = std::make_unique<PropertyRow>();
    row->text = text;
    row->item = item;
    row->numeric = numeric;
    const int rowId = wxNewId();
    // The pointer is stored before the move empties the local one. It stays valid afterwards,
    // since moving the unique_ptr does not move the row it owns.
    m_controls[textId] = row.get();
    m_rows[rowId] = std::move(row);

    auto* box = new wxBoxSizer(wxHORIZONTAL);
    box->Add(text, 1, wxALL | wxEXPAND, 3);
    if (isWidgetDesc())
    {
        box->Add(new wxButton(page, rowId, wxS("RefreshGUI")), 0, wxALL, 3);
        Bind(wxEVT_BUTTON, &QuorGaugeDescDialog::OnRefreshButton, this, rowId);
    }
    grid->Add(box, wxGBPosition(gridRow, 1), wxDefaultSpan, wxEXPAND, 0);
    relayout(page, grid);
}

void QuorGaugeDescDialog::addColoredAreas(const GDDescItem* item, wxWindow* page, wxGridBagSizer* grid)
{
    const int buttonId = wxNewId();
    auto* button = new wxButton(page, buttonId, wxS("Add new area"));
    Bind(wxEVT_BUTTON, &QuorGaugeDescDialog::OnAddArea, this, buttonId);
    // First on its page the button takes row 0; after other rows it takes the next free one
    // instead of landing on a taken cell.
    grid->Add(button, wxGBPosition(nextFreeRow(grid), 1), wxDefaultSpan, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);
    relayout(page, grid);

    auto row = std::make_unique<PropertyRow>();
    row->item = item;
    // Holds just the grid and page that OnAddArea needs to place new rows. Leaving its sizer and
    // area unset is what makes refillRow, applyAreaRow and removeAreaRow pass over it.
    row->areaRow = std::make_unique<AreaRow>();
    row->areaRow->pageGrid = grid;
    row->areaRow->page = page;
    m_rows[buttonId] = std::move(row);

    QUORGaugeDesc* descriptor = getDesc();
    for (size_t i = 0; i < descriptor->m_coloredAreas.size(); ++i)
        addAreaRow(item, &descriptor->m_coloredAreas[i], page, grid);
}

// Adds the controls for one area and binds them to it. The area stays owned by the descriptor; the
// row keeps a plain pointer, which any replacement or removal of the area makes stale.
void QuorGaugeDescDialog::addAreaRow(const GDDescItem* item, ColoredArea* area, wxWindow* page, wxGridBagSizer* grid)
{
    QUORGaugeDesc* descriptor = getDesc();
    const int gridRow = nextFreeRow(grid);
    placeLabel(wxS("#"), page, grid, gridRow);

    auto areaRow = std::make_unique<AreaRow>();
    const int minId = wxNewId();
    const int maxId = wxNewId();
    areaRow->minText = new wxTextCtrl(page, minId, descriptor->formatValue(area->min), wxDefaultPosition, wxSize(60, -1),
                                      wxTE_PROCESS_ENTER, wxTextValidator(wxFILTER_NUMERIC));
    areaRow->maxText = new wxTextCtrl(page, maxId, descriptor->formatValue(area->max), wxDefaultPosition, wxSize(60, -1),
                                      wxTE_PROCESS_ENTER, wxTextValidator(wxFILTER_NUMERIC));
    Bind(wxEVT_TEXT_ENTER, &QuorGaugeDescDialog::OnTextEnter, this, minId);
    Bind(wxEVT_TEXT_ENTER, &QuorGaugeDescDialog::OnTextEnter, this, maxId);

    wxArrayString colours;
    // Colour names depend on both the store's themes and the widget's theme; if either object is
    // missing, the list stays empty.
    if (m_store != nullptr && m_widget != nullptr)
        ThemesHelper::getColourDefineNames(m_store->getWidgetThemes(), m_widget->getThemeName(), colours);
    const int boxId = wxNewId();
    areaRow->colourBox = new wxComboBox(page, boxId, area->colorname, wxDefaultPosition, wxSize(65, -1), colours,
                                        wxCB_READONLY | wxTE_PROCESS_ENTER);

    areaRow->area = area;
    // The id is kept beside the pointer because it survives a restore, letting refillRow find the
    // area's new object.
    areaRow->areaId = area->id;
    areaRow->rowSizer = new wxBoxSizer(wxHORIZONTAL);
    areaRow->pageGrid = grid;
    areaRow->page = page;

    auto row = std::make_unique<PropertyRow>();
    row->item = item;
    row->areaRow = std::move(areaRow);
    // Taken from the row, since the local areaRow was emptied by the move above.
    AreaRow* cells = row->areaRow.get();
    const int rowId = wxNewId();
    // All three controls lead to the same row, so confirming any one of them applies the minimum,
    // maximum and colour together.
    m_controls[minId] = row.get();
    m_controls[maxId] = row.get();
    m_controls[boxId] = row.get();
    m_rows[rowId] = std::move(row);
    // Read-only boxes report a choice as a selection, not always as a text change.
    Bind(wxEVT_TEXT, &QuorGaugeDescDialog::OnTextEnter, this, boxId);
    Bind(wxEVT_TEXT_ENTER, &QuorGaugeDescDialog::OnTextEnter, this, boxId);
    Bind(wxEVT_COMBOBOX, &QuorGaugeDescDialog::OnTextEnter, this, boxId);

    wxButton* refresh = nullptr;
    if (isWidgetDesc())
    {
        refresh = new wxButton(page, rowId, wxS("RefreshGUI"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        Bind(wxEVT_BUTTON, &QuorGaugeDescDialog::OnRefreshButton, this, rowId);
    }
    auto* remove = new wxButton(page, wxNewId(), wxS("X"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    // The row goes after the click has been handled: the button is one of the windows it destroys.
    remove->Bind(wxEVT_BUTTON, [this, rowId](wxCommandEvent&) { CallAfter([this, rowId] { removeAreaRow(rowId); }); });

    wxSizer* sizer = cells->rowSizer;
    sizer->Add(new wxStaticText(page, wxID_ANY, wxS("Min:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    sizer->Add(cells->minText, 1, wxALL | wxEXPAND, 3);
    sizer->Add(new wxStaticText(page, wxID_ANY, wxS("Max:")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 3);
    sizer->Add(cells->maxText, 1, wxALL | wxEXPAND, 3);
    sizer->Add(cells->colourBox, 1, wxALL | wxEXPAND, 3);
    if (refresh != nullptr)
        sizer->Add(refresh, 0, wxALL, 3);
    sizer->Add(remove, 0, wxALL, 3);
    grid->Add(sizer, wxGBPosition(gridRow, 1), wxDefaultSpan, wxEXPAND, 0);
    relayout(page, grid);
}

// Copies a row's text or area controls into the descriptor. Rows with neither, such as sliders,
// change nothing here, though the redraw still happens if requested.
void QuorGaugeDescDialog::applyRow(PropertyRow* row, bool redraw)
{
    QUORGaugeDesc* descriptor = getDesc();
    if (row == nullptr || row->item == nullptr || descriptor == nullptr)
        return;
    if (row->text != nullptr)
    {
        // The reverse of the display scaling: "25" with an effective factor of 10 is stored as
        // 2.5. Assigning by index adds the property if it was absent.
        if (row->numeric)
            descriptor->m_properties[row->item->name] =
                wxVariant(leadingNumber(row->text->GetValue()) / effectiveFactor(row->item->factor));
        else
            descriptor->m_properties[row->item->name] = wxVariant(row->text->GetValue());
    }
    else if (row->areaRow != nullptr)
    {
        applyAreaRow(row->areaRow.get());
    }
    if (redraw)
        redrawWidget();
}

void QuorGaugeDescDialog::applyAreaRow(AreaRow* row)
{
    const double minValue = row->minText != nullptr ? leadingNumber(row->minText->GetValue()) : 0.0;
    const double maxValue = row->maxText != nullptr ? leadingNumber(row->maxText->GetValue()) : 0.0;
    if (row->area == nullptr)
        return;
    row->area->min = minValue;
    row->area->max = maxValue;
    if (row->colourBox != nullptr)
        row->area->colorname = row->colourBox->GetValue();
}

void QuorGaugeDescDialog::fillAreaRow(AreaRow* row)
{
    QUORGaugeDesc* descriptor = getDesc();
    if (row->area == nullptr || descriptor == nullptr)
        return;
    // Uses the descriptor's own number format, as addAreaRow does when the row is first made.
    row->minText->ChangeValue(descriptor->formatValue(row->area->min));
    row->maxText->ChangeValue(descriptor->formatValue(row->area->max));
    row->colourBox->SetStringSelection(row->area->colorname);
}

void QuorGaugeDescDialog::OnSliderScroll(wxScrollEvent& event)
{
    const auto found = m_rows.find(event.GetId());
    QUORGaugeDesc* descriptor = getDesc();
    if (found == m_rows.end() || found->second->slider == nullptr || found->second->item == nullptr || descriptor == nullptr)
        return;
    const PropertyRow* row = found->second.get();
    const int position = row->slider->GetValue();
    // The cast keeps the fraction: position 25 with factor 10 stores 2.5, where integer division
    // would give 2. Without a factor above 1 the position is stored as a whole number.
    if (row->item->factor > 1)
        descriptor->m_properties[row->item->name] = wxVariant(static_cast<double>(position) / row->item->factor);
    else
        descriptor->m_properties[row->item->name] = wxVariant(static_cast<long>(position));
    redrawWidget();
}

// Serves Enter in the text fields as well as a choice in a colour box. An id whose row has been
// removed is no longer in m_controls and is ignored.
void QuorGaugeDescDialog::OnTextEnter(wxCommandEvent& event)
{
    const auto found = m_controls.find(event.GetId());
    if (found != m_controls.end())
        applyRow(found->second, true);
}

void QuorGaugeDescDialog::OnRefreshButton(wxCommandEvent& event)
{
    const auto found = m_rows.find(event.GetId());
    if (found != m_rows.end())
        applyRow(found->second.get(), true);
}

void QuorGaugeDescDialog::OnAddArea(wxCommandEvent& event)
{
    Logger::logMessage(0, "%s in line:%d %i", signatureName(__PRETTY_FUNCTION__), __LINE__, event.GetId());
    const auto found = m_rows.find(event.GetId());
    QUORGaugeDesc* descriptor = getDesc();
    if (found == m_rows.end() || found->second->areaRow == nullptr || descriptor == nullptr)
        return;
    PropertyRow* addRow = found->second.get();
    // Starts with id -1, which also marks it as not stored: if there is no store, or the store
    // leaves the id unchanged, the area is deleted below and no row is added.
    auto* area = new ColoredArea(0.0, 0.0, wxString(), -1);
    if (m_store != nullptr)
        m_store->ManageColoredArea(wxID_ADD, area, static_cast<int>(propertyLong(descriptor, wxS("id"))));
    if (area->id == -1)
    {
        // An unstored area could never be found again nor deleted from the store.
        const wxString text = wxS("The new coloured area could not be stored.");
        Logger::logMessage(0, "%s in line:%d %s", signatureName(__PRETTY_FUNCTION__), __LINE__, text);
        UserLog::log(QuorMessage::MSG_ERROR, text, 1, 1);
        delete area;
        return;
    }
    // From here the descriptor owns the area. It is added before its row is built, so the row
    // never refers to an area outside the descriptor.
    descriptor->m_coloredAreas.Add(area);
    addAreaRow(addRow->item, area, addRow->areaRow->page, addRow->areaRow->pageGrid);
}

void QuorGaugeDescDialog::forgetControlsOf(const PropertyRow* row)
{
    for (auto it = m_controls.begin(); it != m_controls.end();)
    {
        // An area row has three entries and a text row one, so the search goes on after a match;
        // erase returns the next valid iterator.
        if (it->second == row)
            it = m_controls.erase(it);
        else
            ++it;
    }
}

// Destroys an area row's windows and closes the gap in the grid. The PropertyRow itself stays in
// m_rows for the caller to erase.
void QuorGaugeDescDialog::takeOutOfGrid(AreaRow* areaRow)
{
    wxGridBagSizer* grid = areaRow->pageGrid;
    wxSizer* rowSizer = areaRow->rowSizer;
    if (grid == nullptr || rowSizer == nullptr)
        return;
    // Each Detach shifts the remaining items down, so index 0 is always the next one. The windows
    // belong to the page, not the sizer, and have to be destroyed separately.
    while (!rowSizer->GetChildren().empty())
    {
        wxWindow* window = rowSizer->GetItem(static_cast<size_t>(0))->GetWindow();
        rowSizer->Detach(0);
        if (window != nullptr)
            window->Destroy();
    }
    wxGBSizerItem* cell = grid->FindItem(rowSizer);
    if (cell == nullptr)
        return;
    // Noted while the cell still exists; both the label lookup and the shift below depend on it.
    const int removedRow = cell->GetPos().GetRow();
    wxGBSizerItem* labelCell = grid->FindItemAtPosition(wxGBPosition(removedRow, 0));
    wxWindow* label = labelCell != nullptr ? labelCell->GetWindow() : nullptr;
    if (label != nullptr)
        grid->Detach(label);
    // Removing a nested sizer also deletes it, which is why areaRow's pointer to it is cleared
    // below.
    grid->Remove(rowSizer);
    if (label != nullptr)
        label->Destroy();
    areaRow->rowSizer = nullptr;
    areaRow->minText = nullptr;
    areaRow->maxText = nullptr;
    areaRow->colourBox = nullptr;
    const int rows = nextFreeRow(grid);
    // Goes from top to bottom so that each target cell has just been vacated: with row 3 removed
    // from rows 0 to 5, row 4 moves to 3 and then 5 to 4. Nothing moves if the last row was
    // removed.
    for (int r = removedRow + 1; r < rows; ++r)
    {
        for (int c = 0; c < 2; ++c)
        {
            if (wxGBSizerItem* moved = grid->FindItemAtPosition(wxGBPosition(r, c)))
                moved->SetPos(wxGBPosition(r - 1, c));
        }
    }
    relayout(areaRow->page, grid);
}

void QuorGaugeDescDialog::removeAreaRow(int rowId)
{
    // The call comes later through CallAfter, so the row may have gone already, for instance after
    // a second click on the same button.
    const auto found = m_rows.find(rowId);
    if (found == m_rows.end() || found->second->areaRow == nullptr || found->second->areaRow->rowSizer == nullptr)
        return;
    // Copied out now because the rows holding this pointer are erased before the area itself is
    // dealt with.
    ColoredArea* area = found->second->areaRow->area;
    // A second areas item shows the same areas: its rows must not outlive the area either.
    std::vector<int> bound{rowId};
    for (const auto& entry : m_rows)
    {
        const AreaRow* other = entry.second->areaRow.get();
        if (entry.first != rowId && area != nullptr && other != nullptr && other->rowSizer != nullptr && other->area == area)
            bound.push_back(entry.first);
    }
    for (int id : bound)
    {
        PropertyRow* row = m_rows[id].get();
        forgetControlsOf(row);
        takeOutOfGrid(row->areaRow.get());
        m_rows.erase(id);
    }
    QUORGaugeDesc* descriptor = getDesc();
    if (area != nullptr)
    {
        // The store is handed the area before the descriptor drops it, while the object still
        // exists.
        if (m_store != nullptr)
            m_store->ManageColoredArea(wxID_DELETE, area, -1);
        if (descriptor != nullptr)
        {
            const int index = descriptor->m_coloredAreas.Index(*area);
            if (index != wxNOT_FOUND)
                descriptor->m_coloredAreas.RemoveAt(static_cast<size_t>(index));
        }
    }
    redrawWidget();
}

// Stores the edited state as a new descriptor and puts the old one back as it was when the dialog
// opened. Returns false with the edits untouched if there is no descriptor or store, or if the
// store refuses the copy.
bool QuorGaugeDescDialog::saveAs(const wxString& name, const wxString& type)
{
    QUORGaugeDesc* descriptor = getDesc();
    if (descriptor == nullptr || m_store == nullptr)
        return false;
    auto* copy = new QUORGaugeDesc(*descriptor);
    copy->setName(name);
    // An empty type leaves the one copied from the edited descriptor.
    if (!type.empty())
        copy->setType(type);
    // A refused copy still belongs to this method and is deleted here; once accepted, it is the
    // store's and must not be.
    if (!m_store->AddGaugeDescriptor(copy))
    {
        delete copy;
        return false;
    }
    *descriptor = *m_backup;
    // Done before refillRows, which works on whatever getDesc returns and may get it from the
    // widget.
    if (m_widget != nullptr)
        m_widget->setDescriptor(copy);
    // The restore replaced the areas the rows were bound to.
    refillRows();
    setHeader(copy->getName());
    if (m_widget != nullptr)
    {
        m_widget->setDescriptorByName(name);
        if (GaugeGroupManagerIF* groups = m_store->getGroupManager())
            groups->setGaugeDescriptor(m_widget->getGroupProperties().id, getDesc()->getName());
    }
    return true;
}
