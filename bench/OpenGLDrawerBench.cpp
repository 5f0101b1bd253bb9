// A graph frame of the OpenGL views: a 10,000-point value line and 50 labels, drawn into the
// back buffer and finished; the items processed are frames.
#include "toolkit/opengl/GLCanvas2D.h"
#include "toolkit/opengl/OpenGLDrawer.h"

#include "BenchApp.h"
#include "BenchPaths.h"
#include "BenchSupport.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <GL/gl.h>

#include <cmath>

namespace
{
class GraphCanvas : public GLCanvas2D
{
public:
    explicit GraphCanvas(wxWindow* parent) : GLCanvas2D(parent, wxID_ANY, wxPoint(0, 0), wxSize(800, 400)) {}
    void render() override
    {
        drawer->setColour(*wxGREEN);
        drawer->drawLines(points);
        drawer->setColour(*wxWHITE);
        for (int i = 0; i < 50; ++i)
            drawer->drawText(wxString::Format("%d.%02d V", i, i * 7 % 100), 10 + (i % 10) * 78, 20 + (i / 10) * 70);
    }
    OpenGLDrawer* drawer = nullptr;
    RealPointArray points;
};

void BM_GraphFrame(benchmark::State& state)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(820, 440));
    auto* canvas = new GraphCanvas(frame);
    frame->Show();
    for (int i = 0; i < 200 && !canvas->makeCurrent(); ++i)
        wxTheApp->Yield(true);
    if (!canvas->makeCurrent())
    {
        state.SkipWithError("no GL context");
        frame->Destroy();
        return;
    }
    OpenGLDrawer drawer(canvas);
    drawer.loadTTFFont(BenchPaths::program("/fonts/arial.ttf"), 10, OpenGLDrawer::FONT_POLYGON);
    canvas->drawer = &drawer;
    for (int i = 0; i < 10000; ++i)
        canvas->points.Add(wxRealPoint(i * 0.08, 200 + 150 * std::sin(i * 0.01)));
    for (auto _ : state)
    {
        canvas->renderFrame();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations());
    canvas->drawer = nullptr;
    frame->Destroy();
}
BENCHMARK(BM_GraphFrame)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    return runGuiBenchmarks(argc, argv);
}
