/*
 * Builds the tester's three-page panel and turns its controls into sound. Generate File passes six
 * texts through SignalGenParameters to SignalGenWx, which writes a WAV file; Play reads test.wav
 * from the same directory; the live controls build a tone in memory with SignalGen. Both playing
 * paths wrap their bytes in a WavImage, keep it in m_sound and hand it to m_player. The live tone
 * also reads the second trigger position from the first page, so the pages must exist before an
 * event is handled.
 */
#include "tuning/sparktest/SoundPanel.h"

#include "foundation/common/DirHelper.h"
#include "foundation/common/Logger.h"
#include "foundation/common/StringHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/platform/AudioDeviceInfo.h"
#include "foundation/platform/AudioStream.h"
#include "foundation/platform/UnicodeText.h"
#include "ecudata/realtime/SignalGen.h"
#include "tuning/sparktest/MyComboBox.h"
#include "tuning/sparktest/SignalGenParameters.h"
#include "tuning/sparktest/SignalGenWx.h"
#include "tuning/sparktest/WavImage.h"
#include "tuning/sparktest/WavPlayer.h"

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <new>

namespace
{
// "l008" is known to the generator as well but is not offered.
const char* const kTriggerTypes[] = {"c004", "c008", "c270", "m582", "m351", "f000", "e324", "s060"};
const char* const kTestFile = "test.wav";

// Sounds are written and read in the writable tree, never in the working directory, which is
// often the program's own.
wxString soundDirectory()
{
    return DirHelper::getDir(DirHelper::DIR_ECU);
}

// Serves the type lists of both pages. The first code is the preselected one, and each has the
// form isTypeText accepts.
wxArrayString triggerTypes()
{
    wxArrayString codes;
    for (const char* code : kTriggerTypes)
        codes.Add(code);
    return codes;
}

wxString deviceName(const std::string& name)
{
    // A non-empty name that decodes to nothing is taken as not being UTF-8. Latin-1 gives a
    // character to every byte, so such a name still shows; a lone byte 0xE9 becomes é.
    const wxString text = UnicodeText::fromUtf8(name.c_str());
    return text.empty() && !name.empty() ? wxString(name.c_str(), wxConvISO8859_1) : text;
}
}

SoundPanel::SoundPanel(wxWindow* parent, int x, int y, int width, int height, AudioBackend* backend)
    : wxPanel(parent, wxID_ANY, wxPoint(x, y), wxSize(width, height), wxTAB_TRAVERSAL | wxNO_BORDER),
      m_player(new WavPlayer(backend))
{
    m_notebook = new wxNotebook(this, ID_NOTEBOOK);
    // Has to come before the pages, whose image indexes refer to the list set here.
    loadPageImages();
    const bool images = m_imageList != nullptr;
    m_notebook->AddPage(createSignalGenPage(), "SignalGen", false, images ? 0 : -1);
    m_notebook->AddPage(createLivePlaybackPage(), "Live Playback", false, images ? 1 : -1);
    m_notebook->AddPage(createAudioIoPage(), "Audio I/O", false);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_notebook, 1, wxEXPAND);
    SetSizer(sizer);

    // Handlers are bound after the pages are built, so each finds its controls created. The loop
    // needs the ids of the seven lists to follow one another without a gap; a list outside the
    // range would get no handler.
    for (int id = ID_TRIGGER_TYPE; id <= ID_LIVE_TRIGGER_TYPE; ++id)
        Bind(wxEVT_COMBOBOX, &SoundPanel::OnComboSelected, this, id);
    for (int id : {int(ID_GENERATE_FILE), int(ID_PLAY), int(ID_STOP)})
        Bind(wxEVT_BUTTON, &SoundPanel::OnButton, this, id);
    for (int id : {int(ID_RPM_SLIDER), int(ID_VOLUME_SLIDER)})
        Bind(wxEVT_SLIDER, &SoundPanel::OnSliderUpdated, this, id);
    for (int id : {int(ID_MIN_RPM), int(ID_MAX_RPM)})
        Bind(wxEVT_SPINCTRL, &SoundPanel::OnSpinChanged, this, id);
    Bind(wxEVT_MOUSEWHEEL, &SoundPanel::OnMouseWheel, this);
}

