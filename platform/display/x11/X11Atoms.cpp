#include "platform/display/x11/X11Atoms.h"

#include <array>
#include <iterator>

namespace plat::display {

X11Atoms X11Atoms::Intern(::Display* display)
{
    X11Atoms atoms;
    struct Name {
        const char* text;
        Atom X11Atoms::*slot;
    };
    static constexpr Name kNames[] = {
        {"WM_PROTOCOLS", &X11Atoms::wmProtocols},
        {"WM_DELETE_WINDOW", &X11Atoms::wmDeleteWindow},
        {"UTF8_STRING", &X11Atoms::utf8String},
        {"_NET_WM_NAME", &X11Atoms::netWmName},
        {"_NET_WM_ICON", &X11Atoms::netWmIcon},
        {"_NET_WM_STATE", &X11Atoms::netWmState},
        {"_NET_WM_STATE_MODAL", &X11Atoms::netWmStateModal},
        {"_NET_WORKAREA", &X11Atoms::netWorkarea},
        {"_MOTIF_WM_HINTS", &X11Atoms::motifWmHints},
        {"_NET_WM_PID", &X11Atoms::netWmPid},
        {"_NET_WM_WINDOW_TYPE", &X11Atoms::netWmWindowType},
        {"_NET_WM_WINDOW_TYPE_DIALOG", &X11Atoms::netWmWindowTypeDialog},
        {"_NET_WM_WINDOW_TYPE_NORMAL", &X11Atoms::netWmWindowTypeNormal},
        {"_NET_WM_MOVERESIZE", &X11Atoms::netWmMoveresize},
        {"_NET_SUPPORTED", &X11Atoms::netSupported},
        {"_NET_SUPPORTING_WM_CHECK", &X11Atoms::netSupportingWmCheck},
    };
    std::array<char*, std::size(kNames)> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = const_cast<char*>(kNames[i].text);
    std::array<Atom, std::size(kNames)> values{};
    XInternAtoms(display, names.data(), static_cast<int>(names.size()), False, values.data());
    for (std::size_t i = 0; i < values.size(); ++i) atoms.*(kNames[i].slot) = values[i];
    return atoms;
}

}  // namespace plat::display
