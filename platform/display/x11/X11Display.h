// The display on an X server: each top-level surface is an X window of its own.
//
// One thread of the backend owns the connection. USER's calls (any thread, USER's lock held)
// write down what is to be done, under the backend's own lock, and wake that thread through
// an eventfd; it waits on the connection and the eventfd together, carries out the Xlib
// calls and turns X events into InputEvents, which it delivers with no lock held. Small
// presents are put by the presenting thread itself (see Present).
//
// USER draws the frame, caption and close box itself, so the window manager is asked for no
// decorations; a drag of the caption is handed to the window manager (_NET_WM_MOVERESIZE), or
// carried out here where none runs. Where a window really is (moved by the manager, by the
// drag, or placed by USER) is what USER is told and what pointer positions are measured in.
// The backend keeps a copy of every surface's pixels, so exposures are answered without USER,
// and presents pile up per window as damage until the thread sends them; nothing is sent for
// a window that cannot be seen (unmapped, minimised, fully covered), and all of it goes once
// it can.
#pragma once

#include "platform/display/Display.h"
#include "platform/display/x11/DamageList.h"
#include "platform/display/x11/X11Atoms.h"
#include "platform/display/x11/X11Connection.h"
#include "platform/display/x11/X11CursorCache.h"
#include "platform/display/x11/X11ImageTransfer.h"
#include "platform/display/x11/X11Stats.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace plat::display {

class X11Display final : public DisplayBackend {
public:
    // An X server answers at $DISPLAY and its screen suits us; else `why` says what is wrong.
    static bool Available(std::string& why);
    static std::unique_ptr<DisplayBackend> Create(const DisplaySettings& settings);

    // Connects to the named server (null: $DISPLAY) and starts the backend's thread. Null,
    // with a note on stderr, when there is no server or its screen does not suit us.
    static std::unique_ptr<X11Display> Connect(const char* displayName,
                                               std::function<void(const InputEvent&)> deliverInput);

    X11Display(std::unique_ptr<X11Connection> connection, std::function<void(const InputEvent&)> deliverInput);
    // Stops the thread, destroys the windows, closes the connection and writes the counts.
    ~X11Display() override;

    const char* Name() const override { return "x11"; }
    SIZE ScreenSize() const override;
    RECT WorkArea() const override;
    int Dpi() const override { return DpiSetting(connection->Dpi()); }
    void CreateSurface(HWND window, const RECT& screenRect) override;
    void DestroySurface(HWND window) override;
    void ConfigureSurface(HWND window, const RECT& screenRect, bool visible) override;
    void RestackSurfaces(std::span<const HWND> topToBottom) override;
    void Present(HWND window, const gdi::PixelBuffer& patch, POINT at) override;
    void SetSurfaceTitle(HWND window, std::string_view utf8) override;
    void SetSurfaceIcons(HWND window, std::span<const ArgbImage> icons) override;
    void SetSurfaceOwner(HWND window, HWND owner) override;
    void SetSurfaceModal(HWND window, bool modal) override;
    void SetSurfaceDialog(HWND window, bool dialog) override;
    bool BeginSurfaceMove(HWND window, POINT pointer) override;
    void ActivateSurface(HWND window) override;
    void SetPointerShape(HCURSOR cursor, const ArgbImage& image) override;

    // What tests and tools look at.
    //
    // Returns once the thread has carried out every call made before this one and the server
    // has taken it all in; false when the safety timeout ran out (it measures nothing).
    bool Flush(std::chrono::milliseconds safety = std::chrono::seconds(10));
    // The X window that shows `window`; 0 until the thread has made it.
    ::Window XWindowOf(HWND window) const;
    // While held, the thread reads events but carries out no call, so that a test can make
    // several calls that the thread then sees all at once, as a busy thread would.
    void HoldCalls(bool hold);
    bool SharedMemory() const { return transfer.SharedMemory(); }
    std::uint64_t BytesSent() const { return counters.bytesSent.load(); }
    std::uint64_t Puts() const { return counters.puts.load(); }

private:
    // What changed of a surface since the thread last looked.
    enum Change : unsigned {
        kCreated = 1u << 0,
        kPlacement = 1u << 1,
        kTitle = 1u << 2,
        kIcons = 1u << 3,
        kOwner = 1u << 4,
        kModal = 1u << 5,
        kDialog = 1u << 6,
    };

    // A surface as USER last described it; guarded by `mutex`.
    struct Surface {
        RECT rect{};
        bool visible = false;
        std::vector<std::uint32_t> pixels;  // rect's size, rows top-down
        DamageList damage;
        unsigned changes = 0;
        std::string title;
        std::vector<long> icons;  // _NET_WM_ICON's CARDINALs; Xlib takes format 32 as longs
        HWND owner = nullptr;
        bool modal = false;
        bool dialog = false;
        ::Window xid = 0;  // written by the thread once it made the window
        // What the server says of the window: mapped (not minimised, not unmapped by anyone),
        // and not fully covered. Written by the thread.
        bool viewable = false;
        bool obscured = false;
        bool Seen() const { return visible && viewable && !obscured; }
    };

