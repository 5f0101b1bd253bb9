/*
 * Holds the analyser's tuning settings in the page's own controls and moves them to and from a
 * settings file. The getters parse the controls at each call, and the setters write straight back
 * to them. Each getter and setter pair is bound to an integer property, and writeTo and readFrom
 * walk those properties in one fixed order, which is the file's layout. On top of that, load works
 * out which values arrived and words a notice for the user, while the button handler picks between
 * loading and saving.
 */
#include "viewers/rtdatastat/RTLiveAnalyzerSettings.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Serializer.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>
#include <wx/wfstream.h>

#include <climits>
#include <iterator>

const char* const RTLiveAnalyzerSettings::kSettingsFileName = "rtla_settings.dat";
const char* const RTLiveAnalyzerSettings::kTrailerText =
    "** This is a QuorTune Live analyzer settings file, do not modify ! **";

// Both buttons are handled by this panel itself; the analyser window is not involved.
wxBEGIN_EVENT_TABLE(RTLiveAnalyzerSettings, wxPanel)
    EVT_BUTTON(RTLiveAnalyzerSettings::RTLA_ID_LOAD_SETTINGS, RTLiveAnalyzerSettings::OnButton)
    EVT_BUTTON(RTLiveAnalyzerSettings::RTLA_ID_SAVE_SETTINGS, RTLiveAnalyzerSettings::OnButton)
wxEND_EVENT_TABLE()

RTLiveAnalyzerSettings::RTLiveAnalyzerSettings(wxWindow* parent, bool isTps)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER), m_isTps(isTps)
{
    // The accessors bound in the next step dereference the controls, so the controls have to exist
    // before any property is used. The settings file is only named here, not read: until the user
    // loads it, the page shows the defaults from createControls.
    createControls();
    bindProperties();
    m_settingsFile = DirHelper::getDir(DirHelper::DIR_CONFIG, true) + kSettingsFileName;
}

void RTLiveAnalyzerSettings::bindProperties()
{
    using S = RTLiveAnalyzerSettings;
    m_minRpm.bind(this, &S::setMinRpm, &S::getMinRpm);
    m_maxRpm.bind(this, &S::setMaxRpm, &S::getMaxRpm);
    m_minLoad.bind(this, &S::setMinLoad, &S::getMinLoad);
    m_maxLoad.bind(this, &S::setMaxLoad, &S::getMaxLoad);
    m_rpmTolerance.bind(this, &S::setRpmTolerance, &S::getRpmTolerance);
    m_loadTolerance.bind(this, &S::setLoadTolerance, &S::getLoadTolerance);
    m_minData.bind(this, &S::setMinData, &S::getMinData);
    m_tuneAhead.bind(this, &S::setTuneAhead, &S::getTuneAhead);
    m_tuningPrecision.bind(this, &S::setTuningPrecision, &S::getTuningPrecision);
    m_maxChangePos.bind(this, &S::setMaxChangePos, &S::getMaxChangePos);
    m_maxChangeNeg.bind(this, &S::setMaxChangeNeg, &S::getMaxChangeNeg);
}

