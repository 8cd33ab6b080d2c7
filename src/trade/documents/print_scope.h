// The named values of one print: the header sets ff_* and mm_* and the
// print's own names are noted when a print starts and given back when it
// ends, so a workstation entering a document in the same names keeps them.
#pragma once
#include <map>
#include <string>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"

namespace qel::trade {

class PrintScope {
 public:
  explicit PrintScope(Context& cx) : cx_(cx) {
    static const char* const kOwn[] = {
        "org",          "dr_org",     "bez_cen",     "brut_dr",    "nr_kopi",    "glob_kat_op",
        "tp_cen",       "kor_ops",    "kor_pds",     "dane_ktr",   "dane_ktrk",  "dane_ktrn",
        "dane_odb",     "glob_konto", "to_zapl",     "rdz",        "poj_info",   "src_l0",
        "src_l1",       "src_l2",     "zlc_inf_dod", "odbi",       "kod_odb",    "nip_odb",
        "line_adr_dod", "dr_eu",      "dr_eu_wal",   "dr_eu_dat",  "dr_eu_kurs", "no_rb_qel",
        "u_nr",         "u_dt",       "u_dok",       "u_dok_dat",  "u_waluta",   "u_kurs1",
        "u_kurs2",      "u_tabela1",  "u_tabela2",   "u_ktr_opis", "mech_opis",  "ops_rez"};
    for (const std::string& n : cx.vars->names()) {
      const std::string l = text::lower(n);
      bool keep = l.rfind("mm_", 0) == 0 || l.rfind("ff_", 0) == 0;
      for (const char* o : kOwn) keep = keep || l == o;
      if (keep)
        if (const Value* v = cx.vars->find(n)) kept_[n] = *v;
    }
    for (const char* o : kOwn)
      if (!cx.vars->exists(o)) added_.push_back(o);
  }
  ~PrintScope() {
    for (const auto& [n, v] : kept_) cx_.vars->set(n, v);
    for (const std::string& n : added_) cx_.vars->release(n);
  }
  PrintScope(const PrintScope&) = delete;
  PrintScope& operator=(const PrintScope&) = delete;

 private:
  Context& cx_;
  std::map<std::string, Value> kept_;
  std::vector<std::string> added_;
};

}  // namespace qel::trade