SoundPanel::~SoundPanel()
{
    // The player's stream reads the sound until it is stopped.
    m_player->stop();
    // The notebook may still draw with the images until it goes.
    m_notebook->SetImageList(nullptr);
}

void SoundPanel::loadPageImages()
{
    const wxString dir = DirHelper::getDir(DirHelper::DIR_ICONS, true);
    wxBitmap combo;
    wxBitmap gauge;
    {
        // A missing icon leaves the pages without images; that is no error to show.
        wxLogNull quiet;
        combo.LoadFile(dir + "combo.png", wxBITMAP_TYPE_PNG);
        gauge.LoadFile(dir + "gauge.png", wxBITMAP_TYPE_PNG);
    }
    // The pages use fixed indexes, 0 for combo and 1 for gauge, so one icon alone is of no use.
    // The list then stays null and the constructor gives the pages -1, no image.
    if (!combo.IsOk() || !gauge.IsOk())
        return;
    m_imageList.reset(new wxImageList(combo.GetWidth(), combo.GetHeight(), true));
    m_imageList->Add(combo);
    m_imageList->Add(gauge);
    // SetImageList leaves the list with the panel; AssignImageList would hand it to the notebook,
    // and it would be deleted twice.
    m_notebook->SetImageList(m_imageList.get());
}

// Builds the file page from a table, one label and one list per row, and stores each control in
// the member the row points at. generateFile and listOf read those members, so a new row needs a
// member, an id and a place in both.
wxWindow* SoundPanel::createSignalGenPage()
{
    auto* page = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* pageSizer = new wxBoxSizer(wxHORIZONTAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, page, "&Signalgen parameters");
    wxWindow* boxParent = box->GetStaticBox();

    struct Row
    {
        const char* label;
        MyComboBox** list;
        int id;
        std::vector<const char*> items;
    };
    const Row rows[] = {
        {"Trigger type", &m_triggerTypeCombo, ID_TRIGGER_TYPE, {}},
        {"RPM", &m_rpmRangeCombo, ID_RPM_RANGE, {"180-1740"}},
        {"Seconds", &m_secondsCombo, ID_SECONDS, {"1"}},
        {"Second Trigger position", &m_secTriggerPosCombo, ID_SEC_TRIGGER_POS, {"15-30"}},
        {"Amplitude", &m_amplitudeCombo, ID_AMPLITUDE, {"100-1000"}},
        {"normal_tooth_relative_amplitude", &m_normalToothCombo, ID_NORMAL_TOOTH, {"1000-900"}},
    };
    for (const Row& row : rows)
    {
        wxArrayString items;
        for (const char* item : row.items)
            items.Add(item);
        // The trigger row has no items of its own; they must be filled in before items[0] is read
        // below, which needs a non-empty list.
        if (row.id == ID_TRIGGER_TYPE)
            items = triggerTypes();
        // 150 pixels, or what the longer names need to show whole.
        auto* label = new wxStaticText(boxParent, wxID_ANY, row.label);
        label->SetMinSize(wxSize(std::max(150, label->GetBestSize().x), -1));
        box->Add(label, 0, wxLEFT | wxRIGHT, 10);
        *row.list = new MyComboBox(boxParent, row.id, items[0], wxDefaultPosition, wxSize(120, -1), items,
                                   wxTE_PROCESS_ENTER);
        (*row.list)->SetSelection(0);
        box->Add(*row.list, 0, wxLEFT, 10);
    }
    pageSizer->Add(box, 0, 0);
    // Beside the parameters in the page's layout, which makes room for it: placed by hand it
    // stood past the page's edge.
    auto* generate = new wxButton(page, ID_GENERATE_FILE, "&Generate File");
    generate->SetMinSize(wxSize(std::max(140, generate->GetBestSize().x), std::max(30, generate->GetBestSize().y)));
    pageSizer->Add(generate, 0, wxLEFT | wxTOP | wxRIGHT, 20);
    page->SetSizer(pageSizer);
    return page;
}

