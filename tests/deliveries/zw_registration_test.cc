#include "deliveries/zw_registration.h"

#include <gtest/gtest.h>

#include "archive/arch_dok.h"
#include "deliveries/deliveries_fixture.h"
#include "deliveries/identity.h"
#include "platform/ui/scripted_dialogs.h"

namespace qel::deliveries::testing {
namespace {

using trade::num;
using trade::txt;
using trade::val;

class ZwTest : public DeliveriesTest {
 protected:
  double counter(int mg, const char* field) {
    if (!trade::seek_in(s(), "NPR", 1, Value(text::str(mg, 2)))) return 0;
    return num(s(), "NPR", field);
  }
  // The ZW entry: the register's last record.
  void to_zw() { s().go(s().reccount("REJ"), "REJ"); }
  std::vector<uint32_t> lines_of(double ne, Date dt, DateTime tm) {
    std::vector<uint32_t> out;
    if (!trade::seek_in(s(), "OBR", 4, Value(identity_key(ne, dt, tm)))) return out;
    for (; has_identity(s(), "OBR", ne, dt, tm); s().skip(1, "OBR"))
      out.push_back(s().recno("OBR"));
    return out;
  }
};

TEST_F(ZwTest, APriceRaisedAt22IsRegisteredAsItsCorrection) {
  const double fw_before = counter(0, "num_fw");
  const uint32_t pz_rec =
      pz(3, {{601, 10, 22, 10.00}}, {{"wart_r_22", Value(100.0, 3)}, {"vat_22", Value(22.0, 3)}});
  const DateTime pz_tm = val(s(), "REJ", "time_rej").datetime();
  Settlement st = settle(pz_rec);
  st.set_new_price(0, 10.50);
  st.invoice().pole_dok = "FV 123/2024";
  st.set_operation_date(ymd(2024, 3, 6));
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_EQ(register_zw(cx_, st), ZwResult::registered);

  to_zw();
  EXPECT_EQ(txt(s(), "REJ", "rodzaj"), "ZW");
  const double ne = num(s(), "REJ", "num_ewid");
  const Date dt = val(s(), "REJ", "data").date();
  const DateTime tm = val(s(), "REJ", "time_rej").datetime();
  EXPECT_EQ(dt, ymd(2024, 3, 6));
  EXPECT_EQ(val(s(), "REJ", "z_dnia").date(), ymd(2024, 3, 4));
  EXPECT_DOUBLE_EQ(num(s(), "REJ", "wart_r_22"), 5.00);
  EXPECT_DOUBLE_EQ(num(s(), "REJ", "vat_22"), 1.10);
  EXPECT_DOUBLE_EQ(num(s(), "REJ", "wart_z"), 5.00);
  EXPECT_DOUBLE_EQ(num(s(), "REJ", "wart_r"), 5.00);
  EXPECT_EQ(text::rtrim(txt(s(), "REJ", "tabela")), "nie dotycz");
  EXPECT_EQ(text::rtrim(txt(s(), "REJ", "dokument_k")), "FV 123/2024");
  EXPECT_EQ(txt(s(), "REJ", "dost_nf"), "T");
  EXPECT_EQ(num(s(), "REJ", "dost_nf_ne"), 3);
  EXPECT_EQ(val(s(), "REJ", "dost_nf_tm").datetime(), pz_tm);
  EXPECT_EQ(txt(s(), "REJ", "dokument").substr(5, 4), "/24/");
  EXPECT_EQ(num(s(), "REJ", "kontrahent"), 321);

  const auto lines = lines_of(ne, dt, tm);
  ASSERT_EQ(lines.size(), 2u);
  const struct {
    double ilosc, cenaz, cenat;
    const char* typ_rek;
  } want[] = {{-10, 10.00, 0, " "}, {10, 10.50, 10.50, "2"}};
  for (size_t i = 0; i < 2; ++i) {
    s().go(lines[i], "OBR");
    EXPECT_DOUBLE_EQ(num(s(), "OBR", "ilosc"), want[i].ilosc) << i;
    EXPECT_DOUBLE_EQ(num(s(), "OBR", "cenaz"), want[i].cenaz) << i;
    EXPECT_DOUBLE_EQ(num(s(), "OBR", "cenat"), want[i].cenat) << i;
    EXPECT_EQ(txt(s(), "OBR", "typ_rek").substr(0, 1), want[i].typ_rek) << i;
    EXPECT_EQ(txt(s(), "OBR", "rodzaj"), "ZW") << i;
  }

  ASSERT_TRUE(seek_head(s(), 1, ne, dt, tm));
  EXPECT_DOUBLE_EQ(num(s(), "DOST", "wartosc_z"), 6.10);
  EXPECT_EQ(txt(s(), "DOST", "platnosc"), "P");
  EXPECT_EQ(text::rtrim(txt(s(), "DOST", "stat_ue")), "");
  EXPECT_EQ(num(s(), "DOST", "num_wewn"), 0);
  EXPECT_EQ(text::rtrim(txt(s(), "DOST", "rejestr")), "");
  EXPECT_EQ(counter(0, "num_fw"), fw_before);  // no internal invoice in złoty

  // Links both ways: the PZ names the ZW.
  s().go(pz_rec, "REJ");
  EXPECT_EQ(num(s(), "REJ", "dost_nf_ne"), ne);
  EXPECT_EQ(val(s(), "REJ", "dost_nf_tm").datetime(), tm);
  ASSERT_TRUE(seek_head(s(), 1, 3, ymd(2024, 3, 4), pz_tm));
  EXPECT_EQ(num(s(), "DOST", "dost_nf_ne"), ne);

  // The archive refuses both documents now.
  for (const uint32_t rec : {pz_rec, s().reccount("REJ")}) {
    archive::Archive a(cx_, 0);
    show(a, rec);
    a.settle_delivery();
    EXPECT_EQ(dialogs_->last().text, "Dostawa została już rozliczona...") << rec;
  }
}

TEST_F(ZwTest, AForeignInvoiceIsAlsoAnEuPurchaseWithAnInternalNumber) {
  rate("EUR", ymd(2024, 3, 1), 4.3210, "042/A/NBP/2024");
  const double fw_before = counter(0, "num_fw");
  Settlement st = settle(pz(5, {{601, 10, 23, 10.70, 2.50}, {602, 0, 23, 1, 1}, {603, 2, 8, 4, 1}},
                            {{"wart_r_23", Value(107.0, 3)}}, "EUR"));
  st.invoice().pole_dok = "INV-9";
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_EQ(register_zw(cx_, st), ZwResult::registered);
  EXPECT_EQ(counter(0, "num_fw"), fw_before + 1);
  to_zw();
  EXPECT_DOUBLE_EQ(num(s(), "REJ", "kurs_sr"), 4.3210);
  EXPECT_DOUBLE_EQ(num(s(), "REJ", "wart_t"), 27.00);  // the whole new value in EUR
  const double ne = num(s(), "REJ", "num_ewid");
  const Date dt = val(s(), "REJ", "data").date();
  const DateTime tm = val(s(), "REJ", "time_rej").datetime();
  EXPECT_EQ(lines_of(ne, dt, tm).size(), 4u);  // the line of quantity 0 gives none
  ASSERT_TRUE(seek_head(s(), 1, ne, dt, tm));
  EXPECT_EQ(txt(s(), "DOST", "stat_ue"), "U");
  EXPECT_EQ(num(s(), "DOST", "num_wewn"), fw_before + 1);
  EXPECT_DOUBLE_EQ(num(s(), "DOST", "kurs_euro"), 4.3210);
  EXPECT_EQ(text::rtrim(txt(s(), "DOST", "waluta_ue")), "EUR");
  EXPECT_DOUBLE_EQ(num(s(), "DOST", "wart_ue"), 27.00);
}

TEST_F(ZwTest, RefusalsWriteNothing) {
  const struct {
    const char* status;
    const char* dok;
    const char* wal;
    ui::Answer answer;
    ZwResult want;
    const char* told;
  } cases[] = {
      {"S", "FV 1", "PLN", ui::Answer::Yes, ZwResult::no_right,
       "Wymagany poziom uprawnień 'Z' lub 'D'..."},
      {"Z", "   ", "PLN", ui::Answer::Yes, ZwResult::no_number, "Określ numer faktury..."},
      {"D", "FV 1", "EUR", ui::Answer::Yes, ZwResult::no_rate,
       "Brak kursu waluty faktury końcowej - wpisz kurs..."},
      {"D", "FV 1", "PLN", ui::Answer::No, ZwResult::not_confirmed,
       "Czy jesteś pewien, że już mogę zarejstrować fakturę końcową?"},
  };
  Settlement st = settle(pz(8, {{601, 1, 23, 1}}, {}));
  const uint32_t entries = s().reccount("REJ"), lines = s().reccount("OBR"),
                 heads = s().reccount("DOST");
  for (const auto& c : cases) {
    cx_.vars->set("has_status", Value(c.status));
    st.invoice().pole_dok = c.dok;
    st.set_currency(c.wal);
    dialogs_->answer(c.answer);
    EXPECT_EQ(register_zw(cx_, st), c.want) << c.told;
    EXPECT_EQ(dialogs_->last().text, c.told);
    EXPECT_EQ(s().reccount("REJ"), entries) << c.told;
    EXPECT_EQ(s().reccount("OBR"), lines) << c.told;
    EXPECT_EQ(s().reccount("DOST"), heads) << c.told;
  }
}

TEST_F(ZwTest, APzSettledMeanwhileIsNotSettledTwice) {
  const uint32_t r = pz(9, {{601, 1, 23, 1}}, {});
  Settlement first = settle(r), second = settle(r);
  first.invoice().pole_dok = second.invoice().pole_dok = "FV 2";
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_EQ(register_zw(cx_, first), ZwResult::registered);
  const uint32_t entries = s().reccount("REJ");
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_EQ(register_zw(cx_, second), ZwResult::settled_before);
  EXPECT_EQ(dialogs_->last().text, "Dostawa została już rozliczona...");
  EXPECT_EQ(s().reccount("REJ"), entries);
}

}  // namespace
}  // namespace qel::deliveries::testing
