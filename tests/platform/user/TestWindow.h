// A window class for USER tests: it records every message its windows get and lets a test
// answer chosen messages itself; the rest goes to DefWindowProcA.
#pragma once

#include "platform/win32/win32.h"

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace usertest {

struct Seen {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD threadId;
};

// One recorder at a time, made by a test or fixture; the class is registered once.
class Recorder {
public:
    static constexpr const char* kClass = "UserTestWindow";
    // The same with CS_DBLCLKS.
    static constexpr const char* kDoubleClickClass = "UserTestWindowDblClks";

    // Answers a message in place of the default procedure when it returns a value.
    using Answer = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

    Recorder();
    ~Recorder();

    HWND Create(DWORD style, HWND parent = nullptr, RECT rect = {0, 0, 100, 80}, int id = 0, DWORD exStyle = 0,
                const char* className = kClass);

    void SetAnswer(Answer answer);
    std::vector<Seen> Log() const;
    // The messages of one window, or of all when null, in order; only those in `which`
    // when it is not empty.
    std::vector<UINT> Messages(HWND window = nullptr, std::vector<UINT> which = {}) const;
    // (window, message) pairs for the messages in `which`, in order.
    std::vector<std::pair<HWND, UINT>> Sequence(std::vector<UINT> which) const;
    int Count(HWND window, UINT message) const;
    void Clear();

private:
    static LRESULT CALLBACK Procedure(HWND, UINT, WPARAM, LPARAM);

    mutable std::mutex mutex;
    std::vector<Seen> log;
    Answer answer;
    std::vector<HWND> created;
};

// Dispatches everything the calling thread's queue holds. The recorder's windows validate
// themselves on WM_PAINT (by default), so this ends: the API's own loop, on both sides.
void Drain();

}  // namespace usertest
