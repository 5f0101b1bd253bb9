#include "BenchApp.h"
#include "BenchPaths.h"
#include "BenchSupport.h"

#include "foundation/common/DirHelper.h"
#include "tools/filebrowser/FileInfo.h"
#include "tools/filebrowser/FileListCtrl.h"
#include "tools/filebrowser/FileOpenDlg.h"
#include "tools/filebrowser/FileDialogSettingsSQL.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/listctrl.h>

namespace
{
// 10,000 records put into the browser's list with all nine columns, as a search result shows
// them: what the list itself costs, without the details database.
void BM_FileBrowserTenThousandRows(benchmark::State& state)
{
    DirHelper::init(BenchPaths::programDir());
    wxMkdir(DirHelper::getDir(DirHelper::DIR_CONFIG));
    const wxString folder = wxFileName::CreateTempFileName("tb-bench-browse");
    wxRemoveFile(folder);
    wxMkdir(folder);
    auto* dialog = new FileOpenDlg(nullptr, "bench", folder + "/", 7);
    dialog->Show();
    wxTheApp->Yield(true);
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        state.PauseTiming();
        FileInfoArray records;
        for (int i = 0; i < rows; ++i)
        {
            auto record = std::make_unique<FileInfo>();
            record->fname = wxString::Format("log-%05d.quorlog", i);
            record->ftype = "QUORLOG file";
            record->fsize = 100000 + i;
            record->fdate = 1300000000 + i;
            record->rpmmax = 6000 + i % 1000;
            record->hasGPS = i % 2;
            records.push_back(std::move(record));
        }
        state.ResumeTiming();
        dialog->showSearchResults(records);
        benchmark::DoNotOptimize(dialog->getList()->GetItemCount());
    }
    dialog->Destroy();
    wxTheApp->Yield(true);
    FileDialogSettingsSQL::close();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}
BENCHMARK(BM_FileBrowserTenThousandRows)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    // The list is a window: the GUI toolkit has to be up.
    return runGuiBenchmarks(argc, argv);
}
