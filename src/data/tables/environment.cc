#include "data/tables/environment.h"

#include "data/run_state.h"
#include "platform/core/context.h"
#include "platform/store/session.h"

namespace qel::data {

void all_sets(Context& cx) {
  if (!cx.session) store::attach_session(cx);
  cx.session->deleted_hidden = true;
  set_text_var(cx, "err_info", "");
}

}  // namespace qel::data
