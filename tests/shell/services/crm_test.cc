#include "shell/services/crm_routines.h"

#include "platform/text/codepage.h"
#include "services_fixture.h"
#include "shell/services/work_calendar.h"
#include "shell/settings/var_decl.h"

namespace qel::shell::services {
namespace {

using settings::rgb;

class CrmTest : public ServicesTest {};

TEST_F(CrmTest, CategoryDescriptions) {
  v().declare("op_kat5", Value("REKLAMACJA"));
  v().declare("op_kat10", Value("stracona sprzedaż"));
  EXPECT_EQ(fun_crmk(cx, 5), " [ 5]  REKLAMACJA");
  EXPECT_EQ(fun_crmk(cx, 10), " [10]  stracona sprzedaż");
  for (int n : {0, 11, 12, -1}) EXPECT_EQ(fun_crmk(cx, n), "niezdefiniowana") << n;
}

TEST_F(CrmTest, RowColourByStatusDueDateAndTime) {
  clock->set(*DateTime::from_parts(2024, 1, 15, 9, 0, 0));
  const Date today = *Date::from_ymd(2024, 1, 15);
  struct Case {
    const char* status;
    Date due;
    const char* time;
    const char* system;
    double want;
  };
  const Case cases[] = {
      {"NEW", today, "00:00", "QEL", rgb(192, 128, 0)},  // passed from the first minute
      {"NEW", today, "09:00", "QEL", rgb(192, 128, 0)},  // the current minute counts as passed
      {"NEW", today, "     ", "QEL", rgb(192, 128, 0)},  // no time: passed
      {"NEW", today, "09:01", "QEL", rgb(255, 255, 0)},
      {"NEW", today.plus_days(-1), "23:59", "QEL", rgb(255, 0, 0)},
      {"NEW", Date(), "", "QEL", rgb(255, 0, 0)},  // no due date: past it
      {"NEW", today.plus_days(1), "", "QEL", rgb(0, 255, 0)},
      {"AKT", today.plus_days(-9), "", "QEL", rgb(0, 255, 255)},
      {"DEL", today, "", "VUD", rgb(192, 192, 192)},
      {"OLD", today, "", "QEL", rgb(240, 240, 240)},
      {"OLD", today, "", "VUD", rgb(255, 255, 255)},
      {"OLD", today, "", "YOP", rgb(255, 255, 255)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fun_kol_stat(cx, c.status, c.due, c.time, c.system), c.want)
        << c.status << " " << c.time << " " << c.system;
}

TEST_F(CrmTest, ClassAndRealisationLookupByTheFirstThreeCharacters) {
  EXPECT_EQ(cnv_kls(cx, "ABC"), "") << "no class settings";
  v().declare("kls_1", Value(""));
  v().declare("kls_2", Value("B12 kompakt"));
  v().declare("kls_3", Value("B12 drugi"));
  v().declare("nzw_11", Value("Z01 zrealizowane"));
  EXPECT_EQ(cnv_kls(cx, "B12xyz"), "B12 kompakt");
  EXPECT_EQ(cnv_kls(cx, "B13"), "");
  EXPECT_EQ(cnv_nzw(cx, "Z01"), "Z01 zrealizowane");
}

TEST_F(CrmTest, CategoryNameTables) {
  EXPECT_EQ(def_kat(1), "follow-up po sprzedaży");
  EXPECT_EQ(def_kat(12), "wpłata zaliczki");
  EXPECT_EQ(def_kat(13), "brak definicji -     13");
  EXPECT_EQ(def_skat(4), "kont.po jeździe próbn.");
  EXPECT_EQ(def_skat(15), "podzięk.za zakup");
  EXPECT_EQ(def_skat(0), "niezdefiniowany - 0");
}

TEST_F(CrmTest, TaskCopyKeepsTheSourceAndRemembersItsRecord) {
  const auto st = fields(
      {"STATUS,C,3", "TRESC,C,40", "TERMIN,D,8", "KATEGORIA,N,2", "REKORD,N,8", "TYP_CRM,C,3"});
  table("CRM", "CRM", st,
        {{{"status", Value("NEW")}, {"tresc", Value("pierwsze")}},
         {{"status", Value("AKT")},
          {"tresc", Value("drugie")},
          {"termin", Value(*Date::from_ymd(2024, 2, 1))},
          {"kategoria", Value(3)}}});
  table("CRM_TMP", "CRT", st, {{{"tresc", Value("stare")}}});
  v().declare("glob_tcrm", Value("YOP"));
  s().go(2, "CRM");
  czyt_crm(cx, "CRM", "CRT");
  EXPECT_EQ(s().area_of("CRM"), s().current());
  EXPECT_EQ(s().recno("CRM"), 2u);
  EXPECT_EQ(s().recno("CRT"), 2u) << "the new record is the last";
  EXPECT_EQ(text::rtrim(s().field("CRT", "tresc")->text()), "drugie");
  EXPECT_EQ(s().field("CRT", "termin")->date(), *Date::from_ymd(2024, 2, 1));
  EXPECT_EQ(s().field("CRT", "kategoria")->number(), 3);
  EXPECT_EQ(s().field("CRT", "rekord")->number(), 2);
  EXPECT_EQ(s().field("CRT", "typ_crm")->text(), "YOP");
}

class WorkCalendarTest : public ServicesTest {
 protected:
  void open_day() {
    store::Structure st = fields({"ROK,N,4", "MIESIAC,N,2", "TYP_GRAF,C,1", "KOD,N,8"});
    for (int d = 1; d <= 31; ++d) {
      const std::string nn = (d < 10 ? "0" : "") + std::to_string(d);
      for (const std::string& f : {"D_" + nn + ",C,1", "OD_" + nn + ",C,5", "DO_" + nn + ",C,5"}) {
        store::FieldDef fd;
        store::parse_field_line(f, fd);
        st.push_back(fd);
      }
    }
    table("DAY", "DAY", st, {}, {{"day1", "STR(rok,4)+STR(miesiac,2)+typ_graf+STR(kod,8)"}});
  }
  std::string day(const char* field) { return text::rtrim(s().field("DAY", field)->text()); }
};

TEST_F(WorkCalendarTest, WithoutTheTableThereIsNothingToDo) {
  EXPECT_TRUE(dod_kal_m(cx, 2024, 5, "F", 0));
}

TEST_F(WorkCalendarTest, FirmMonthHasHolidaysSundaysAndShortSaturdays) {
  open_day();
  const int area = s().current();
  ASSERT_TRUE(dod_kal_m(cx, 2024, 5, "F", 0));
  EXPECT_EQ(s().current(), area);
  ASSERT_EQ(s().reccount("DAY"), 1u);
  s().go(1, "DAY");
  EXPECT_EQ(day("d_01") + day("od_01") + day("do_01"), "S00:0000:00") << "1 May, a Wednesday";
  EXPECT_EQ(day("d_03"), "S") << "3 May, a Friday";
  EXPECT_EQ(day("d_04") + day("od_04") + day("do_04"), "W10:0014:00") << "a Saturday";
  EXPECT_EQ(day("d_05"), "S") << "a Sunday";
  EXPECT_EQ(day("d_06") + day("od_06") + day("do_06"), "R08:0016:00");
  EXPECT_EQ(day("d_31"), "R");
  ASSERT_TRUE(dod_kal_m(cx, 2024, 5, "F", 0));
  EXPECT_EQ(s().reccount("DAY"), 1u) << "an existing row is kept";
  ASSERT_TRUE(dod_kal_m(cx, 2023, 2, "F", 0));
  s().go(2, "DAY");
  EXPECT_EQ(day("d_28"), "R");
  EXPECT_EQ(day("d_29"), "") << "February has 28 days";
}

TEST_F(WorkCalendarTest, APersonsMonthStartsAsACopyOfTheFirms) {
  open_day();
  ASSERT_TRUE(dod_kal_m(cx, 2024, 12, "P", 17));
  ASSERT_EQ(s().reccount("DAY"), 2u);
  s().go(2, "DAY");
  EXPECT_EQ(day("typ_graf"), "P");
  EXPECT_EQ(s().field("DAY", "kod")->number(), 17);
  EXPECT_EQ(day("d_25") + day("d_26") + day("d_27"), "SSR");
  ASSERT_TRUE(dod_kal_m(cx, 2024, 12, "P", 17));
  EXPECT_EQ(s().reccount("DAY"), 2u);
}

TEST(FirmDay, Table) {
  EXPECT_EQ(firm_day(2024, 11, 1).type, "S");
  EXPECT_EQ(firm_day(2024, 11, 2).type, "W");
  EXPECT_EQ(firm_day(2024, 1, 1).from, "00:00");
  EXPECT_EQ(firm_day(2025, 1, 2).to, "16:00");
}

}  // namespace
}  // namespace qel::shell::services
