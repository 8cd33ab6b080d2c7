// The named values of one print: the header sets ff_* and mm_* and the
// print's own names are noted when a print starts and given back when it
// ends, so a workstation entering a document in the same names keeps them.
#pragma once
#include <map>
#include <string>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"

namespace qel::archive {

class PrintScope {
 public:
  explicit PrintScope(Context& cx) : cx_(cx) {
    static const char* const kOwn[] = {"org",      "dr_org",      "bez_cen",   "brut_dr",
                                       "nr_kopi",  "glob_kat_op", "tp_cen",    "kor_ops",
                                       "kor_pds",  "dane_ktr",    "dane_ktrk", "dane_ktrn",
                                       "dane_odb", "glob_konto",  "to_zapl"};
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

}  // namespace qel::archive