    // The thread's copy of what it is to carry out, taken under `mutex` in one go.
    struct SurfaceWork {
        HWND window = nullptr;
        unsigned changes = 0;
        RECT rect{};
        bool visible = false;
        std::string title;
        std::vector<long> icons;
        HWND owner = nullptr;
        bool modal = false;
        bool dialog = false;
    };
    struct Work {
        std::vector<HWND> destroyed;
        std::vector<SurfaceWork> surfaces;
        std::optional<std::vector<HWND>> stacking;
        std::optional<HCURSOR> pointer;
        std::vector<std::pair<HCURSOR, PointerPicture>> pictures;
        std::optional<HWND> active;
        std::optional<std::pair<HWND, POINT>> moveStart;
        std::uint64_t flushTicket = 0;
    };

    // What only the thread touches: the X side of a surface.
    struct XSurface {
        ::Window xid = 0;
        bool mapped = false;
        RECT placed{};             // where the server has it, as far as this thread knows
        ::Window parent = 0;       // the root, or a window manager's frame
        unsigned long lastMoveSerial = 0;  // the request number of the last move asked for
        bool modalShown = false;   // _NET_WM_STATE_MODAL asked for
        std::unique_ptr<X11Image> image;
    };

    // Members named ...Locked expect `mutex` held.
    void WakeLocked();
    Surface* FindLocked(HWND window);
    // The window, if shown, is about to leave the screen: the screen as it is goes to
    // X11LastScreen when that is wanted.
    void KeepScreenBeforeLeaving(HWND window);

    // The thread.
    void Run();
    void Sync();
    void Apply(const SurfaceWork& work);

    void MakeWindow(const SurfaceWork& work);
    void SetModalState(XSurface& surface, bool modal);
    void StartMove(HWND window, POINT pointer);
    bool ManagerMoves();
    // How a move reached us: reported by the server (a manager's move, a reparenting), which
    // a placement of USER's still to be made supersedes; or made by this thread itself (its own
    // caption drag), which stands whatever USER asked before it.
    enum class MoveSource { Reported, OwnDrag };
    void MovedTo(HWND window, POINT topLeft, MoveSource source = MoveSource::Reported);
    // The server's word on whether the window can be seen changed.
    void ShownChanged(HWND window, std::optional<bool> viewable, std::optional<bool> obscured);
    void SendPixels();
    void GiveFocus();
    RECT ReadWorkArea();
    void Dispatch(const XEvent& event);
    std::optional<HWND> SurfaceOf(::Window xid) const;
    // A pointer event's root position, when its window is one of ours.
    std::optional<POINT> ScreenPoint(::Window xid, int rootX, int rootY) const;
    void Deliver(const InputEvent& event);

    // The event table's handlers (X11EventTable.cpp).
    void OnExpose(const XEvent& event);
    void OnMotion(const XEvent& event);
    void OnButton(const XEvent& event);
    void OnKey(const XEvent& event);
    void OnClientMessage(const XEvent& event);
    void OnProperty(const XEvent& event);
    void OnMapping(const XEvent& event);
    void OnConfigure(const XEvent& event);
    void OnReparent(const XEvent& event);
    void OnMapState(const XEvent& event);
    void OnVisibility(const XEvent& event);
    void OnDestroyed(const XEvent& event);
    void OnFocus(const XEvent& event);
    // Tells USER when the keyboard focus came to the program's windows or left them all.
    void ReportForeground();

    const std::unique_ptr<X11Connection> connection;
    ::Display* const display;
    const X11Atoms atoms;
    const std::function<void(const InputEvent&)> deliverInput;
    TransferCounters counters;
    X11ImageTransfer transfer;
    X11CursorCache cursors;
    ::GC gc = nullptr;
    int wakeFd = -1;

    mutable std::mutex mutex;
    std::condition_variable flushed;
    std::unordered_map<HWND, Surface> surfaces;
    std::vector<HWND> destroyed;
    std::optional<std::vector<HWND>> stacking;
    std::optional<HCURSOR> pointer;
    std::vector<std::pair<HCURSOR, PointerPicture>> pictures;
    std::vector<HCURSOR> knownShapes;  // shapes whose picture the thread has or will have
    std::optional<HWND> active;
    std::optional<std::pair<HWND, POINT>> moveStart;
    RECT workArea{};
    bool dirty = false;
    bool stopping = false;
    bool callsHeld = false;
    std::uint64_t flushAsked = 0;
    std::uint64_t flushDone = 0;
    // The thread is handing input to USER, which may wait for USER's lock: it cannot flush
    // meanwhile for a caller that holds that lock.
    bool delivering = false;

    // The thread's own.
    std::unordered_map<HWND, XSurface> xsurfaces;
    std::unordered_map<::Window, HWND> byXid;
    ::Cursor currentCursor = 0;
    bool cursorChosen = false;
    HWND focusWanted = nullptr;  // given the focus once it is mapped
    bool leftButtonDown = false;  // as the events read so far leave it
    HWND focusHolder = nullptr;   // the surface with the X input focus, as FocusIn/Out tell
    bool foreground = true;       // as last reported: the program's windows have the focus
    // A caption drag this thread carries out itself (no window manager): the window and the
    // pointer's offset from its top-left corner.
    struct OwnMove {
        HWND window = nullptr;
        POINT offset{0, 0};
    };
    std::optional<OwnMove> ownMove;

    std::thread thread;  // last: starts once all the above exists
};

}  // namespace plat::display
