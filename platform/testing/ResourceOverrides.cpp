/*
 * Hands a test's resource removals and replacements to the kernel module's overrides; the clearing
 * at destruction names no resource, so it is not limited to what this object set.
 */
#include "platform/testing/ResourceOverrides.h"

#include "platform/kernel/ModuleResources.h"

#include <vector>

namespace plat::testing {

namespace {

// Packs the number into the pointer value itself, the MAKEINTRESOURCE form.
kernel::ResourceId Name(WORD id) { return kernel::ResourceId::FromArgument(reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(id))); }

}  // namespace

ResourceOverrides::~ResourceOverrides() { kernel::ClearResourceOverrides(); }

void ResourceOverrides::Remove(LPCSTR type, WORD id)
{
    kernel::OverrideModuleResource(kernel::ResourceId::FromArgument(type), Name(id), std::nullopt);
}

void ResourceOverrides::Replace(LPCSTR type, WORD id, std::span<const std::uint8_t> bytes)
{
    // An empty span still passes a vector, one of no bytes, which is distinct from the nullopt
    // that Remove passes.
    kernel::OverrideModuleResource(kernel::ResourceId::FromArgument(type), Name(id),
                                   std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

}  // namespace plat::testing