void RTLiveAnalyzerSettings::createControls()
{
    const wxString load = m_isTps ? "TPS" : "MAP";

    // One validator serves all the digit fields, because each control keeps its own clone. It
    // filters what is typed; a value set by the program can still put a minus sign into such a
    // field.
    wxTextValidator digits(wxFILTER_INCLUDE_CHAR_LIST);
    wxArrayString allowed;
    for (const wxUniChar c : wxString("0123456789"))
        allowed.Add(wxString(c));
    digits.SetIncludes(allowed);

    // Four columns hold two settings per row, each a label and its field, so a minimum stands
    // beside its maximum.
    auto* grid = new wxFlexGridSizer(4, 0, 0);
    auto addLabel = [&](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0), 0,
                  wxEXPAND | wxALL, 2);
    };
    auto addText = [&](const wxString& label, const wxString& value, bool filtered, const wxString& tip) {
        addLabel(label);
        auto* text = new wxTextCtrl(this, wxID_ANY, value, wxDefaultPosition, wxDefaultSize, 0,
                                    filtered ? static_cast<const wxValidator&>(digits) : wxDefaultValidator);
        if (!tip.empty())
            text->SetToolTip(tip);
        grid->Add(text, 0, wxEXPAND | wxALL, 2);
        return text;
    };
    auto addSpin = [&](const wxString& label) {
        addLabel(label);
        auto* spin = new wxSpinCtrl(this, wxID_ANY, "100", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 100,
                                    0, "wxSpinCtrl");
        grid->Add(spin, 0, wxEXPAND | wxALL, 2);
        return spin;
    };

    m_minRpmText = addText("Min. RPM", "", true, "");
    m_maxRpmText = addText("Max. RPM", "", true, "");
    m_minLoadText = addText("Min." + load, "", true, "");
    m_maxLoadText = addText("Max." + load, "", true, "");
    m_rpmToleranceSpin = addSpin("RPM tolerance (in %)");
    m_loadToleranceSpin = addSpin(load + " tolerance (in %)");
    m_minDataText = addText("Min. data", "15", true, "");
    // The label ends in a character outside ASCII, given as UTF-8 bytes; naming the conversion
    // keeps it independent of the user's locale.
    m_precisionText = addText(wxString::FromUTF8("Tuning precision (in %) \xC2\xB1"), "3", true, "");
    // The two change limits are built without the digit filter, so a sign can be typed here and
    // textToInt will honour it.
    m_maxChangePosText = addText("Max. allowed change (pos)", "10", false,
                                 "Maximum allowed change from original VE value in positive direction.\n"
                                 "This is an absolute value, not percentage!");
    m_maxChangeNegText = addText("Max. allowed change (neg)", "10", false,
                                 "Maximum allowed change from original VE value in negative direction.\n"
                                 "This is an absolute value, not percentage!");

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(grid, 0, wxEXPAND | wxALL, 2);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Tune ahead"), 0, wxEXPAND | wxALL, 2);
    m_tuneUpCheck = new wxCheckBox(this, wxID_ANY, "Up");
    m_tuneRightCheck = new wxCheckBox(this, wxID_ANY, "Right");
    m_tuneDiagonalCheck = new wxCheckBox(this, wxID_ANY, "Diagonal");
    // Disabled only for the user: setTuneAhead can still tick it and getTuneAhead still reads it,
    // so a diagonal bit from a file survives the next save.
    m_tuneDiagonalCheck->Disable();
    for (wxWindow* box : {static_cast<wxWindow*>(m_tuneUpCheck), static_cast<wxWindow*>(m_tuneRightCheck),
                          static_cast<wxWindow*>(m_tuneDiagonalCheck)})
        row->Add(box, 0, wxEXPAND | wxALL, 2);
    row->Add(new wxButton(this, RTLA_ID_LOAD_SETTINGS, "Load settings"), 0, wxEXPAND | wxALL, 2);
    row->Add(new wxButton(this, RTLA_ID_SAVE_SETTINGS, "Save settings"), 0, wxEXPAND | wxALL, 2);
    main->Add(row, 0, wxEXPAND | wxALL, 2);

    SetSizer(main);
    main->Fit(this);
}

