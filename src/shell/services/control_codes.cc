#include "shell/services/control_codes.h"

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"

namespace qel::shell::services {
namespace {

const std::string kEsc = "\x1b";
const std::string kFf = "\x0c";
const std::string kDc2 = "\x12";
const std::string kSi = "\x0f";

ControlStrings pcl(std::string_view pag, bool scaling) {
  const std::string scale_off = scaling ? kEsc + "&k5W" : std::string();
  const std::string set = kEsc + "(" + std::string(pag);
  auto pitch = [&](const char* font) { return scale_off + set + kEsc + font; };
  return {
      {"scl1", scaling ? kEsc + "&k6W" : ""},
      {"scl0", scale_off},
      {"land1", scaling ? kEsc + "&l1O" : ""},
      {"land0", scaling ? kEsc + "&l0O" : ""},
      {"nlq1", kEsc + "(s2Q"},
      {"nlq0", kEsc + "(s0Q"},
      {"n1", kEsc + "(s3B"},
      {"n0", kEsc + "(s0B"},
      {"p5", pitch("(s0p06h12v0b3T")},
      {"p10", pitch("(s0p10h12v0b3T")},
      {"p12", pitch("(s0p12h12v0b3T")},
      {"p15", pitch("(s0p16.67h12v0b3T")},
      {"p20", pitch("(s0p20h12v0b3T")},
      {"und1", kEsc + "&d1D"},
      {"und0", kEsc + "&d@"},
      {"wysuw", kFf},
  };
}

ControlStrings escp() {
  const std::string p10 = kDc2 + kEsc + "P" + kEsc + "W0";
  return {
      {"scl1", ""},
      {"scl0", ""},
      {"land1", ""},
      {"land0", ""},
      {"nlq1", kEsc + "x1" + kEsc + "E"},
      {"nlq0", kEsc + "x0" + kEsc + "F"},
      {"n1", kEsc + "E" + kEsc + "G"},
      {"n0", kEsc + "F" + kEsc + "H"},
      {"p5", kDc2 + kEsc + "P" + kEsc + "W1"},
      {"p10", p10},
      {"p12", p10 + kEsc + "M"},
      {"p15", p10 + kSi},
      {"p20", p10 + kEsc + "M" + kSi},
      {"und1", kEsc + "-1"},
      {"und0", kEsc + "-0"},
      {"wysuw", kFf},
  };
}

ControlStrings plain() {
  ControlStrings out;
  for (const char* name : {"scl1", "scl0", "land1", "land0", "nlq1", "nlq0", "n1", "n0", "p5",
                           "p10", "p12", "p15", "p20", "und1", "und0", "wysuw"})
    out.emplace_back(name, "");
  return out;
}

}  // namespace

ControlStrings control_strings(std::string_view pri_prt, std::string_view pri_pag) {
  if (pri_prt == "P") return pcl(pri_pag, true);
  if (pri_prt == "H") return pcl(pri_pag, false);
  if (pri_prt == "E") return escp();
  return plain();
}

void set_control_strings(Context& cx) {
  if (!cx.vars) return;
  const std::string prt = text::alltrim(cx.vars->get("pri_prt").text());
  const std::string pag = text::alltrim(cx.vars->get("pri_pag").text());
  for (auto& [name, value] : control_strings(prt, pag)) cx.vars->declare(name, Value(value));
}

}  // namespace qel::shell::services
