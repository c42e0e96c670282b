// The one platform header of the product code (app/ and animwnd/).
//
// On Windows it is the real API. Elsewhere it is the project's own stand-in, which keeps
// the same names, types, constants and signatures, so the product code is plain Win32 code
// either way.
//
// A resource script includes it as well: with RC_INVOKED defined (as resource compilers
// define it) it brings only the constants a script may use.
#pragma once

#if defined(RC_INVOKED)

#if defined(_WIN32)
#include <windows.h>
#else
#include "platform/win32/WinUser.h"
#endif

#elif defined(_WIN32)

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
