// The system colours: GetSysColor and GetSysColorBrush.
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"
#include "platform/core/HandleTable.h"
#include "platform/gdi/Brush.h"

#include <array>
#include <memory>

namespace {

constexpr int kColorCount = COLOR_MENUBAR + 1;
// An index the platform leaves unassigned: colour 0, no brush.
constexpr int kUnassigned = 25;

// The default colours of the current desktop theme.
constexpr std::array<COLORREF, kColorCount> kColors = {
    RGB(200, 200, 200),  // COLOR_SCROLLBAR
    RGB(0, 0, 0),        // COLOR_BACKGROUND
    RGB(153, 180, 209),  // COLOR_ACTIVECAPTION
    RGB(191, 205, 219),  // COLOR_INACTIVECAPTION
    RGB(240, 240, 240),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(100, 100, 100),  // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(0, 0, 0),        // COLOR_CAPTIONTEXT
    RGB(180, 180, 180),  // COLOR_ACTIVEBORDER
    RGB(244, 247, 252),  // COLOR_INACTIVEBORDER
    RGB(171, 171, 171),  // COLOR_APPWORKSPACE
    RGB(0, 120, 215),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(240, 240, 240),  // COLOR_BTNFACE
    RGB(160, 160, 160),  // COLOR_BTNSHADOW
    RGB(109, 109, 109),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(105, 105, 105),  // COLOR_3DDKSHADOW
    RGB(227, 227, 227),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(0, 0, 0),        // unassigned
    RGB(0, 102, 204),    // COLOR_HOTLIGHT
    RGB(185, 209, 234),  // COLOR_GRADIENTACTIVECAPTION
    RGB(215, 228, 242),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(51, 153, 255),   // COLOR_MENUHILIGHT
    RGB(240, 240, 240),  // COLOR_MENUBAR
};

bool Assigned(int index) { return index >= 0 && index < kColorCount && index != kUnassigned; }

// One shared brush per colour, made together on first use and never deleted.
class SystemBrushes {
public:
    static const SystemBrushes& Get()
    {
        static const SystemBrushes* brushes = new SystemBrushes;
        return *brushes;
    }

    HBRUSH Handle(int index) const { return handles[index]; }

private:
    SystemBrushes()
    {
        for (int i = 0; i < kColorCount; ++i) {
            if (!Assigned(i)) continue;
            handles[i] = static_cast<HBRUSH>(plat::HandleTable::Get().Add(
                std::make_shared<plat::gdi::Brush>(kColors[i], plat::PermanentObject{})));
        }
    }

    std::array<HBRUSH, kColorCount> handles{};
};

}  // namespace

DWORD WINAPI GetSysColor(int nIndex) { return Assigned(nIndex) ? kColors[nIndex] : 0; }

HBRUSH WINAPI GetSysColorBrush(int nIndex) { return Assigned(nIndex) ? SystemBrushes::Get().Handle(nIndex) : nullptr; }
