// The extra fiscal events: the data check, the lines handed over, the
// reports, the captions per mode and the check tool; fiscal procedures are
// stand-ins recording what they got.
#include "pos/counter/fiscal_events.h"

#include "platform/vars/array.h"
#include "pos_fixture.h"
#include "shell/lib/register_lib.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

class FiskDodTest : public testing::PosTest {
 protected:
  // lp is the value of lp_fisk at the moment of the call: the number of lines for a receipt, -1
  // for the daily report and -2 for the periodic one.
  struct Call {
    std::string name;
    double lp;
    std::vector<std::string> args;
  };
  void SetUp() override {
    PosTest::SetUp();
    set("glob_vat_lista", Value("23,08,05,00,-1,-2"));
    set("glob_sys", Value("QEL"));
    // The lambda copies the pointer name, which stays valid after the loop because it points to a
    // string literal.
    for (const char* name : {"fisk_fak", "fisk_hd"})
      cx_.registry().add(name, [this, name](Context& cx, const Args& a) {
        Call c{name, cx.vars->get("lp_fisk").number(), {}};
        for (size_t i = 0; i < a.size(); ++i) {
          const Value& v = a.value(i);
          // Numbers are noted as whole-number text, so that a call's arguments compare as one list
          // of strings.
          c.args.push_back(v.is_number() ? trade::int_text(v.number()) : v.text());
        }
        calls_.push_back(c);
        // Read at the time of the call, so a test may change answer_ after SetUp.
        return Value(answer_);
      });
    f_ = fisk_dod_start(cx_);
  }
  // A cell that is not there reads as empty text; rown has no such check and needs a filled cell.
  std::string row(int n, int col) {
    const Value* v = cx_.vars->array("tb_fisk")->at(n, col);
    return v ? v->text() : std::string();
  }
  double rown(int n, int col) { return cx_.vars->array("tb_fisk")->at(n, col)->number(); }
  FiskDod f_;
  std::vector<Call> calls_;
  bool answer_ = true;
};

TEST_F(FiskDodTest, DataCheckTable) {
  struct Case {
    FiscalEvent e;
    std::string opis_dok, brutto, razem;
    // 10.00 x 2.5 = 25.00 net, with 23 % 30.75. Rate 15 is not in glob_vat_lista, so it gives no
    // gross, as do an empty document text and an empty description; a negative price shows dashes.
    bool enabled;
  } cases[] = {
      {{"Usługa", 10.00, 2.5, 23}, "QEL", "30.75", "30.75", true},
      {{"Usługa", 5.00, 1, 0}, "QEL", "5.00", "5.00", true},
      {{"Usługa", 10.00, 1, 15}, "QEL", "", "błędne dane", false},
      {{"Usługa", 10.00, 1, 23}, "", "", "błędne dane", false},
      {{"Usługa", -10.00, 1, 23}, "QEL", "---.--", "błędne dane", false},
      {{"", 10.00, 1, 23}, "QEL", "", "błędne dane", false},
  };
  for (const Case& k : cases) {
    // Starts afresh, so that no gross or enabled state of the case before can pass for this one's
    // result.
    f_ = fisk_dod_start(cx_);
    f_.opis_dok = k.opis_dok;
    f_.ev[0] = k.e;
    pole_licz(cx_, f_);
    EXPECT_EQ(text::alltrim(f_.brutto[0]), k.brutto) << k.e.netto << " " << k.e.vat;
    EXPECT_EQ(text::alltrim(f_.razem), k.razem) << k.e.netto << " " << k.e.vat;
    EXPECT_EQ(f_.can_fiscalize, k.enabled) << k.e.netto << " " << k.e.vat;
  }
}

TEST_F(FiskDodTest, OnlyTheSecondEventGoesAsLineOne) {
  set("fisk_opc", Value("T"));
  // The first event stays empty and the third has a rate outside the list, so just this one is
  // handed over, and it is numbered 1, not 2.
  f_.ev[1] = {"Usługa serwisowa", 10.00, 2.5, 23};
  f_.ev[2] = {"Poza listą", 10.00, 1, 15};
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(fiskalizuj(cx_, f_));
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].name, "fisk_fak");
  EXPECT_EQ(calls_[0].lp, 1);
  EXPECT_EQ(calls_[0].args, (std::vector<std::string>{"QEL", "N", "0"}));
  // The 16 characters are padded to 40. The quantity is folded into the price: 1 piece at 10.00 x
  // 2.5 = 25.00 net.
  EXPECT_EQ(row(1, 1), "Usługa serwisowa" + std::string(24, ' '));
  EXPECT_EQ(rown(1, 2), 1);
  EXPECT_EQ(rown(1, 3), 25.00);
  EXPECT_EQ(rown(1, 4), 23);
}

