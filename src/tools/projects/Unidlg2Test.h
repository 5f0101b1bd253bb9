#pragma once

#include "foundation/config/FirmwareConfigItem.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/gbsizer.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class Project;
class ProjectConfigSaver;
class wxBitmapButton;
class wxButton;
class wxStaticBitmap;
class wxStaticBoxSizer;
class wxTextCtrl;

// The set of files a configuration upload or verify works on: the project's base folder,
// the firmware header and the configuration files, one line each in a titled box, with the
// path, whether it is there, whether it is used, and a browse button. Lines can be added and
// deleted; OK is offered only while every file that will be used exists. The lines edit the
// caller's items in place; the results are read after OK, before the dialog goes.
// Despite its name a dialog users see, not a test.
class Unidlg2Test : public wxDialog
{
public:
    enum
    {
        idSaveProject = 0
    };
    static constexpr int kColumns = 8;

    // The file chooser: message, start directory, wildcard; "" when cancelled.
    using FileChooser = std::function<wxString(const wxString& message, const wxString& dir, const wxString& wildcard)>;
    // The directory chooser: message, start path; "" when cancelled.
    using DirectoryChooser = std::function<wxString(wxWindow* parent, const wxString& message, const wxString& start)>;

    Unidlg2Test(wxWindow* parent, wxWindowID id);
    ~Unidlg2Test() override;

    Unidlg2Test(const Unidlg2Test&) = delete;
    Unidlg2Test& operator=(const Unidlg2Test&) = delete;

    // "config", "config_upload", "config_download" or "firmware"; any other kind makes no box.
    void setBoxes(const wxString& kind);
    void setActionName(const wxString& name) { m_actionName = name; }
    // The items stay the caller's and must outlive the dialog.
    void setItems(const std::vector<FirmwareConfigItem*>& items);

    // Absolute paths of the active, not deleted items of that type, in list order.
    wxArrayString getFiles(const wxString& type) const;
    wxArrayString getConfigFiles() const { return getFiles("config"); }
    // The first header that is not deleted, used or not; "" when there is none.
    wxString getHeaderFile() const;

    // The project's files in the dialog, run modally: true with the chosen configuration files
    // (and the header file for an upload) when it ended with OK. kind: "config_upload" or
    // "config". The hook, when set, may take the choosers over before the dialog runs.
    static bool chooseProjectFiles(wxWindow* parent, Project* project, const wxString& kind, wxArrayString& files,
                                   wxString* header);
    static void setPrepareHook(std::function<void(Unidlg2Test&)> hook);

    void addBox(const wxString& title);
    void addNewLine();
    void addCaption();
    void addEmptyRow(int id);
    wxArrayString& getLineNames();
    wxWindow* addStaticLine(int orientation, int length, const wxGBPosition& cell);
    void addGroupHeader(int columns, const wxString& title, int row);
    static void removeCellSizer(wxGridBagSizer* grid, const wxGBPosition& cell);
    // index: among the box's registered rows; row: the line's grid row.
    void deleteLine(size_t index, int row, const wxString& box);
    // The rows a grid uses: the next free row.
    static int usedRows(const wxGridBagSizer* grid);

    // The choosers shown by default; tests answer them here.
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }
    void setDirectoryChooser(DirectoryChooser chooser) { m_dirChooser = std::move(chooser); }
    static wxString k5FileDialog(const wxString& message, const wxString& dir, const wxString& wildcard,
                                 bool multiple);

    const wxArrayString& getTypes() const { return m_types; }
    const wxString& getActionName() const { return m_actionName; }
    const wxString& getCurrentBox() const { return m_currBoxName; }
    wxStaticBoxSizer* getTopSizer() const { return m_topSizer; }
    int getBoxCount() const { return m_boxCount; }
    wxGridBagSizer* getGrid(const wxString& box) const;
    std::vector<int> getDeleteLineArray(const wxString& box) const;
    wxArrayString getLineNames(const wxString& box) const;
    int getLineCount(const wxString& box) const;
    const std::vector<FirmwareConfigItem*>& getItems() const { return m_items; }

private:
    // The controls of one line; those a line lacks are null.
    struct Line
    {
        FirmwareConfigItem* item = nullptr;
        wxString box;
        int deleteId = 0;
        wxBitmapButton* deleteButton = nullptr;
        wxTextCtrl* field = nullptr;
        wxStaticBitmap* mark = nullptr;
        wxWindow* choice = nullptr;
        wxButton* browse = nullptr;
        bool deleted = false;
    };

    void addButtons();
    void fillDlg();
    void addLine(FirmwareConfigItem* item);
    // The steps of deleteLine.
    static int removeRowCells(wxGridBagSizer* grid, int row);
    static void moveRowsUp(wxGridBagSizer* grid, int row, int shift);
    void forgetLine(Line* deleted, size_t index, int fieldId, const wxString& box);
    // The line's choice: a radio button in a group (the first opens it), else a check box.
    wxWindow* createChoice(FirmwareConfigItem* item, bool grouped, bool newRadioGroup);
    void validateLines();
    void useBox(const wxString& box);
    void relayout();
    void closeGroupFrame(int row);
    // The line a control of it belongs to; null for a deleted line or another control.
    Line* lineOf(int id);
    void setRadioLine(Line* line, bool active);

    void OnTextChanged(wxCommandEvent& event);
    void OnCheckBox(wxCommandEvent& event);
    void OnRadioButton(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnAddLine(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);

    std::map<int, wxString> m_deleteBoxes;
    wxString m_currBoxName;
    wxGridBagSizer* m_currGrid = nullptr;
    wxStaticBoxSizer* m_topSizer = nullptr;
    int m_boxCount = 0;
    wxBitmap m_bmpMissing;
    wxBitmap m_bmpFound;
    wxBitmap m_bmpDelete;
    wxBitmap m_bmpAdd;
    std::map<wxString, wxGridBagSizer*> m_boxGrids;
    std::map<wxString, std::vector<int>> m_deleteLineArrays;
    std::map<wxString, wxArrayString> m_lineNames;
    std::map<int, FirmwareConfigItem*> m_lineItems;
    FirmwareConfigItem* m_baseItem = nullptr;
    std::map<wxString, int> m_lineCounts;
    std::vector<FirmwareConfigItem*> m_items;
    std::map<wxString, wxString> m_typeBoxes;
    wxArrayString m_types;
    bool m_canDelete = false;
    wxString m_actionName;
    ProjectConfigSaver* m_prjCfgSaver = nullptr;
    bool m_groupOpen = false;
    wxString m_lastGroup;
    int m_groupStartRow = 0;
    std::map<wxString, int> m_groupSelection;

    std::vector<std::unique_ptr<Line>> m_lines;
    // Control id to its line.
    std::map<int, Line*> m_controls;
    // Items made here for added lines; freed with the dialog.
    std::vector<std::unique_ptr<FirmwareConfigItem>> m_ownItems;
    wxButton* m_okButton = nullptr;
    FileChooser m_fileChooser;
    DirectoryChooser m_dirChooser;
};