wxWindow* SoundPanel::createLivePlaybackPage()
{
    auto* page = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);

    auto* typeBox = new wxStaticBoxSizer(wxHORIZONTAL, page, "&Signalgen parameters");
    wxWindow* typeParent = typeBox->GetStaticBox();
    typeBox->Add(new wxStaticText(typeParent, wxID_ANY, "Trigger type"), 0, wxALL, 5);
    const wxArrayString codes = triggerTypes();
    m_liveTriggerTypeCombo = new MyComboBox(typeParent, ID_LIVE_TRIGGER_TYPE, codes[0], wxDefaultPosition,
                                            wxDefaultSize, codes, wxTE_PROCESS_ENTER);
    m_liveTriggerTypeCombo->SetSelection(0);
    typeBox->Add(m_liveTriggerTypeCombo, 0, wxALL, 5);
    pageSizer->Add(typeBox, 0, wxEXPAND | wxALL, 5);

    auto* rpmBox = new wxStaticBoxSizer(wxVERTICAL, page, "&RPM");
    wxWindow* rpmParent = rpmBox->GetStaticBox();
    // Starts at 600 rpm, for which toneFrames gives 38400 frames. The limits 0 and 12000 match the
    // first settings of the two spin controls below, through which OnSpinChanged alters them
    // later.
    m_rpmSlider = new wxSlider(rpmParent, ID_RPM_SLIDER, 600, 0, 12000, wxDefaultPosition, wxDefaultSize,
                               wxSL_HORIZONTAL | wxSL_LABELS);
    m_rpmSlider->SetTickFreq(40);
    m_rpmSlider->SetToolTip("This is a RPM slider");
    rpmBox->Add(m_rpmSlider, 1, wxEXPAND);

    struct Spin
    {
        const char* label;
        wxSpinCtrl** control;
        int id;
        int minimum;
        int maximum;
        int value;
        const char* tip;
    };
    // Change rate has no id of its own because nothing reacts when it changes: OnMouseWheel reads
    // it at each turn. Its minimum of 1 keeps a wheel step from being zero.
    const Spin spins[] = {
        {"Minium RPM", &m_minRpmSpin, ID_MIN_RPM, 0, 12000, 0, "Select min_rpm for slider"},
        {"Maximum RPM", &m_maxRpmSpin, ID_MAX_RPM, 0, 12000, 12000, "Select max_rpm for slider"},
        {"Change rate", &m_rpmRateSpin, wxID_ANY, 1, 100, 10, "Select rpm rate for slider"},
    };
    auto* spinRow = new wxBoxSizer(wxHORIZONTAL);
    for (const Spin& spin : spins)
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        // 80 pixels, or what the name needs to show whole.
        auto* label = new wxStaticText(rpmParent, wxID_ANY, spin.label);
        label->SetMinSize(wxSize(std::max(80, label->GetBestSize().x), -1));
        column->Add(label, 0, wxALL, 5);
        // GTK draws its spin buttons wider than 80 pixels: the control is never made narrower
        // than it can draw itself.
        *spin.control = new wxSpinCtrl(rpmParent, spin.id, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                       wxSP_ARROW_KEYS, spin.minimum, spin.maximum, spin.value, "wxSpinCtrl");
        (*spin.control)->SetMinSize(wxSize(std::max(80, (*spin.control)->GetBestSize().x), -1));
        (*spin.control)->SetToolTip(spin.tip);
        column->Add(*spin.control, 0, wxALL, 5);
        spinRow->Add(column, 0);
    }
    rpmBox->Add(spinRow, 0);
    pageSizer->Add(rpmBox, 0, wxEXPAND | wxALL, 5);

    auto* volumeBox = new wxStaticBoxSizer(wxHORIZONTAL, page, "&Volume");
    // Not a gain applied while playing: the value, 0 to 1000, goes to the generator as its
    // amplitude text, so a change is heard only through a newly built tone, and test.wav is not
    // affected.
    m_volumeSlider = new wxSlider(volumeBox->GetStaticBox(), ID_VOLUME_SLIDER, 500, 0, 1000, wxDefaultPosition,
                                  wxDefaultSize, wxSL_HORIZONTAL);
    m_volumeSlider->SetTickFreq(40);
    m_volumeSlider->SetToolTip("This is a volume slider");
    volumeBox->Add(m_volumeSlider, 1);
    pageSizer->Add(volumeBox, 0, wxEXPAND | wxALL, 5);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(page, ID_PLAY, "&Play"), 0, wxALL, 5);
    buttons->Add(new wxButton(page, ID_STOP, "&Stop"), 0, wxALL, 5);
    pageSizer->Add(buttons, 0, wxEXPAND);
    page->SetSizer(pageSizer);
    return page;
}

