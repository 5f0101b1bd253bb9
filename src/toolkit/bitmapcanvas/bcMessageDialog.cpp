#include "toolkit/bitmapcanvas/bcMessageDialog.h"

#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcLinkLabel.h"
#include "toolkit/bitmapcanvas/bcStaticBitmap.h"
#include "toolkit/bitmapcanvas/bcWrapper.h"
#include "toolkit/drawing/DrawHelper.h"

#include <wx/event.h>
#include <wx/sizer.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <vector>

namespace
{
struct ButtonSpec
{
    int id;
    wxString label;
};

constexpr long kButtonStyle = bcButton::BCB_STYLE_CENTRE_H | bcButton::BCB_STYLE_CENTRE_V |
                              bcButton::BCB_STYLE_TEXT_SHADOW;

// The widest a message line may be, what the box needs beside the text (the icon, its
// borders and the dialog's frame) and under it (the buttons and the title bar).
constexpr int kTextWidth = 600;
constexpr int kBesideText = 160;
constexpr int kUnderText = 140;

// The message with every line that is wider than the width broken at blanks; a word wider
// than the width alone is broken between characters. The label's own font measures.
wxString wrapped(bcLabel& label, const wxString& message, int width)
{
    TextItem item = label.getTextItem(0);
    const auto widthOf = [&](const wxString& text) {
        item.m_text = text;
        return label.getTextItemRect(item).width;
    };
    wxString out;
    const wxArrayString lines = wxStringTokenize(message, "\n", wxTOKEN_RET_EMPTY_ALL);
    for (size_t n = 0; n < lines.size(); ++n)
    {
        if (n > 0)
            out += "\n";
        const wxString& line = lines[n];
        if (widthOf(line) <= width)
        {
            out += line;
            continue;
        }
        wxString current;
        const auto flush = [&] {
            if (!current.empty())
                out += current + "\n";
            current.clear();
        };
        const wxArrayString words = wxStringTokenize(line, " ", wxTOKEN_RET_EMPTY_ALL);
        for (const wxString& word : words)
        {
            const wxString joined = current.empty() ? word : current + " " + word;
            if (widthOf(joined) <= width)
            {
                current = joined;
                continue;
            }
            flush();
            // A word no line holds, such as a long path, goes over as many lines as it needs.
            wxString rest = word;
            while (widthOf(rest) > width && rest.length() > 1)
            {
                size_t fits = 1;
                while (fits < rest.length() && widthOf(rest.Left(fits + 1)) <= width)
                    ++fits;
                out += rest.Left(fits) + "\n";
                rest = rest.Mid(fits);
            }
            current = rest;
        }
        out += current;
    }
    return out;
}
}

bcMessageDialog::bcMessageDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                                 const bcLinkInfo& link, const wxPoint& position)
    : bcParentDialog(parent, wxID_ANY, caption, position, wxDefaultSize,
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER, "dialogBox"),
      m_message(message), m_linkInfo(link)
{
    // The box has no native control to take the keys: the dialog itself takes the focus and
    // them, once it is on the screen.
    SetCanFocus(true);
    Bind(wxEVT_CHAR_HOOK, &bcMessageDialog::OnCharHook, this);
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown())
            SetFocus();
        event.Skip();
    });
}

int bcMessageDialog::ShowMessage(const wxString& message, const wxString& caption, long style,
                                 const Int2wxVariantHashArray& buttons, wxWindow* parent)
{
    return ShowMessage(message, bcLinkInfo(), caption, style, buttons, parent);
}

int bcMessageDialog::ShowMessage(const wxString& message, const bcLinkInfo& link, const wxString& caption,
                                 long style, const Int2wxVariantHashArray& buttons, wxWindow* parent)
{
    bcMessageDialog dialog(parent, message, caption, link);
    dialog.createControls(style, Int2wxVariantHashArray(buttons));
    return dialog.ShowModal();
}

wxString bcMessageDialog::iconFor(long style)
{
    wxString icon = "info48.png";
    if (style & wxICON_ERROR)
        icon = "error48.png";
    if (style & wxICON_EXCLAMATION)
        icon = "warning48.png";
    if (style & wxICON_QUESTION)
        icon = "question48.png";
    return icon;
}

