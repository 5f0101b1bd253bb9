/*
 * Builds a modal dialog about a database exception and returns the user's choice. The constructor
 * composes the report once in m_message, which feeds both the label and the clipboard copy, then
 * creates the widgets and lays them out. All buttons end in one handler, which either closes the
 * dialog with an answer or copies the text and leaves it open.
 */
#include "toolkit/bitmapcanvas/wxSQLite3ExceptionMessageBox.h"

#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "toolkit/drawing/DrawHelper.h"
#include "foundation/sqlite/wxSQLite3ExceptionEx.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/sizer.h>

namespace
{
// The widget flag that every button of the program's dialogs carries.
constexpr long kDialogButtonFlag = 4096;
}

// A new button needs an entry here as well as a case in OnButton.
wxBEGIN_EVENT_TABLE(wxSQLite3ExceptionMessageBox, bcParentDialog)
    EVT_BUTTON(wxSQLite3ExceptionMessageBox::ID_ABORT, wxSQLite3ExceptionMessageBox::OnButton)
    EVT_BUTTON(wxSQLite3ExceptionMessageBox::ID_IGNORE, wxSQLite3ExceptionMessageBox::OnButton)
    EVT_BUTTON(wxSQLite3ExceptionMessageBox::ID_COPY, wxSQLite3ExceptionMessageBox::OnButton)
wxEND_EVENT_TABLE()

wxSQLite3ExceptionMessageBox::wxSQLite3ExceptionMessageBox(wxWindow* parent, const wxSQLite3Exception& exception)
    : bcParentDialog(parent, wxID_ANY, "QuorTune", wxDefaultPosition, wxDefaultSize,
                     wxDEFAULT_DIALOG_STYLE | wxWANTS_CHARS, "dialogBox")
{
    // A plain wrapper exception knows neither file nor statement: those lines stay empty.
    const auto* detailed = dynamic_cast<const wxSQLite3ExceptionEx*>(&exception);
    // The text is copied into the member, so the exception is not needed after construction.
    m_message = "Unhandled sqlite exception caught.\n\n";
    m_message += "Error message: " + exception.GetMessage();
    m_message += "\nDatabase: " + (detailed ? detailed->GetDatabaseName() : wxString());
    m_message += "\nQuery: " + (detailed ? detailed->GetQuery() : wxString());

    auto* icon = new bcStaticBitmap(this, wxID_ANY, DrawHelper::GetImage("ul-warning-xxl.png"));
    auto* label = new bcLabel(this, wxID_ANY, m_message, wxDefaultPosition, wxDefaultSize, bcLabel::kDialogStyle, true);
    auto* abort = new bcButton(this, ID_ABORT, "Abort", wxDefaultPosition, wxDefaultSize, bcButton::kStandardStyle);
    abort->addFlags(kDialogButtonFlag);
    auto* ignore = new bcButton(this, ID_IGNORE, "Ignore", wxDefaultPosition, wxDefaultSize, bcButton::kStandardStyle);
    ignore->addFlags(kDialogButtonFlag);
    auto* copy = new bcButton(this, ID_COPY, "Copy message to clipboard", wxDefaultPosition, wxDefaultSize,
                              bcButton::kStandardStyle);
    copy->addFlags(kDialogButtonFlag);

    // Two rows stacked vertically: icon beside message, then the centred buttons.
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    content->Add(new bcWrapper(icon), 0, wxALL, 10);
    content->Add(new bcWrapper(label), 0, wxALL, 10);
    mainSizer->Add(content);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new bcWrapper(abort), 0, wxALL, 5);
    buttons->Add(new bcWrapper(ignore), 0, wxALL, 5);
    buttons->Add(new bcWrapper(copy), 0, wxALL, 5);
    mainSizer->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL);
    // From here on the dialog owns the sizer and, through it, the nested ones.
    SetSizer(mainSizer);
    // Fits the dialog to its content and makes that its minimum size. It has to follow the last
    // Add, or later items would not be counted.
    mainSizer->SetSizeHints(this);
}

wxSQLite3ExceptionMessageBox::~wxSQLite3ExceptionMessageBox() = default;

// Abort does not stop anything itself; acting on the answer is up to the caller.
void wxSQLite3ExceptionMessageBox::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    // EndModal makes ShowModal return this value, so the dialog must be shown with ShowModal. The
    // answers are wxYES and wxNO, not the button ids.
    case ID_ABORT: EndModal(wxYES); break;
    case ID_IGNORE: EndModal(wxNO); break;
    case ID_COPY:
        // A clipboard that will not open gets nothing; the dialog stays either way.
        if (wxTheClipboard->Open())
        {
            // The clipboard takes ownership of the data object, so it must not be deleted here.
            wxTheClipboard->SetData(new wxTextDataObject(m_message));
            // Each successful Open needs its Close, otherwise the clipboard stays locked for
            // others.
            wxTheClipboard->Close();
        }
        break;
    default: break;
    }
}
