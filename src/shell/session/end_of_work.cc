#include "shell/session/end_of_work.h"

#include <QWidget>

#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::shell::session {

namespace {

// Taken before the windows close: the frame may be one of them.
void keep_frame_geometry(Context& cx) {
  QWidget* frame = cx.windows ? cx.windows->find(kFrameHandle) : nullptr;
  if (!frame) return;
  vars::VarStore& v = *cx.vars;
  v.set("scr_h", Value(frame->height()));
  v.set("scr_w", Value(frame->width()));
  v.set("scr_t", Value(frame->y()));
  v.set("scr_l", Value(frame->x()));
}

}  // namespace

void koniec_pracy(Context& cx) {
  if (!cx.vars) vars::attach_vars(cx);
  data::close_all(cx);
  keep_frame_geometry(cx);
  if (cx.windows) cx.windows->close_all();
  settings::write_group(cx, settings::groups::kScr);
  cx.vars->release_all();
  data::end_from_handler(cx);
}

}  // namespace qel::shell::session
