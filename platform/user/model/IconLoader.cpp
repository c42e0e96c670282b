/*
 * Finds the shared handle for an icon or cursor, either a system one by its id or one from a
 * module's resources. For a module it goes from the group resource to the best entry, then to the
 * image resource which that entry names.
 */
#include "platform/user/model/IconLoader.h"

#include "platform/win32/WinKernel.h"
#include "platform/user/model/IconDirectory.h"
#include "platform/user/model/SharedIcons.h"
#include "platform/user/model/StockIcons.h"

#include <span>

namespace plat::user {

namespace {

std::span<const std::uint8_t> ResourceBytes(HINSTANCE instance, HRSRC info)
{
    const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(instance, info)));
    // Both parsers refuse an empty span, so a resource that fails to load is reported like one
    // that cannot be read.
    if (!data) return {};
    return {data, SizeofResource(instance, info)};
}

}  // namespace

HICON LoadSharedIcon(HINSTANCE instance, LPCSTR name, bool cursor, int width, int height)
{
    if (!instance) {
        // A name given as a string leaves the id 0, which finds nothing without a module.
        const WORD id = IS_INTRESOURCE(name) ? static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)) : 0;
        HICON icon = id ? SharedIcon({.systemId = id, .cursor = cursor}, [&] { return StockIconImage(id, cursor); })
                        : nullptr;
        if (!icon) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return icon;
    }

    HRSRC group = FindResourceA(instance, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
    if (!group) return nullptr;  // FindResourceA has said why
    const auto entries = ParseIconDirectory(ResourceBytes(instance, group), cursor);
    const IconDirectoryEntry* best = entries ? BestIconEntry(*entries, width, height) : nullptr;
    if (!best) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    HRSRC image = FindResourceA(instance, MAKEINTRESOURCEA(best->id), cursor ? RT_CURSOR : RT_ICON);
    if (!image) return nullptr;
    // The key is the image resource, not the name or size asked for, so requests that settle on
    // the same image share one key.
    HICON icon = SharedIcon({.resource = image, .cursor = cursor},
                            [&] { return IconImage::FromResource(ResourceBytes(instance, image), cursor); });
    if (!icon) SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return icon;
}

}  // namespace plat::user
