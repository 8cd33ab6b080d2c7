/*
 * Registers the two import postings under the names by which they are run; each ignores its call
 * arguments, takes the file's values and the record flag from the published values, and returns
 * the posting's result as a Value.
 */
#include "deliveries/import/register_import.h"

#include "deliveries/import/import_values.h"
#include "deliveries/import/purchase_import_posting.h"
#include "deliveries/import/sales_import_posting.h"
#include "platform/core/registry.h"

namespace qel::deliveries {

void register_import(Registry& r) {
  r.add("rej_QEL_z", [](Context& cx, std::vector<Value>&) {
    bool record = true;
    const ImportValues v = published_import_values(cx, record);
    return Value(post_purchase_import(cx, v, record));
  });
  r.add("rej_QEL_s", [](Context& cx, std::vector<Value>&) {
    bool record = true;
    const ImportValues v = published_import_values(cx, record);
    return Value(post_sales_import(cx, v, record));
  });
}

}  // namespace qel::deliveries
