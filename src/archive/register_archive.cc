/*
 * Passes one registry to both archive registration functions, so a single call covers them.
 */
#include "archive/register_archive.h"

#include "archive/arch_dok_window.h"
#include "archive/pok_dok_window.h"
#include "platform/core/registry.h"

namespace qel::archive {

void register_archive(Registry& r) {
  register_arch_dok(r);
  register_pok_dok(r);
}

}  // namespace qel::archive
