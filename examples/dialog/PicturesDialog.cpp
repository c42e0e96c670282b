// pictures-dialog [--snapshot FILE] [FILE...]
//
// A modal dialog built from the program's own resources: two pictures play the GIFs of its
// resource script, and "Next" loads the next FILE of the command line into the first one.
// With --snapshot the program presses "Next" once by itself, writes what both pictures show
// to FILE as a BMP and ends: that is how its tests look at it.
#include "animwnd/AnimoraWnd.h"
#include "platform/atl/AtlKit.h"
#include "platform/win32/win32.h"

#include "../common/ExampleSupport.h"
#include "resource.h"

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Posted by the snapshot's timer thread once the pictures have played a while.
constexpr UINT WM_TAKE_SNAPSHOT = WM_APP + 1;
// The dialog's result when the snapshot could not be written.
constexpr int kSnapshotFailed = 100;

class CPicturesDialog : public atlkit::CAxDialogImpl<CPicturesDialog> {
public:
    enum { IDD = IDD_PICTURES };

    BEGIN_MSG_MAP(CPicturesDialog)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    MESSAGE_HANDLER(WM_TAKE_SNAPSHOT, OnTakeSnapshot)
    COMMAND_ID_HANDLER(IDC_NEXT, OnNext)
    COMMAND_ID_HANDLER(IDOK, OnClose)
    COMMAND_ID_HANDLER(IDCANCEL, OnClose)
    END_MSG_MAP()

    CPicturesDialog(std::vector<std::string> files, std::string snapshot)
        : files(std::move(files)), snapshotPath(std::move(snapshot))
    {
    }
    ~CPicturesDialog() override
    {
        if (snapshotTimer.joinable()) snapshotTimer.join();
    }

    LRESULT OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
    {
        Play(first, IDC_FIRST_PICTURE, IDR_FIRST_GIF);
        Play(second, IDC_SECOND_PICTURE, IDR_SECOND_GIF);
        if (!snapshotPath.empty()) {
            HWND dialog = m_hWnd;
            snapshotTimer = std::thread([dialog] {
                Sleep(700);
                PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_NEXT, BN_CLICKED), 0);
                Sleep(700);
                PostMessageA(dialog, WM_TAKE_SNAPSHOT, 0, 0);
            });
        }
        return 1;
    }

    LRESULT OnNext(WORD, WORD, HWND, BOOL&)
    {
        if (files.empty()) return 0;
        const std::string& path = files[next++ % files.size()];
        // A file that cannot be shown leaves the control empty; the window says why.
        if (first.LoadFromFile(path.c_str()))
            first.StartAnimation();
        else
            std::fprintf(stderr, "pictures-dialog: %s: %s\n", path.c_str(), first.GetLastLoadErrorText());
        return 0;
    }

    LRESULT OnTakeSnapshot(UINT, WPARAM, LPARAM, BOOL&)
    {
        const bool written = example::WriteSnapshot(snapshotPath.c_str(), {first.m_hWnd, second.m_hWnd});
        EndDialog(written ? IDOK : kSnapshotFailed);
        return 0;
    }

    LRESULT OnClose(WORD, WORD id, HWND, BOOL&)
    {
        EndDialog(id);
        return 0;
    }

private:
    void Play(CAnimoraWnd& picture, int controlId, int resourceId)
    {
        if (picture.AttachToControl(GetDlgItem(controlId)) &&
            picture.LoadFromResource(MAKEINTRESOURCEA(resourceId), "GIF"))
            picture.StartAnimation();
    }

    CAnimoraWnd first;
    CAnimoraWnd second;
    std::vector<std::string> files;
    std::size_t next = 0;
    std::string snapshotPath;
    std::thread snapshotTimer;
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    std::vector<std::string> files = example::SplitCommandLine(commandLine);
    std::string snapshot;
    if (files.size() >= 2 && files[0] == "--snapshot") {
        snapshot = files[1];
        files.erase(files.begin(), files.begin() + 2);
    }
    // The pictures are made on this thread, which must have COM.
    CoInitialize(nullptr);
    atlkit::Module().Init(nullptr, instance);
    INT_PTR result;
    {
        CPicturesDialog dialog(std::move(files), std::move(snapshot));
        result = dialog.DoModal(nullptr);
    }
    atlkit::Module().Term();
    CoUninitialize();
    return result == kSnapshotFailed || result == -1 ? 1 : 0;
}
