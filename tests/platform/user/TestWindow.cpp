#include "tests/platform/user/TestWindow.h"

#include <algorithm>
#include <atomic>

namespace usertest {

namespace {

std::atomic<Recorder*> current{nullptr};

}  // namespace

Recorder::Recorder()
{
    static const ATOM registered = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &Recorder::Procedure;
        wc.lpszClassName = kClass;
        wc.cbWndExtra = 2 * sizeof(LONG_PTR);
        RegisterClassExA(&wc);
        wc.lpszClassName = kDoubleClickClass;
        wc.style = CS_DBLCLKS;
        return RegisterClassExA(&wc);
    }();
    (void)registered;
    current.store(this);
}

Recorder::~Recorder()
{
    // A window may already be gone, destroyed by the test or along with its parent, hence the
    // IsWindow check. The pointer is cleared only afterwards, so these last messages still find
    // the recorder.
    for (HWND w : created)
        if (IsWindow(w)) DestroyWindow(w);
    current.store(nullptr);
}

HWND Recorder::Create(DWORD style, HWND parent, RECT r, int id, DWORD exStyle, const char* className)
{
    HWND w = CreateWindowExA(exStyle, className, "", style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (w) created.push_back(w);
    return w;
}

void Recorder::SetAnswer(Answer a)
{
    std::lock_guard lock(mutex);
    answer = std::move(a);
}

std::vector<Seen> Recorder::Log() const
{
    std::lock_guard lock(mutex);
    return log;
}

std::vector<UINT> Recorder::Messages(HWND window, std::vector<UINT> which) const
{
    std::vector<UINT> out;
    for (const Seen& s : Log()) {
        if (window && s.window != window) continue;
        if (!which.empty() && std::find(which.begin(), which.end(), s.message) == which.end()) continue;
        out.push_back(s.message);
    }
    return out;
}

std::vector<std::pair<HWND, UINT>> Recorder::Sequence(std::vector<UINT> which) const
{
    std::vector<std::pair<HWND, UINT>> out;
    for (const Seen& s : Log())
        if (std::find(which.begin(), which.end(), s.message) != which.end()) out.emplace_back(s.window, s.message);
    return out;
}

int Recorder::Count(HWND window, UINT message) const
{
    int n = 0;
    for (const Seen& s : Log())
        if (s.window == window && s.message == message) ++n;
    return n;
}

void Recorder::Clear()
{
    std::lock_guard lock(mutex);
    log.clear();
}

LRESULT CALLBACK Recorder::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Recorder* self = current.load();
    if (self) {
        Answer a;
        {
            std::lock_guard lock(self->mutex);
            self->log.push_back(Seen{window, message, wParam, lParam, GetCurrentThreadId()});
            // The answer is copied under the lock and called after it is released. It may send
            // messages or destroy windows, which re-enters this procedure on the same thread, and
            // the mutex is not recursive.
            a = self->answer;
        }
        if (a) {
            if (auto result = a(window, message, wParam, lParam)) return *result;
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Drain()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

}  // namespace usertest