// Builds the device page and fills its lists once, when the panel is created, so a device plugged
// in later does not show. An exception while the devices are listed is logged and leaves the lists
// empty; the panel still opens.
wxWindow* SoundPanel::createAudioIoPage()
{
    auto* page = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);

    auto* playback = new wxStaticBoxSizer(wxHORIZONTAL, page, "&Playback");
    playback->Add(new wxStaticText(playback->GetStaticBox(), wxID_ANY, "Device :"), 0, wxALL, 5);
    m_outputDeviceCombo = new wxComboBox(playback->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                                         wxDefaultSize, wxArrayString(), wxCB_READONLY, wxDefaultValidator,
                                         "comboBox");
    playback->Add(m_outputDeviceCombo, 1, wxALL, 5);
    pageSizer->Add(playback, 0, wxEXPAND | wxALL, 5);

    auto* recording = new wxStaticBoxSizer(wxVERTICAL, page, "&Recording");
    auto* recordRow = new wxBoxSizer(wxHORIZONTAL);
    recordRow->Add(new wxStaticText(recording->GetStaticBox(), wxID_ANY, "Device :"), 0, wxALL, 5);
    m_inputDeviceCombo = new wxComboBox(recording->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                                        wxDefaultSize, wxArrayString(), wxCB_READONLY, wxDefaultValidator,
                                        "comboBox");
    recordRow->Add(m_inputDeviceCombo, 1, wxALL, 5);
    recording->Add(recordRow, 0, wxEXPAND);
    pageSizer->Add(recording, 0, wxEXPAND | wxALL, 5);
    page->SetSizer(pageSizer);

    std::vector<AudioDeviceInfo> devices;
    try
    {
        // The library is up only while the devices are listed.
        AudioBackend& audio = m_player->backend();
        const std::unique_ptr<AudioBackend::Scope> scope = audio.enter();
        devices = audio.devices();
    }
    catch (const std::exception& failure)
    {
        Logger::logMessage(0, "SoundPanel::createAudioIoPage(): Portaudio exception: %s", wxString(failure.what()));
    }
    catch (...)
    {
        Logger::logMessage(0, "SoundPanel::createAudioIoPage(): Unknown exception!");
    }
    for (const AudioDeviceInfo& device : devices)
    {
        const wxString text = deviceName(device.name) + wxString::Format(" id : %d", device.index);
        if (device.isInputOnly())
            m_inputDeviceCombo->Append(text);
        else if (device.isOutputOnly())
        {
            m_outputDeviceCombo->Append(text);
            // Kept in step with the combo box: the entry at position n has its device index at
            // m_outputDeviceIds[n], so the two must be added to together.
            m_outputDeviceIds.push_back(device.index);
        }
    }
    if (!m_outputDeviceCombo->IsListEmpty())
        m_outputDeviceCombo->SetSelection(0);
    if (!m_inputDeviceCombo->IsListEmpty())
        m_inputDeviceCombo->SetSelection(0);
    return page;
}

MyComboBox* SoundPanel::listOf(int id) const
{
    switch (id)
    {
    case ID_TRIGGER_TYPE:
        return m_triggerTypeCombo;
    case ID_RPM_RANGE:
        return m_rpmRangeCombo;
    case ID_SECONDS:
        return m_secondsCombo;
    case ID_SEC_TRIGGER_POS:
        return m_secTriggerPosCombo;
    case ID_AMPLITUDE:
        return m_amplitudeCombo;
    case ID_NORMAL_TOOTH:
        return m_normalToothCombo;
    case ID_LIVE_TRIGGER_TYPE:
        return m_liveTriggerTypeCombo;
    default:
        return nullptr;
    }
}

void SoundPanel::OnComboSelected(wxCommandEvent& event)
{
    MyComboBox* list = listOf(event.GetId());
    if (list == nullptr)
        return;
    // The texts are the user's: they go in as arguments, never as the format.
    Logger::logMessage(0, "EVT_COMBOBOX: item %d/%d (event/control), string \"%s\"/\"%s\"", event.GetSelection(),
                       list->GetSelection(), event.GetString(), list->GetStringSelection());
    // The other lists are only read later: the six of the file page by Generate File, and the
    // second trigger position also by the next live tone.
    if (list == m_liveTriggerTypeCombo)
        playGeneratedTone();
}

