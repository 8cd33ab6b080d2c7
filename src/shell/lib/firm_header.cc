#include "shell/lib/firm_header.h"

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"

namespace qel::shell::lib {

std::string firm_header(const Context& cx) {
  auto line = [&](const char* name) {
    return cx.vars ? text::alltrim(cx.vars->get(name).text()) : std::string();
  };
  return "   " + line("line_adr1") + "   " + line("line_adr2") + "  " + line("line_adr3");
}

}  // namespace qel::shell::lib
