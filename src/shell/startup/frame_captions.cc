#include "shell/startup/frame_captions.h"

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"

namespace qel::shell::startup {

namespace {

std::string title(const Context& cx) {
  const Value* n = cx.vars->find("ap_name");
  const Value* v = cx.vars->find("ap_ver");
  return "(" + (n && n->is_text() ? n->text() : "") + " " + (v && v->is_text() ? v->text() : "") +
         ")";
}

}  // namespace

std::string first_caption(const Context& cx) {
  return title(cx) + "  " + vars::var_trimmed(cx, "line_adr1") + "     " +
         vars::var_trimmed(cx, "line_adr2") + " " + vars::var_trimmed(cx, "line_adr3");
}

std::string final_caption(const Context& cx) {
  return "SYSTEM EWIDENCJI OBROTU TOWAROWEGO " + title(cx) + " " +
         vars::var_trimmed(cx, "line_adr1") + " " + vars::var_trimmed(cx, "line_adr2") + " " +
         vars::var_trimmed(cx, "line_adr3");
}

}  // namespace qel::shell::startup