void SoundPanel::OnSliderUpdated(wxCommandEvent& event)
{
    if (event.GetId() == ID_RPM_SLIDER)
        Logger::logMessage(0, "rpm: %d\n", m_rpmSlider->GetValue());
    else if (event.GetId() == ID_VOLUME_SLIDER)
        Logger::logMessage(0, "Volume: %d\n", m_volumeSlider->GetValue());
    playGeneratedTone();
}

void SoundPanel::OnSpinChanged(wxSpinEvent& event)
{
    if (event.GetId() == ID_MIN_RPM)
        Logger::logMessage(0, "RPM_min spin ctrl changed: now %d (from event: %d)\n", m_minRpmSpin->GetValue(),
                           event.GetPosition());
    else if (event.GetId() == ID_MAX_RPM)
        Logger::logMessage(0, "RPM_max spin ctrl changed: now %d (from event: %d)\n", m_maxRpmSpin->GetValue(),
                           event.GetPosition());
    const int low = m_minRpmSpin->GetValue();
    const int high = m_maxRpmSpin->GetValue();
    // With 2000 and 6000 the slider gets that range. With 7000 and 6000 the minimum is pulled back
    // to 6000 and the slider keeps the range it had, so it is never given an empty or reversed
    // one. No tone is started here.
    if (low < high)
        m_rpmSlider->SetRange(low, high);
    else
        m_minRpmSpin->SetValue(high);
}

void SoundPanel::OnMouseWheel(wxMouseEvent& event)
{
    const int step = m_rpmRateSpin->GetValue();
    // Only the direction of the turn counts, not its size: with a rate of 10, 600 becomes 610 or
    // 590.
    const int wanted = m_rpmSlider->GetValue() + (event.GetWheelRotation() > 0 ? step : -step);
    // Held inside the slider's present range: 11995 + 10 gives 12000 with the default limits.
    // Setting the value from code sends no slider event, so the tone is started directly.
    m_rpmSlider->SetValue(std::min(std::max(wanted, m_rpmSlider->GetMin()), m_rpmSlider->GetMax()));
    playGeneratedTone();
}

void SoundPanel::OnButton(wxCommandEvent& event)
{
    switch (event.GetId())
    {
    case ID_GENERATE_FILE:
        generateFile();
        break;
    case ID_PLAY:
        playTestFile();
        break;
    case ID_STOP:
        Logger::logMessage(0, "STOP");
        m_player->stop();
        break;
    default:
        break;
    }
}

// Length of the tone in frames, in inverse proportion to the speed: 600 rpm gives 96000 / 600 *
// 240 = 38400, and 12000 rpm gives 1920. Zero and negative speeds count as 1, which avoids a
// division by zero and caps the result at 23040000, well inside 32 bits.
uint32_t SoundPanel::toneFrames(int rpm)
{
    const double speed = rpm <= 0 ? 1.0 : double(rpm);
    return uint32_t(96000.0 / speed * 240.0);
}

// Builds a tone from the present state of the controls and plays it. Both texts are checked first,
// and a refused one returns before m_sound or the player is touched, so a sound being played goes
// on.
void SoundPanel::playGeneratedTone()
{
    const int rpm = std::max(m_rpmSlider->GetValue(), 1);
    const uint32_t frames = toneFrames(rpm);
    const wxString type = m_liveTriggerTypeCombo->GetValue();
    const wxString position = m_secTriggerPosCombo->GetValue();
    if (!SignalGenParameters::isTypeText(type))
    {
        UserLog::log(UserLog::KIND_ERROR, "No tone: the trigger type \"" + type + "\" is not a letter and three digits.");
        return;
    }
    if (!SignalGenParameters::isSweepText(position))
    {
        UserLog::log(UserLog::KIND_ERROR, "No tone: the second trigger position \"" + position +
                            "\" is not a number, or numbers joined by -.");
        return;
    }
    // A new tone replaces the current sound even when it cannot be built.
    m_sound.reset();
    std::vector<uint8_t> buffer;
    try
    {
        // Four bytes a frame after the WAV header: 38400 frames need 153600 bytes plus
        // kWavHeaderSize. At 1 rpm it is about 92 MB, so running out of memory is handled as a
        // possible outcome.
        buffer.resize(size_t(frames) * 4 + SignalGen::kWavHeaderSize);
    }
    catch (const std::bad_alloc&)
    {
        Logger::logMessage(0, "SoundPanel::playGeneratedTone(): no memory for %u frames", frames);
        return;
    }
    {
        SignalGen generator;
        // The generator takes plain char pointers, so the texts are copied into buffers that have
        // to outlive the call; they are freed right after it.
        char* typeText = StringHelper::toCString(type);
        char* positionText = StringHelper::toCString(position);
        char amplitudeText[16];
        std::snprintf(amplitudeText, sizeof amplitudeText, "%d", m_volumeSlider->GetValue());
        generator.generate_trigger_cycle(buffer.data(), frames, uint16_t(rpm), typeText, positionText,
                                         amplitudeText);
        delete[] typeText;
        delete[] positionText;
    }
    auto image = std::make_shared<WavImage>();
    if (!image->load(std::move(buffer)))
        return;
    m_sound = image;
    m_player->play(m_sound, true);
}

