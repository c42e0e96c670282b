// The one platform header of the product code (app/ and animwnd/).
//
// On Windows it is the real API. Elsewhere it is the project's own stand-in, which keeps
// the same names, types, constants and signatures, so the product code is plain Win32 code
// either way.
#pragma once

#if defined(_WIN32)

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <ole2.h>
#include <olectl.h>
#include <ocidl.h>
#include <process.h>
#include <shellapi.h>

#else

#include "platform/win32/WinTypes.h"
#include "platform/win32/WinKernel.h"
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/WinOle.h"
#include "platform/win32/WinShell.h"

#endif
