#include "shell/settings/std_param.h"

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"

namespace qel::shell::settings {

std::string complete_std_param(std::string_view stored) {
  std::string p = text::alltrim(stored);
  const size_t have = text::length(p);
  if (have < kWzorParam.size()) p += kWzorParam.substr(have);
  return p;
}

std::string param_at(std::string_view param, int pos) {
  if (pos < 1 || static_cast<size_t>(pos) > text::length(param)) return {};
  return text::substr(param, static_cast<size_t>(pos - 1), 1);
}

bool param_on(std::string_view param, int pos) {
  return param_at(param, pos) == "1";
}

void derive_std_flags(Context& cx) {
  vars::VarStore& v = *cx.vars;
  const std::string p = v.get("std_param").text();
  v.declare("test_keb", Value(param_on(p, 7)));
  v.declare("test_qv", Value(param_on(p, 28)));
  v.declare("test_jux_stan", Value(param_on(p, 12)));
  v.alias("test_prd_stan", "test_jux_stan");  // the name the trade engine reads
  v.declare("sec_line", Value(!param_on(p, 32)));
  const std::string mil = param_at(p, 33);
  v.declare("glob_mil",
            Value(mil.size() == 1 && mil[0] >= '0' && mil[0] <= '9' ? mil[0] - '0' : 0));
  v.declare("no_org", Value(param_on(p, 37)));
  v.declare("glob_par", Value(param_on(p, 45) ? "Faktura (P)" : "Paragon"));
  v.declare("fp_ile", v.get("std_il_fak"));
  v.declare("fp_rab", v.get("std_rabdr"));
  v.declare("fp_uw", v.get("std_uwagi"));
  v.declare("os_kor", Value(v.get("std_oskor").text() == "T"));
}

void derive_late_std_flags(Context& cx) {
  vars::VarStore& v = *cx.vars;
  const std::string p = v.get("std_param").text();
  v.declare("glob_pic", Value(param_on(p, 30) ? "99-9-999" : "99999999"));
  v.declare("glob_konta", Value(param_on(p, 21) ? "TAK" : "NIE"));
  v.declare("glob_bank", v.get("std_konto"));
  const std::string ord = param_at(p, 24);
  v.declare("z_ord", Value(ord.size() == 1 && ord[0] >= '1' && ord[0] <= '6' ? ord[0] - '0' : 2));
}

}  // namespace qel::shell::settings
