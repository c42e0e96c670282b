// Resource lookup in the program's own module.
#include "platform/win32/WinKernel.h"
#include "platform/core/FaultInjection.h"
#include "platform/kernel/ModuleResources.h"

using plat::kernel::ResourceEntry;
using plat::kernel::ResourceId;

namespace {

bool IsProgramModule(HMODULE module) { return module == nullptr || module == plat::kernel::ProgramModule(); }

const ResourceEntry* EntryOf(HRSRC info) { return reinterpret_cast<const ResourceEntry*>(info); }

}  // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    if (lpModuleName == nullptr) return plat::kernel::ProgramModule();
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType)
{
    if (plat::ShouldFail("FindResourceA") || !lpName || !lpType || !IsProgramModule(hModule)) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    const ResourceEntry* entry =
        plat::kernel::FindModuleResource(ResourceId::FromArgument(lpType), ResourceId::FromArgument(lpName));
    if (!entry) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(entry));
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo)
{
    if (plat::ShouldFail("LoadResource") || !hResInfo || !IsProgramModule(hModule)) return nullptr;
    // The data lies in the program's image, so "loading" it is pointing at it, as the
    // platform does for a module's resources.
    return const_cast<std::uint8_t*>(EntryOf(hResInfo)->data.data());
}

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo)
{
    if (!hResInfo || !IsProgramModule(hModule)) return 0;
    return static_cast<DWORD>(EntryOf(hResInfo)->data.size());
}

LPVOID WINAPI LockResource(HGLOBAL hResData)
{
    if (plat::ShouldFail("LockResource")) return nullptr;
    return hResData;
}

BOOL WINAPI FreeResource(HGLOBAL)
{
    // Nothing to free: the data belongs to the program image.
    return FALSE;
}