void bcMessageDialog::createControls(long style, const Int2wxVariantHashArray& buttons)
{
    if (m_created)
        return;

    auto* icon = new bcStaticBitmap(this, -1, DrawHelper::GetImage(iconFor(style)), wxDefaultPosition, wxDefaultSize, 0);
    auto* text = new bcLabel(this, -1, m_message, wxDefaultPosition, wxDefaultSize, bcLabel::kDialogStyle, true);
    // A long text goes over more lines rather than past the screen's edge; one too long for
    // the screen's height in a column takes the screen's width.
    const wxRect area = ScreenFit::workArea(GetParent());
    const int widest = std::max(area.width - kBesideText, 100);
    wxString lines = wrapped(*text, m_message, std::min(kTextWidth, widest));
    TextItem measured = text->getTextItem(0);
    measured.m_text = lines;
    if (text->getTextItemRect(measured).height > area.height - kUnderText && widest > kTextWidth)
        lines = wrapped(*text, m_message, widest);
    if (lines != m_message)
        text->updateText(lines);
    bcLinkLabel* link = m_linkInfo.isUrl() ? new bcLinkLabel(this, m_linkInfo, -1) : nullptr;

    // Alignments that a box sizer ignores in its own direction are left out: wx refuses them.
    auto* mainSizer = new wxBoxSizer(wxVERTICAL);
    auto* content = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(content, 1, wxEXPAND | wxALL, 3);
    content->Add(new bcWrapper(icon), 0, wxALL | wxALIGN_CENTER_VERTICAL, 10);
    auto* column = new wxBoxSizer(wxVERTICAL);
    content->Add(column, 0, wxALL | wxALIGN_CENTER, 5);
    column->Add(new bcWrapper(text), 0, 0, 0);
    if (link)
        column->Add(new bcWrapper(link), 0, wxTOP, 1);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    mainSizer->Add(row, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 3);

    std::vector<ButtonSpec> specs;
    if (style & wxYES)
        specs.push_back({wxYES, "Yes"});
    if (style & wxNO)
        specs.push_back({wxNO, "No"});
    if (style & wxOK)
        specs.push_back({wxOK, "OK"});
    if (style & wxCANCEL)
        specs.push_back({wxCANCEL, "Cancel"});
    for (size_t i = 0; i < buttons.GetCount(); ++i)
    {
        const Int2wxVariantHash& entry = buttons[i];
        const auto id = entry.find(0);
        const auto label = entry.find(1);
        specs.push_back({id == entry.end() || id->second.IsNull() ? 0 : static_cast<int>(id->second.GetLong()),
                         label == entry.end() || label->second.IsNull() ? wxString() : label->second.GetString()});
    }

    if (style & wxCANCEL)
        m_escapeAnswer = wxCANCEL;
    else if (style & wxNO)
        m_escapeAnswer = wxNO;

    bool first = true;
    for (const ButtonSpec& spec : specs)
    {
        auto* button = new bcButton(this, spec.id, spec.label, wxDefaultPosition, wxDefaultSize, kButtonStyle);
        if (first)
            button->SetFocus();
        first = false;
        button->addFlags(bcButton::BCB_STYLE_GLOW | bcButton::BCB_STYLE_FOCUS_RECT);
        row->Add(new bcWrapper(button), 0, 0, 0);
        const int id = static_cast<int>(button->getPropertyLong(BitmapCanvasWidgetBase::PROP_ID, 0));
        Bind(wxEVT_BUTTON, &bcMessageDialog::OnButtonClicked, this, id);
        button->Bind(wxEVT_KEY_UP, &bcMessageDialog::OnButtonKeyUp, this);
    }

    SetSizerAndFit(mainSizer);
    m_created = true;
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
    ScreenFit::keepOnScreen(this);
}

void bcMessageDialog::OnButtonClicked(wxCommandEvent& event)
{
    finish(event.GetId());
}

void bcMessageDialog::finish(int answer)
{
    // A box shown modeless has no loop to end: the button puts it away.
    if (IsModal())
        EndModal(answer);
    else
    {
        SetReturnCode(answer);
        Hide();
    }
}

void bcMessageDialog::OnCharHook(wxKeyEvent& event)
{
    if (event.GetModifiers() != wxMOD_NONE)
    {
        event.Skip();
        return;
    }
    const int code = event.GetKeyCode();
    if (code == WXK_ESCAPE)
    {
        if (m_escapeAnswer != wxID_NONE)
            finish(m_escapeAnswer);
        else
            Close(false);
        return;
    }
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER || code == WXK_SPACE)
    {
        // The focused button answers; the first one when none has the focus.
        bcButton* pressed = dynamic_cast<bcButton*>(getFocusWidget());
        if (pressed == nullptr || !pressed->IsEnabled())
        {
            pressed = nullptr;
            for (BitmapCanvasWidgetBase* widget : getChildren())
            {
                auto* button = dynamic_cast<bcButton*>(widget);
                if (button != nullptr && button->IsEnabled())
                {
                    pressed = button;
                    break;
                }
            }
        }
        if (pressed != nullptr)
            finish(pressed->getId());
        return;
    }
    event.Skip();
}

void bcMessageDialog::OnButtonKeyUp(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE)
        Close(false);
    event.Skip();
}
