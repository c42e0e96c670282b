#include "platform/user/model/SharedIcons.h"

#include "platform/core/HandleTable.h"
#include "platform/user/model/IconObject.h"

#include <map>
#include <memory>
#include <mutex>

namespace plat::user {

namespace {

struct Cache {
    std::mutex mutex;
    std::map<SharedIconKey, HICON> icons;
};

Cache& Icons()
{
    static auto* cache = new Cache;  // never destroyed, like the handles it lists
    return *cache;
}

}  // namespace

HICON SharedIcon(const SharedIconKey& key, const std::function<std::optional<IconImage>()>& make)
{
    Cache& cache = Icons();
    // Held while the image is read, so two threads loading one icon get one handle.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.icons.find(key); it != cache.icons.end()) return it->second;
    std::optional<IconImage> image = make();
    if (!image) return nullptr;
    auto object = std::make_shared<IconObject>(std::make_shared<const IconImage>(std::move(*image)));
    auto handle = static_cast<HICON>(HandleTable::Get().Add(std::move(object)));
    cache.icons.emplace(key, handle);
    return handle;
}

}  // namespace plat::user