// Converts the leading number and ignores whatever follows it: "12ab" gives 12, while "abc" or
// blanks alone give 0. An empty text gives -1, so "not filled in" stays distinct from 0, but a
// typed "-1" reads the same as an empty field.
int RTLiveAnalyzerSettings::textToInt(const wxString& text)
{
    if (text.empty())
        return -1;
    auto it = text.begin();
    // Leading blanks are passed over, as the C conversion does.
    while (it != text.end() && (*it == ' ' || *it == '\t'))
        ++it;
    if (it == text.end())
        return 0;
    bool negative = false;
    if (*it == '-' || *it == '+')
    {
        negative = *it == '-';
        ++it;
    }
    // Saturates rather than wraps: a pasted run of digits must not come out with the other sign.
    long long value = 0;
    for (; it != text.end() && *it >= '0' && *it <= '9'; ++it)
    {
        value = value * 10 + (static_cast<int>((*it).GetValue()) - '0');
        // The cap is one above INT_MAX so that INT_MIN can still be reached after negation.
        // "9999999999" is cut to 2147483648 here and to 2147483647 below, while "-9999999999" ends
        // as -2147483648. Capping at each digit also keeps the next multiplication by ten well
        // inside a long long.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

int RTLiveAnalyzerSettings::getTextInt(const wxTextCtrl* text)
{
    return textToInt(text->GetValue());
}

// A -1 would appear as the text "-1", not as a blank field; readFrom avoids that for the fields it
// treats as possibly empty.
void RTLiveAnalyzerSettings::setTextInt(wxTextCtrl* text, int value)
{
    // ChangeValue: a value put in by the program is not an edit of the user's.
    text->ChangeValue(wxString::Format("%d", value));
}

int RTLiveAnalyzerSettings::getMinRpm() const { return getTextInt(m_minRpmText); }
void RTLiveAnalyzerSettings::setMinRpm(int value) { setTextInt(m_minRpmText, value); }
int RTLiveAnalyzerSettings::getMaxRpm() const { return getTextInt(m_maxRpmText); }
void RTLiveAnalyzerSettings::setMaxRpm(int value) { setTextInt(m_maxRpmText, value); }
int RTLiveAnalyzerSettings::getMinLoad() const { return getTextInt(m_minLoadText); }
void RTLiveAnalyzerSettings::setMinLoad(int value) { setTextInt(m_minLoadText, value); }
int RTLiveAnalyzerSettings::getMaxLoad() const { return getTextInt(m_maxLoadText); }
void RTLiveAnalyzerSettings::setMaxLoad(int value) { setTextInt(m_maxLoadText, value); }
// The tolerances come from spin controls limited to 0 to 100, so they bypass textToInt and never
// yield the -1 of an empty field.
int RTLiveAnalyzerSettings::getRpmTolerance() const { return m_rpmToleranceSpin->GetValue(); }
void RTLiveAnalyzerSettings::setRpmTolerance(int value) { m_rpmToleranceSpin->SetValue(value); }
int RTLiveAnalyzerSettings::getLoadTolerance() const { return m_loadToleranceSpin->GetValue(); }
void RTLiveAnalyzerSettings::setLoadTolerance(int value) { m_loadToleranceSpin->SetValue(value); }
int RTLiveAnalyzerSettings::getMinData() const { return getTextInt(m_minDataText); }
void RTLiveAnalyzerSettings::setMinData(int value) { setTextInt(m_minDataText, value); }
int RTLiveAnalyzerSettings::getTuningPrecision() const { return getTextInt(m_precisionText); }
void RTLiveAnalyzerSettings::setTuningPrecision(int value) { setTextInt(m_precisionText, value); }
int RTLiveAnalyzerSettings::getMaxChangePos() const { return getTextInt(m_maxChangePosText); }
void RTLiveAnalyzerSettings::setMaxChangePos(int value) { setTextInt(m_maxChangePosText, value); }
int RTLiveAnalyzerSettings::getMaxChangeNeg() const { return getTextInt(m_maxChangeNegText); }
void RTLiveAnalyzerSettings::setMaxChangeNeg(int value) { setTextInt(m_maxChangeNegText, value); }

int RTLiveAnalyzerSettings::getTuneAhead() const
{
    // Each box contributes its own bit, so Up and Right together give TUNE_AHEAD_UP |
    // TUNE_AHEAD_RIGHT, and 0 means no tuning ahead.
    return (m_tuneUpCheck->GetValue() ? TUNE_AHEAD_UP : 0) | (m_tuneRightCheck->GetValue() ? TUNE_AHEAD_RIGHT : 0) |
           (m_tuneDiagonalCheck->GetValue() ? TUNE_AHEAD_DIAGONAL : 0);
}

void RTLiveAnalyzerSettings::setTuneAhead(int value)
{
    // Each box is set or cleared from its own bit. Other bits in the value are dropped and will
    // not come back from getTuneAhead.
    m_tuneUpCheck->SetValue((value & TUNE_AHEAD_UP) != 0);
    m_tuneRightCheck->SetValue((value & TUNE_AHEAD_RIGHT) != 0);
    m_tuneDiagonalCheck->SetValue((value & TUNE_AHEAD_DIAGONAL) != 0);
}

void RTLiveAnalyzerSettings::writeTo(wxSerialize& stream)
{
    // This order is the file format. The items in readFrom and the names in settingName must
    // follow it, and a new setting also changes the count in load; otherwise values land in the
    // wrong fields or the notice names the wrong ones.
    for (const IntProperty* p : {&m_minRpm, &m_maxRpm, &m_minLoad, &m_maxLoad, &m_rpmTolerance, &m_loadTolerance,
                                 &m_minData, &m_tuneAhead, &m_tuningPrecision, &m_maxChangePos, &m_maxChangeNeg})
        stream << p->get();
    stream << wxString(kTrailerText);
}

void RTLiveAnalyzerSettings::readFrom(wxSerialize& stream)
{
    struct Item
    {
        IntProperty* property;
        bool emptyWhenNegative;
    };
    const Item items[] = {{&m_minRpm, true},           {&m_maxRpm, true},         {&m_minLoad, true},
                          {&m_maxLoad, true},          {&m_rpmTolerance, false},  {&m_loadTolerance, false},
                          {&m_minData, true},          {&m_tuneAhead, false},     {&m_tuningPrecision, false},
                          {&m_maxChangePos, false},    {&m_maxChangeNeg, false}};
    // Counts from zero on each reading, because load uses the result as the index of the first
    // setting that did not arrive.
    m_valuesRead = 0;
    for (const Item& item : items)
    {
        int value = 0;
        // The first failure ends the reading; what follows keeps its value.
        if (!stream.ReadInt(value))
            return;
        // Counted before the check for negatives, since a skipped -1 was still read from the file.
        // If the file holds -1 for "Min. RPM" and the field shows 800, the 800 stays and the value
        // counts as read.
        ++m_valuesRead;
        // A stored -1 was an empty field: the field keeps what it holds.
        if (item.emptyWhenNegative && value < 0)
            continue;
        *item.property = value;
    }
}

bool RTLiveAnalyzerSettings::save(wxOutputStream& stream)
{
    wxSerialize out(stream, 1, wxEmptyString);
    return Serializer<RTLiveAnalyzerSettings>().apply(out, *this);
}

bool RTLiveAnalyzerSettings::load(wxInputStream& stream)
{
    // Both are reset before anything can fail, so a reading that never gets as far as the values
    // reports none read, and no notice is left over from an earlier load.
    m_valuesRead = 0;
    m_loadNotice.clear();
    // Taken before the first read, because running out of data also puts the stream into a failed
    // state. Asked afterwards, a cut file would look like one that could not be opened.
    const bool opened = stream.IsOk();
    wxSerialize in(stream, 0, wxEmptyString);
    const bool whole = Serializer<RTLiveAnalyzerSettings>().apply(in, *this);
    if (whole)
        return true;
    // The values before the damage are taken, as ever; the user hears which were not, so a
    // cut file is never shown as if it held them all.
    const wxString file = wxFileName(m_settingsFile).GetFullName();
    // Has to equal the number of items in readFrom. The cases below run from an unreadable stream,
    // through all values read but the whole not accepted, to none read, and last to a partial
    // reading.
    constexpr int kValues = 11;
    if (!opened)
        m_loadNotice = "The settings file " + file +
                       " cannot be read. Nothing was read from it; every setting keeps the value shown.";
    else if (m_valuesRead >= kValues)
        m_loadNotice = wxString::Format("The settings file %s does not end as this program writes it: it may have "
                                        "been cut short or damaged. Its %d values were read whole.",
                                        file, kValues);
    else
    {
        wxString kept;
        // Values arrive in order, so the missing ones are exactly those from m_valuesRead on.
        // After 9 values, indices 9 and 10 remain, and the text lists "Max. allowed change (pos)"
        // and "Max. allowed change (neg)".
        for (int i = m_valuesRead; i < kValues; ++i)
            kept += (kept.empty() ? "" : ", ") + ("\"" + settingName(i) + "\"");
        if (m_valuesRead == 0)
            m_loadNotice = wxString::Format("The settings file %s ends before the first of its %d values: it may have "
                                            "been cut short or damaged. Nothing was read from it; every setting "
                                            "keeps the value shown.",
                                            file, kValues);
        else
            m_loadNotice = wxString::Format("The settings file %s ends after value %d of its %d: it may have been "
                                            "cut short or damaged. The values before were read; ",
                                            file, m_valuesRead, kValues) +
                           kept + " keep the values shown.";
    }
    // False does not mean the page is unchanged: the values read before the failure are already in
    // the controls.
    return false;
}

// The label the setting has on the page, in the order the file holds them.
wxString RTLiveAnalyzerSettings::settingName(int index) const
{
    // These texts repeat the labels set in createControls, down to the missing space in "Min.MAP",
    // and have to be changed together with them.
    const wxString load = m_isTps ? "TPS" : "MAP";
    const wxString names[] = {"Min. RPM",
                              "Max. RPM",
                              "Min." + load,
                              "Max." + load,
                              "RPM tolerance (in %)",
                              load + " tolerance (in %)",
                              "Min. data",
                              "Tune ahead",
                              "Tuning precision (in %)",
                              "Max. allowed change (pos)",
                              "Max. allowed change (neg)"};
    // An index outside the list gives an empty string instead of reading past the array.
    return index >= 0 && index < static_cast<int>(std::size(names)) ? names[index] : wxString();
}

void RTLiveAnalyzerSettings::loadSettingsFile()
{
    // A missing file gets its own message and never reaches load. One that exists but cannot be
    // opened does go on to load, which words the notice for it.
    if (!wxFileName::FileExists(m_settingsFile))
    {
        wxMessageBox("Settings not found", "Error", wxICON_ERROR | wxCANCEL);
        return;
    }
    wxFileInputStream in(m_settingsFile);
    if (!load(in) && !m_loadNotice.empty())
        wxMessageBox(m_loadNotice, "Warning", wxOK | wxICON_WARNING, this);
}

void RTLiveAnalyzerSettings::saveSettingsFile()
{
    // Written beside the file and moved over it only when complete, so a failed save leaves
    // the previous settings whole.
    wxTempFileOutputStream out(m_settingsFile);
    // Commit runs only when save succeeded, and it is Commit that replaces the old file. Discard
    // drops the temporary one, and the confirmation below is reached only after a completed
    // replacement.
    if (!save(out) || !out.Commit())
    {
        out.Discard();
        return;
    }
    wxMessageBox("Settings saved", "Information", wxOK | wxICON_INFORMATION);
}

void RTLiveAnalyzerSettings::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == RTLA_ID_LOAD_SETTINGS)
        loadSettingsFile();
    else if (event.GetId() == RTLA_ID_SAVE_SETTINGS)
        saveSettingsFile();
}