TEST_F(FiskDodTest, RefusalsAndAFailedPrintKeepTheWindowOpen) {
  set("fisk_opc", Value("T"));
  // The limit is on the gross unit price, and a million net is already above it; no procedure is
  // called.
  f_.ev[0] = {"Duża", 1000000, 1, 23};
  EXPECT_FALSE(fiskalizuj(cx_, f_));
  EXPECT_EQ(dialogs_->last().text, "Jednostkowa cena brutto nie może przekroczyć 999999.99...");
  EXPECT_TRUE(calls_.empty());

  f_.ev[0] = {"Mała", 10, 1, 23};
  answer_ = false;
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_FALSE(fiskalizuj(cx_, f_));
  EXPECT_EQ(dialogs_->last().text, "Paragon nie został wydrukowany na drukarce fiskalnej...");

  set("fisk_opc", Value("HD"));
  // In mode HD a form of payment is required. It is missed only after the lines are built, so
  // lp_fisk is 1 although nothing was sent.
  f_.forma = 0;
  answer_ = true;
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_FALSE(fiskalizuj(cx_, f_));
  EXPECT_EQ(dialogs_->last().text, "Określ formę płatności...");
  EXPECT_EQ(number("lp_fisk"), 1);  // built, not sent
  f_.forma = 2;
  f_.uwagi1 = " uwaga ";
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(fiskalizuj(cx_, f_));
  EXPECT_EQ(calls_.back().name, "fisk_hd");
  // Mode HD passes six arguments where mode T passes three; the remark arrives without its outer
  // spaces.
  EXPECT_EQ(calls_.back().args, (std::vector<std::string>{"", "N", "0", "2", "uwaga", ""}));
}

TEST_F(FiskDodTest, ReportsAndPaperFeed) {
  set("fisk_opc", Value("T"));
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(raport_dobowy(cx_));
  EXPECT_EQ(calls_.back().lp, -1);
  EXPECT_EQ(calls_.back().args, std::vector<std::string>{""});
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(raport_okresowy(cx_, *Date::from_ymd(2024, 3, 1), *Date::from_ymd(2024, 3, 31)));
  EXPECT_EQ(calls_.back().lp, -2);
  // Both dates travel in one argument, joined without a separator.
  EXPECT_EQ(calls_.back().args, std::vector<std::string>{"2024.03.012024.03.31"});
  // The paper feed exists only in mode HD, which in turn refuses the daily report.
  EXPECT_FALSE(wysuw_papieru(cx_));
  set("fisk_opc", Value("HD"));
  EXPECT_FALSE(raport_dobowy(cx_));
  EXPECT_TRUE(wysuw_papieru(cx_));
  EXPECT_EQ(calls_.back().args, std::vector<std::string>{"3LINIE"});
}

TEST_F(FiskDodTest, CaptionsPerMode) {
  set("fisk_d_name", Value("FISK1 "));
  set("fisk_ip", Value("10.0.0.5"));
  set("fisk_port", Value(6001));
  // A COM number decides the caption even when fisk_tpd is N. In mode N the top caption still
  // names the device, and only the report caption says it is inactive. The trailing space of
  // fisk_d_name is dropped.
  struct Case {
    const char* mode;
    const char* tpd;
    int com;
    const char* top;
    const char* reports;
  } cases[] = {
      {"T", "", 0, "Drukarka fiskalna: FISK1", "FISK1"},
      {"HD", "N", 0, "Drukarka fiskalna: Novitus HD 10.0.0.5 (6001)", "Novitus HD 10.0.0.5 (6001)"},
      {"HD", "P", 0, "Drukarka fiskalna: POSNET 10.0.0.5 (6001)", "POSNET 10.0.0.5 (6001)"},
      {"HD", "N", 3, "Drukarka fiskalna: POSNET COM-3", "POSNET COM-3"},
      {"N", "", 0, "Drukarka fiskalna: FISK1", "Drukarka nieaktywna"},
  };
  for (const Case& k : cases) {
    set("fisk_opc", Value(k.mode));
    set("fisk_tpd", Value(k.tpd));
    set("fisk_com", Value(k.com));
    EXPECT_EQ(printer_caption(cx_), k.top) << k.mode << k.com;
    EXPECT_EQ(report_caption(cx_), k.reports) << k.mode << k.com;
  }
}

TEST_F(FiskDodTest, CheckTool) {
  shell::lib::register_print_functions(cx_.registry());
  // The outer spaces are cut before the two check characters are appended.
  EXPECT_EQ(check_line(cx_, " 0#r "), "0#r9E");
}

}  // namespace
}  // namespace qel::pos
