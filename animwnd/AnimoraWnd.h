// CAnimoraWnd: shows a picture, and plays an animated GIF, inside an existing control.
//
// The window takes over a control of a dialog (AttachToControl), loads an image into it
// (LoadFromResource, LoadFromMemory, LoadFromBuffer, LoadFromFile) and shows it
// (StartAnimation). A GIF with two or more
// frames is split in memory into one single-frame GIF stream per frame; the picture service
// decodes each, and a worker thread renders frame after frame into an off-screen surface
// that the paint handler copies to the window. Anything else is decoded whole and drawn once.
//
// The members are public on purpose: the class is small, its fields are its documented
// state, and tests check that state field by field.
#pragma once

#include "platform/win32/win32.h"
#include "platform/atl/AtlKit.h"
#include "animwnd/AnimoraLoadError.h"
#include "animwnd/FrameEntry.h"
#include "animwnd/GifBlockKind.h"

#include <atomic>
#include <mutex>
#include <vector>

class CAnimoraWnd : public atlkit::CWindowImpl<CAnimoraWnd> {
public:
    CAnimoraWnd();
    ~CAnimoraWnd() override;

    BEGIN_MSG_MAP(CAnimoraWnd)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    END_MSG_MAP()

    // Object, messages and release.
    BOOL AttachToControl(HWND window);
    void StopAnimation();
    void ReleaseImage();
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

    // Block scanner over the locked source block.
    void RewindBlocks();
    GifBlockKind BlockKindAt() const;
    int BlockLengthAt() const;
    int SubBlockChainLength(DWORD position) const;
    BOOL SkipBlock();

    // Frame extraction.
    BOOL SkipFrameBlocks();
    HGLOBAL ExtractFrameStream(DWORD& streamSize, DWORD& delay, SIZE& size, POINT& position, DWORD& disposal);

    // Loading. Each returns nonzero when loaded, 0 when not; GetLastLoadError then tells why.
    // A failed load leaves the window empty (it repaints as a control without a picture),
    // except where LoadFromResource cannot find or copy its resource: that one leaves what the
    // window held, still playing.
    //
    // LoadFromMemory reads `size` bytes of a movable global block that stays the caller's: it
    // is locked for the call and unlocked before it returns, and nothing of it is kept, so the
    // caller frees it whenever it likes once the call has returned.
    BOOL LoadFromResource(LPCSTR name, LPCSTR type);
    BOOL LoadFromMemory(HGLOBAL block, DWORD size);
    // Copies the caller's bytes into a block of the window's own; the caller keeps its buffer.
    BOOL LoadFromBuffer(const void* data, DWORD size);
    // Reads the whole file into a block of the window's own.
    BOOL LoadFromFile(LPCSTR path);
    int IsMultiFrameGif() const;
    AnimoraLoadError GetLastLoadError() const { return lastLoadError; }
    const char* GetLastLoadErrorText() const { return AnimoraLoadErrorText(lastLoadError); }

    // Off-screen surface.
    BOOL CreateSurface(int width, int height);

    // Animation. StartAnimation on a window that is already playing does nothing and returns 1.
    int StartAnimation();
    // Whether the animation thread is playing: from StartAnimation on an animated GIF until
    // StopAnimation, or until the last frame of a counted loop is shown.
    bool IsPlaying() const { return playing; }
    // Frames of the loaded picture: those of an animated GIF, 1 for a still picture, 0 for none.
    int GetFrameCount() const;
    // The index of the frame shown last (0 before the first).
    int GetCurrentFrame() const { return shownFrame; }
    static unsigned WINAPI AnimationThreadProc(void* parameter);
    void RunAnimation();

    int pictureWidth = 0;
    int pictureHeight = 0;
    COLORREF backColor = 0xFFFFFF;
    DWORD sourceSize = 0;
    int currentFrame = 0;
    DWORD blockOffset = 0;
    DWORD colorTableBytes = 0;
    BOOL isGif = FALSE;
    // A whole word read afresh at every check; the stop event and the thread's end give the
    // only ordering the animation needs.
    std::atomic<BOOL> exitRequested{FALSE};
    BOOL surfaceReady = FALSE;
    HDC surfaceDc = nullptr;
    HDC restoreDc = nullptr;
    HBITMAP restoreBitmap = nullptr;
    HGDIOBJ restorePrevObject = nullptr;
    HBITMAP surfaceBitmap = nullptr;
    HGDIOBJ surfacePrevObject = nullptr;
    HANDLE animationThread = nullptr;
    HANDLE stopEvent = nullptr;
    IPicture* singlePicture = nullptr;
    const BYTE* sourceData = nullptr;
    std::vector<FrameEntry> frames;

    // The animation thread draws on a surface of its own, a memory DC holding a copy of the
    // picture area, and publishes each frame to surfaceDc with one copy once it is drawn.
    // Made by the thread when it first plays, kept across stops (a later start goes on
    // from it) and deleted by ReleaseImage.
    HDC backDc = nullptr;
    HBITMAP backBitmap = nullptr;
    HGDIOBJ backPrevObject = nullptr;
    // Held for each use of surfaceDc while the animation thread runs: the paint handler's
    // copy out, the thread's publishing copy in. The platform does not serialise a DC
    // between threads (a call that comes while another thread is inside the DC fails), and
    // the window must show a whole frame on every paint, never one half drawn nor the
    // picture area between a disposal and the frame that follows it.
    std::mutex surfaceLock;

    // Where a single-frame GIF's image lies on its logical screen (empty when unknown).
    RECT singleImageArea = {0, 0, 0, 0};

