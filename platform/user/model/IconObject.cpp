/*
 * Ties icon images to handles and finds them again, whichever of the two kinds a handle has.
 */
#include "platform/user/model/IconObject.h"

#include "platform/core/HandleTable.h"

namespace plat::user {

// The image must not be null: its cursor flag picks the kind before the pointer is moved.
IconObject::IconObject(std::shared_ptr<const IconImage> image)
    : Object(image->cursor ? ObjectKind::Cursor : ObjectKind::Icon, PermanentObject{}), image(std::move(image))
{
}

std::shared_ptr<IconObject> FindIcon(HICON handle)
{
    auto& table = HandleTable::Get();
    for (ObjectKind kind : {ObjectKind::Icon, ObjectKind::Cursor})
        if (auto object = table.Find(handle, kind)) return std::static_pointer_cast<IconObject>(object);
    return nullptr;
}

std::shared_ptr<const IconImage> IconImageOf(HICON handle)
{
    auto icon = FindIcon(handle);
    return icon ? icon->Image() : nullptr;
}

}  // namespace plat::user
