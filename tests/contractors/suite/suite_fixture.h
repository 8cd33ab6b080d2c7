// The contractors fixture with the suite pickers registered and a staff
// table PRAC as a sibling system keeps it (the fields the pickers read and
// tags 1 code, 2 short name, 5 surname, 6 tax number).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "contractors/contractors_fixture.h"
#include "platform/store/session.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"

namespace qel::contractors::suite::testing {

class SuiteTest : public contractors::testing::ContractorsTest {
 protected:
  void SetUp() override {
    ContractorsTest::SetUp();
    register_suite_pickers(cx_.registry());
  }

  void make_staff() {
    const store::Structure fields{
        {"KOD", 'N', 6},       {"NAZWA", 'C', 25},   {"NAZWISKO", 'C', 30}, {"IMIE", 'C', 20},
        {"KOD_POCZT", 'C', 6}, {"MIASTO", 'C', 40},  {"ADRES", 'C', 40},    {"NIP", 'C', 14},
        {"NIP_0", 'C', 14},    {"TYP_PRAC", 'C', 3}, {"INF_DOD", 'C', 50},  {"INFO", 'C', 50}};
    store::AreaGuard keep(s());
    // Made again from nothing when a test wants a fresh one.
    if (const int open = s().area_of("PRAC")) s().close(open);
    for (const char* ext : {".DBF", ".CDX"})
      std::filesystem::remove(dir_.path() / ("PRAC" + std::string(ext)));
    ASSERT_TRUE(s().select(0));
    ASSERT_TRUE(s().create(dir_.path() / "PRAC.DBF", fields, "PRAC"));
    store::WorkArea& wa = *s().cur();
    ASSERT_TRUE(s().index_on(wa, "kod", "STR(kod,6)"));
    ASSERT_TRUE(s().index_on(wa, "nazwa", "UPPER(nazwa)"));
    ASSERT_TRUE(s().index_on(wa, "kod_poczt", "kod_poczt"));
    ASSERT_TRUE(s().index_on(wa, "miasto", "UPPER(miasto)"));
    ASSERT_TRUE(s().index_on(wa, "nazwisko", "UPPER(nazwisko)"));
    ASSERT_TRUE(s().index_on(wa, "nip_0", "nip_0+STR(kod,6)"));
    s().set_order(wa, 0);
  }
  void employee(double kod, const trade::Fields& more = {}) {
    trade::Fields f{{"kod", Value(kod, 0)}};
    f.insert(f.end(), more.begin(), more.end());
    row("PRAC", f);
  }
  void supplier(double kod, const trade::Fields& more = {}) {
    trade::Fields f{{"kod", Value(kod, 0)}};
    f.insert(f.end(), more.begin(), more.end());
    row("DST", f);
  }
  // The message boxes shown, notices left out.
  std::vector<ui::Shown> told() const {
    std::vector<ui::Shown> out;
    for (const ui::Shown& m : dialogs_->shown())
      if (m.kind == ui::Shown::Kind::Message) out.push_back(m);
    return out;
  }
  double glob(const char* n) { return cx_.vars->get(n).number(); }
  std::string glob_text(const char* n) { return text::rtrim(cx_.vars->get(n).text()); }
  // The record of a code in an alias (the alias is left on it); false when none.
  bool at_code(const char* alias, double kod) {
    return trade::seek_in(s(), alias, 1, Value(text::str(kod, 6)));
  }
};

}  // namespace qel::contractors::suite::testing