    // With keepControlSize: the surface has the control's client size, and the picture is
    // drawn scaled into drawArea on it.
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    RECT drawArea = {0, 0, 0, 0};
    bool scaled = false;

    // Read by the user interface thread while the animation thread writes them.
    std::atomic<bool> playing{false};
    std::atomic<int> shownFrame{0};
    // Passes of the animation completed since the load (with honourLoopCount), and whether the
    // counted loops have ended, so that a new start plays them again from the first frame.
    DWORD loopsPlayed = 0;
    bool loopsEnded = false;
    HWND notifyTarget = nullptr;
    UINT frameShownMessage = 0;
    UINT loopsEndedMessage = 0;

    // The most decoded image bytes one load may hold. A file of a few bytes can describe
    // thousands of frames of 65535 x 65535 pixels, or millions of frames of one pixel, so each
    // frame's cost is checked from its image descriptor before it is decoded, and a frame that
    // does not fit what is left is left out as if it had failed to decode. Set it before a load.
    static constexpr ULONGLONG kDefaultDecodedBytesBudget = ULONGLONG{512} << 20;
    ULONGLONG decodedBytesBudget = kDefaultDecodedBytesBudget;
    // What the pictures of the current load cost, by the rule below.
    ULONGLONG decodedBytes = 0;

    // The budget's rule, public so that tools explain a refused load by the same measure.
    //
    // A still picture is charged its pixels at 4 bytes each, what a 32-bit decode may take.
    static ULONGLONG DecodedCost(LONG width, LONG height);
    // A frame of an animation also holds its bookkeeping: its entry in the frame list (twice,
    // for the list's growth), its picture object and a palette of up to 256 colours. Where the
    // picture service keeps a GIF frame as one index a pixel, the other 3 bytes of the 4 cover
    // that bookkeeping for any frame of more than a few hundred pixels; a smaller frame is
    // charged its indices and the bookkeeping, so a file of millions of one-pixel frames stops
    // at the budget as one of large frames does. A frame of no pixels costs the bookkeeping.
    static constexpr ULONGLONG kFrameBookkeepingBytes = 2 * sizeof(FrameEntry) + 512 + 256 * 4;
    static ULONGLONG FrameCost(LONG width, LONG height);
    // Whether a cost fits a budget of which `spent` is already taken.
    static bool FitsDecodedBytesBudget(ULONGLONG spent, ULONGLONG cost, ULONGLONG budget);

    // Opt-in settings, all off by default. Set them before a load.
    //
    // Play an animated GIF as many times as its NETSCAPE2.0 extension says and rest on its last
    // frame (a count of 0, or no extension, plays for ever, as without the setting).
    BOOL honourLoopCount = FALSE;
    // Post FrameShownMessage() to the control's parent after each frame is shown (wParam the
    // frame's index, lParam the control's window) and LoopsEndedMessage() once when a counted
    // loop has ended (wParam the last frame's index, lParam the control's window).
    BOOL notifyParent = FALSE;
    // Keep the control's own size and draw the picture scaled to fit inside its client area,
    // its aspect kept and centred, in place of resizing the control to the picture.
    BOOL keepControlSize = FALSE;
    static UINT FrameShownMessage();
    static UINT LoopsEndedMessage();

    // What the file's NETSCAPE2.0 extension asks: plays of the animation, 0 for ever.
    DWORD loopCount = 0;
    AnimoraLoadError lastLoadError = AnimoraLoadError::None;

private:
    BOOL LoadLocked(HGLOBAL block, DWORD size);
    BOOL ReadFileAndLoad(LPCSTR path);
    BOOL LoadFrames(int counted);
    BOOL Fail(AnimoraLoadError error);
    ULONGLONG SingleImageCost();
    void ReadLoopCount();
    RECT ToSurface(const RECT& pictureArea) const;
    SIZE SurfaceExtent() const;
    void Notify(UINT message, int frame);
    void SaveArea(const FrameEntry& e);
    void EndLoops();
    // Sets singleImageArea; true when the walk came to the image descriptor whole.
    bool FindSingleImageArea();
    bool Fits(ULONGLONG cost) const { return FitsDecodedBytesBudget(decodedBytes, cost, decodedBytesBudget); }
    void FillWithBackColor(const RECT& area);
    BOOL CreateBackSurface();
    void PublishFrame();
    void RestoreSavedArea(const FrameEntry& entry);

    // Within one load, the surface of the picture being replaced: a window that loads picture
    // after picture of one size (a viewer stepping through files) keeps its memory DC and
    // bitmap instead of deleting and making them again. Only CreateSurface takes it, and only
    // at the same size; whatever it did not take is deleted when the load returns, so outside
    // a load there is never a spare.
    class SpareSurfaceScope {
    public:
        explicit SpareSurfaceScope(CAnimoraWnd& window);
        ~SpareSurfaceScope();
        SpareSurfaceScope(const SpareSurfaceScope&) = delete;
        SpareSurfaceScope& operator=(const SpareSurfaceScope&) = delete;

    private:
        CAnimoraWnd& window;
    };
    static void DeleteMemorySurface(HDC& dc, HBITMAP& bitmap, HGDIOBJ& previous);
    void KeepSurfaceAsSpare();
    void DeleteSpareSurface();
    void KeepSpareSurfaceOnlyFor(int pictureWidth, int pictureHeight);
    bool TakeSpareSurface(int width, int height);
    SIZE SurfaceSizeFor(int pictureWidth, int pictureHeight) const;
    HDC spareDc = nullptr;
    HBITMAP spareBitmap = nullptr;
    HGDIOBJ sparePrevObject = nullptr;
    int spareWidth = 0;
    int spareHeight = 0;
};
