#pragma once

#include "viewers/widgets/PropertyRow.h"

#include <wx/dialog.h>
#include <wx/string.h>

#include <map>
#include <memory>

class ColoredArea;
class GDDescItem;
class GaugeDescManager;
class QUORGaugeDesc;
class QuorWidgetBase;
class wxBoxSizer;
class wxCloseEvent;
class wxCommandEvent;
class wxGridBagSizer;
class wxHtmlWindow;
class wxNotebook;
class wxScrollEvent;

// Edits a widget's gauge descriptor live: one page per page name of the store's descriptor
// items, one row per item, every applied change redrawn on the widget at once. "Ok" saves,
// "Save As" stores a copy under a new name, "Reset", "Cancel" and the close box go back to
// the state at opening. Shown modeless, with the widget as parent.
class QuorGaugeDescDialog : public wxDialog
{
public:
    // Without a descriptor the widget's current one is edited. Without a store the widget's
    // own (or the registry's) is used.
    QuorGaugeDescDialog(QuorWidgetBase* widget, QUORGaugeDesc* descriptor, GaugeDescManager* store = nullptr);
    ~QuorGaugeDescDialog() override;

    enum ButtonId
    {
        ID_OK = 1000,
        ID_CANCEL = 1001,
        ID_RESET = 1002,
        ID_SAVE_AS = 1004
    };

    // The given descriptor, else the widget's current one (read anew each time).
    QUORGaugeDesc* getDesc();
    bool isWidgetDesc() const { return m_givenDesc == nullptr; }
    void redrawWidget();
    void applyAll(bool redraw);
    void reset();
    // True when the store took the copy; the widget then shows it.
    bool saveAs(const wxString& name, const wxString& type);
    void setHeader(const wxString& name);
    void endDialog(int code);

    void addSliderRow(const GDDescItem* item, wxWindow* page, wxGridBagSizer* grid);
    void addNumericRow(const GDDescItem* item, wxWindow* page, wxGridBagSizer* grid);
    void addStringRow(const GDDescItem* item, wxWindow* page, wxGridBagSizer* grid);
    void addColoredAreas(const GDDescItem* item, wxWindow* page, wxGridBagSizer* grid);
    void addAreaRow(const GDDescItem* item, ColoredArea* area, wxWindow* page, wxGridBagSizer* grid);
    void applyRow(PropertyRow* row, bool redraw);
    void applyAreaRow(AreaRow* row);
    void fillAreaRow(AreaRow* row);
    // Takes the area row out of its page, the store and the descriptor.
    void removeAreaRow(int rowId);

    void OnButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnSliderScroll(wxScrollEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void OnRefreshButton(wxCommandEvent& event);
    void OnAddArea(wxCommandEvent& event);

    // The slider position of a value: scaled by a factor above 1, truncated toward zero.
    static int sliderPosition(double value, int factor);
    // The leading number of a text; 0 when it starts with none.
    static double leadingNumber(const wxString& text);
    // A factor of 0 cannot scale, so it counts as 1.
    static int effectiveFactor(int factor) { return factor == 0 ? 1 : factor; }
    static wxString escapeHtml(const wxString& text);

    const std::map<int, std::unique_ptr<PropertyRow>>& getRows() const { return m_rows; }
    const std::map<int, PropertyRow*>& getControls() const { return m_controls; }
    wxNotebook* getNotebook() const { return m_notebook; }
    wxHtmlWindow* getHeader() const { return m_header; }
    const wxString& getHeaderPage() const { return m_headerPage; }
    QUORGaugeDesc* getBackup() const { return m_backup.get(); }
    GaugeDescManager* getStore() const { return m_store; }

private:
    void createControls();
    void createPages();
    void createButtons();
    void addButton(const wxString& label, int id, wxBoxSizer* sizer);
    void placeLabel(const wxString& title, wxWindow* page, wxGridBagSizer* grid, int gridRow);
    // Numeric and string rows differ in width, text and validator only.
    void addTextRow(const GDDescItem* item, wxWindow* page, wxGridBagSizer* grid, bool numeric);
    // Binds every row to the current descriptor again and shows its values.
    void refillRows();
    void refillRow(int rowId, PropertyRow* row, bool& removed);
    void forgetControlsOf(const PropertyRow* row);
    // Empties the row's cells and moves the rows below it up.
    void takeOutOfGrid(AreaRow* areaRow);
    void relayout(wxWindow* page, wxGridBagSizer* grid);

    QuorWidgetBase* m_widget;
    std::map<int, std::unique_ptr<PropertyRow>> m_rows;
    std::map<int, PropertyRow*> m_controls;
    wxBoxSizer* m_mainSizer = nullptr;
    std::unique_ptr<QUORGaugeDesc> m_backup;
    wxHtmlWindow* m_header = nullptr;
    wxNotebook* m_notebook = nullptr;
    QUORGaugeDesc* m_givenDesc;
    GaugeDescManager* m_store;
    wxString m_headerPage;
};
