// The engine set-up wizard's number fields on any text: the required-fuel page's
// displacement and flow, and the cylinder order page's first cylinder after sync. The input's
// first byte picks the cylinder count (0-16) and the fuel, the rest is split at newlines into
// the three texts. The page has a result exactly when count, displacement and flow read above
// 0; the shown text is that result with one decimal, warned exactly outside 0 - 25.5; Next
// passes exactly then. The firing order, filled in, passes exactly when the first cylinder
// reads from 1 to the count. The windows are real, on an X server of the run's own when there
// is no display; every message box is answered at once.
#include "foundation/common/DirHelper.h"
#include "tuning/setupwizard/CylinderOrderPage.h"
#include "tuning/setupwizard/ECUSetupWizard.h"
#include "tuning/setupwizard/FiringOrderPanel.h"
#include "tuning/setupwizard/InjectorSizePage.h"

#include "FuzzDisplay.h"
#include "FuzzSupport.h"

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
class AnswerEveryBox : public wxModalDialogHook
{
protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

struct WizardWorld
{
    WizardWorld()
    {
        startFuzzToolkit("tb_fuzz_setup_wizard_numbers");
        DirHelper::init(fuzzTempPath("program"));
        boxes.Register();
        frame = new wxFrame(nullptr, wxID_ANY, "fuzz");
        wizard = new ECUSetupWizard(frame, nullptr);
        injector = dynamic_cast<InjectorSizePage*>(wizard->getPage(InjectorSizePage::kIndex));
        cylinders = dynamic_cast<CylinderOrderPage*>(wizard->getPage(CylinderOrderPage::kIndex));
    }

    AnswerEveryBox boxes;
    wxFrame* frame = nullptr;
    ECUSetupWizard* wizard = nullptr;
    InjectorSizePage* injector = nullptr;
    CylinderOrderPage* cylinders = nullptr;
};

WizardWorld& world()
{
    static WizardWorld made;
    return made;
}

wxString field(const std::string& text, size_t& from)
{
    const size_t end = text.find('\n', from);
    const std::string part = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    from = end == std::string::npos ? text.size() : end + 1;
    return typedText(part.c_str(), part.size());
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    world();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WizardWorld& w = world();
    if (size == 0)
        return 0;
    const int count = data[0] % 17;
    const bool e85 = (data[0] & 0x80) != 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t from = 0;
    const wxString displacement = field(text, from);
    const wxString flow = field(text, from);
    const wxString first = field(text, from);

    InjectorSizePage& page = *w.injector;
    page.getCylindersCombo()->SetSelection(count ? count - 1 : wxNOT_FOUND);
    page.getFuelTypeCombo()->SetValue(e85 ? "E85" : "Petrol");
    page.getDisplacementText()->ChangeValue(displacement);
    page.getInjectorFlowText()->ChangeValue(flow);
    page.calculate();

    // What the fields hold: the toolkit may not keep every byte given (a NUL ends the text).
    const long cc = ECUSetupWizardPageBase::leadingInteger(page.getDisplacementText()->GetValue());
    const long rate = ECUSetupWizardPageBase::leadingInteger(page.getInjectorFlowText()->GetValue());
    const bool result = count > 0 && cc > 0 && rate > 0;
    fuzzCheck(page.isCalculated() == result);
    fuzzCheck(page.validatePage() == result);
    const wxString shown = page.getResultLabel()->GetLabel();
    if (!result)
        fuzzCheck(shown == "- N/A -" && page.getReqFuel() == -1.0);
    else
    {
        const double value = InjectorSizePage::requiredFuel(cc, count, rate, e85);
        fuzzCheck(page.getReqFuel() == value);
        const bool warned = !(value >= 0 && value <= InjectorSizePage::kMaxReqFuel);
        fuzzCheck(shown.StartsWith(wxString::Format("%.1f", value)));
        fuzzCheck(shown.Contains("(seems to be invalid)") == warned);
    }

    const int rows = count > FiringOrderPanel::kRows ? FiringOrderPanel::kRows : count;
    wxVariantHash parameters;
    parameters["num_cylinders"] = long(count);
    w.cylinders->setParameters(parameters);
    w.cylinders->applyParameters();
    FiringOrderPanel* order = w.cylinders->getFiringOrderPanel();
    fuzzCheck(order->getCylinderCount() == rows);
    for (int row = 0; row < rows; ++row)
        order->getOrderCombo(row)->SetSelection(row);
    order->getFirstCylinderCombo()->SetValue(first);
    const long cylinder = ECUSetupWizardPageBase::leadingInteger(order->getFirstCylinderCombo()->GetValue());
    fuzzCheck(order->validate() == (cylinder >= 1 && cylinder <= rows));
    return 0;
}
