#include "BenchApp.h"
#include "BenchSupport.h"
#include "LargeTableValues.h"

#include "tuning/tables/QUORTableEditor.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/panel.h>

namespace
{
// The editor's paint into its kept image, which is what a paint event costs short of the
// final copy to the screen.
class BenchEditor : public QUORTableEditor
{
public:
    using QUORTableEditor::QUORTableEditor;
    void paintAll()
    {
        m_repaintAll = true;
        paintIntoBuffer();
    }
    void paintListed() { paintIntoBuffer(); }
};

struct Shown
{
    Shown()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(900, 760));
        auto* panel = new wxPanel(frame);
        editor = new BenchEditor(panel, nullptr);
        editor->setTableSize(kLargeTableSize, kLargeTableSize);
        fillLargeTable(*editor);
        editor->SetSize(0, 0, 858, 726);
        frame->Show();
        editor->paintAll();
    }
    ~Shown() { frame->Destroy(); }
    wxFrame* frame = nullptr;
    BenchEditor* editor = nullptr;
};

void BM_TableEditorFullRepaint32x32(benchmark::State& state)
{
    Shown shown;
    for (auto _ : state)
        shown.editor->paintAll();
}
BENCHMARK(BM_TableEditorFullRepaint32x32)->Unit(benchmark::kMillisecond);

// A new operating point and the paint it asks for.
void BM_TableEditorMarkerMove(benchmark::State& state)
{
    Shown shown;
    double x = 600;
    double step = 37.3;
    for (auto _ : state)
    {
        x += step;
        if (x > 8000 || x < 600)
            step = -step;
        shown.editor->setMarkPoint(120.0, x);
        shown.editor->paintListed();
    }
}
BENCHMARK(BM_TableEditorMarkerMove)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // The editor is a window: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