// Plays test.wav from the sound directory. m_sound is replaced only once the new image is good, so
// a missing or unusable file leaves the current sound alone, unlike playGeneratedTone, which drops
// m_sound before building.
void SoundPanel::playTestFile()
{
    Logger::logMessage(0, "PLAY");
    wxBusyCursor busy;
    const wxString dir = soundDirectory();
    std::ifstream file(wxFileName(dir, kTestFile).GetFullPath().fn_str(), std::ios::binary);
    if (!file)
    {
        Logger::log(1, wxString("cannot open file ") + kTestFile + " for reading, reverting to stdout");
        UserLog::log(UserLog::KIND_WARNING, wxString("Cannot open ") + kTestFile + " in " + dir + " for reading.");
        return;
    }
    Logger::logMessage(0, wxString("reading from file: ") + kTestFile);
    auto image = std::make_shared<WavImage>();
    try
    {
        // The extra parentheses keep this from being read as a function declaration. Binary mode
        // matters too, since text mode on Windows would alter line-end bytes and stop at a Ctrl-Z.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        image->load(std::move(bytes));
    }
    catch (const std::bad_alloc&)
    {
        Logger::logMessage(0, "SoundPanel::playTestFile(): no memory for the file");
        return;
    }
    if (!image->isOk())
    {
        UserLog::log(UserLog::KIND_ERROR, wxString(kTestFile) + " cannot be played: " + UnicodeText::fromUtf8(image->error().c_str()) +
                            ".");
        return;
    }
    m_sound = image;
    m_player->play(m_sound, false);
}

// Writes a WAV file from the six lists of the first page. The argument list is logged before the
// check, so a refused one can still be read in the log. An empty text is not a syntax error: it
// cuts the list short, and the generator decides whether what is left will do.
void SoundPanel::generateFile()
{
    // The order is that of SignalGenParameters, which judges each text by its position: swapping
    // seconds and RPM would make it refuse the sweep 180-1740.
    const SignalGenParameters parameters({m_triggerTypeCombo->GetValue(), m_rpmRangeCombo->GetValue(),
                                          m_secondsCombo->GetValue(), m_secTriggerPosCombo->GetValue(),
                                          m_amplitudeCombo->GetValue(), m_normalToothCombo->GetValue()});
    const wxArrayString arguments = parameters.arguments();
    wxString listed = "String List\n";
    for (size_t i = 0; i < arguments.size(); ++i)
        listed << wxString::Format("Array[%d]: ", int(i)) << arguments[i] << "\n";
    Logger::log(0, listed);

    const wxString refused = parameters.syntaxError();
    if (!refused.empty())
    {
        UserLog::log(UserLog::KIND_ERROR, "No file was written: " + refused);
        return;
    }
    const wxString dir = soundDirectory();
    SignalGenWx generator;
    {
        // The busy cursor lasts for the writing alone and is gone before the user is told the
        // outcome.
        wxBusyCursor busy;
        generator.writeWav(arguments, dir);
    }
    Logger::log(0, "File generated in " + dir);
    // writeWav's return value cannot decide this: refused arguments give 0, as does success.
    if (generator.wavWritten())
        UserLog::log(UserLog::KIND_INFO, "Trigger wav file written: " + UnicodeText::fromUtf8(generator.wavFilename()));
    else
        UserLog::log(UserLog::KIND_ERROR, "No file was written in " + dir + ": " + UnicodeText::fromUtf8(generator.lastError()));
}
