#include <QApplication>
#include <QMouseEvent>

#include "platform/text/codepage.h"
#include "platform/ui/window_registry.h"
#include "shell/services/address_list_window.h"
#include "shell/services/calendar_tile.h"
#include "shell/services/games1_window.h"
#include "shell/services/games2_window.h"
#include "shell/services/text_viewer_window.h"
#include "windows_fixture.h"

namespace qel::shell::services {
namespace {

class CalendarTileTest : public WindowsTest {
 protected:
  CalendarTileTest() {
    form = std::make_shared<CalendarForm>();
    form->pole_typ = "P";
    form->pole_kto = 12;
    form->close = [this] { ++closed; };
    v().declare("has_prac", Value(7));
    v().declare("glob_data", Value(Date()));
    for (const char* name : {"crm_old", "graf_dnia"})
      cx.registry().add(name, [this, name](Context&, std::vector<Value>& a) {
        calls.push_back({name, a});
        return Value(true);
      });
  }
  void mouse(QWidget* w, QEvent::Type t, Qt::MouseButton b) {
    QMouseEvent e(t, QPointF(5, 5), QPointF(5, 5), b, b, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  std::shared_ptr<CalendarForm> form;
  int closed = 0;
  std::vector<std::pair<std::string, std::vector<Value>>> calls;
  const Date day = *Date::from_ymd(2024, 2, 29);
};

TEST_F(CalendarTileTest, ClickOpensTheDailyScheduleForTheDayAndTheEmployee) {
  CalendarTile tile(cx, form, "2024.02.29 reszta opisu");
  auto* old_schedule = new QWidget;
  cx.windows->put("crs_obj", old_schedule);
  old_schedule->show();
  mouse(&tile, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_FALSE(old_schedule->isVisible()) << "the open schedule is closed first";
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, "crm_old");
  EXPECT_EQ(calls[0].second[0].date(), day);
  EXPECT_EQ(calls[0].second[1].number(), 7);
  EXPECT_EQ(v().get("glob_data").date(), day);
  EXPECT_EQ(closed, 0);
}

TEST_F(CalendarTileTest, AsADatePickerAClickClosesTheCalendar) {
  form->pole_zwrot = "D";
  CalendarTile tile(cx, form, "2024.02.29");
  tile.click();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(v().get("glob_data").date(), day);
}

TEST_F(CalendarTileTest, RightClickOpensTheWorkingTimeAndDoubleClickReturnsTheDate) {
  CalendarTile tile(cx, form, "2024.02.29");
  mouse(&tile, QEvent::MouseButtonPress, Qt::RightButton);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, "graf_dnia");
  EXPECT_EQ(calls[0].second[0].date(), day);
  EXPECT_EQ(calls[0].second[1].text(), "P");
  EXPECT_EQ(calls[0].second[2].number(), 12);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(v().get("glob_data").date().empty()) << "a right click sets no date";
  mouse(&tile, QEvent::MouseButtonDblClick, Qt::LeftButton);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(v().get("glob_data").date(), day);
}

class GamesTest : public WindowsTest {
 protected:
  void type_date(QLineEdit& box, const char* text) {
    box.setText(text);
    emit box.textEdited(box.text());
  }
};

TEST_F(GamesTest, BiorhythmChartFollowsTheDatesTyped) {
  Games1& w = *new Games1(cx);
  EXPECT_EQ(w.windowTitle(), "Biorytmy");
  EXPECT_TRUE(w.window_style().always_on_top);
  EXPECT_EQ(w.birth_box().text(), "2024.01.15");
  EXPECT_EQ(w.chart().shapes().size(), 201u);
  type_date(w.birth_box(), "1980.05.05");
  const auto drawn = w.chart().shapes();
  EXPECT_EQ(drawn, bio_shapes(*Date::from_ymd(1980, 5, 5), *Date::from_ymd(2024, 1, 15),
                              w.chart().width()));
  type_date(w.birth_box(), "2030.01.01");  // after today: the chart stays
  EXPECT_EQ(w.chart().shapes(), drawn);
  type_date(w.day_box(), "1970.01.01");  // before the birth
  EXPECT_EQ(w.chart().shapes(), drawn);
}

TEST_F(GamesTest, AffinityBarsOfTwoPersons) {
  Games2& w = *new Games2(cx);
  EXPECT_EQ(w.windowTitle(), "Powinowactwa");
  EXPECT_EQ(w.first_box().text(), "2024.01.05");
  EXPECT_EQ(w.second_box().text(), "2023.12.26");
  type_date(w.second_box(), "2024.01.05");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(w.bar(i).width(), 936) << i;
  EXPECT_EQ(w.line(1).text(), "Cykl psychiczny - 100 %");
  type_date(w.second_box(), "2023.12.22");  // 14 days apart
  EXPECT_EQ(w.line(1).text(), "Cykl psychiczny -   0 %");
  EXPECT_EQ(w.bar(1).width(), 0);
  type_date(w.first_box(), "2024.02.01");  // after today: the bars stay
  EXPECT_EQ(w.line(1).text(), "Cykl psychiczny -   0 %");
}

class AddressDialogTest : public WindowsTest {
 protected:
  AddressDialogTest() {
    const auto firm = fields({"KOD,N,6", "NAZWA_1,C,50", "NAZWA_2,C,50", "E_MAIL,C,64"});
    table("ODBIORCY", "ODB", firm,
          {{{"kod", Value(5)},
            {"nazwa_1", Value("Hurtownia")},
            {"nazwa_2", Value("Północ")},
            {"e_mail", Value("h@p.pl")}}});
    const auto person = fields({"KOD,N,6", "NAZWISKO,C,50", "IMIE,C,50", "E_MAIL,C,64"});
    table("PRAC", "PRAC", person,
          {{{"kod", Value(1)}, {"nazwisko", Value("Nowak")}},
           {{"kod", Value(2)},
            {"nazwisko", Value("Kowal")},
            {"imie", Value("Jan")},
            {"e_mail", Value("jan@firma.pl")}}});
    table("KONTAKTY", "KNTK", person,
          {{{"kod", Value(5)}, {"nazwisko", Value("Wiśniewska")}, {"imie", Value("Ewa")}}});
  }
  std::string text(AddressDialog& d, const char* name) {
    return text::rtrim(d.field(name).text().toStdString());
  }
};

TEST_F(AddressDialogTest, AnEmployeeIsAddedWithItsOwnCodeEachTimeAsked) {
  AddressDialog& d = *new AddressDialog(cx, "P", 2);
  EXPECT_EQ(d.windowTitle(), "Dodaj do listy adresowej");
  EXPECT_EQ(text(d, "pole_kod"), "2");
  EXPECT_EQ(text(d, "pole_adres"), "jan@firma.pl");
  EXPECT_EQ(text(d, "pole_nazwisko"), "Kowal");
  EXPECT_EQ(text(d, "pole_imie"), "Jan");
  EXPECT_EQ(text(d, "pole_typ"), "P");
  EXPECT_TRUE(d.field("pole_adres").isReadOnly());
  EXPECT_EQ(s().area_of("PRAC"), s().current());
  EXPECT_EQ(s().recno("PRAC"), 2u);
  EXPECT_TRUE(d.add());
  AddressDialog& again = *new AddressDialog(cx, "P", 2);
  EXPECT_TRUE(again.add());
  EXPECT_EQ(s().area_of("A_LST"), s().current());
  ASSERT_EQ(s().reccount("A_LST"), 2u) << "no look for duplicates";
  s().go(2, "A_LST");
  EXPECT_EQ(s().field("A_LST", "kod")->number(), 2);
  EXPECT_EQ(text::rtrim(s().field("A_LST", "typ")->text()), "P");
}

TEST_F(AddressDialogTest, AContactPersonCarriesItsContractorsCodeAndFirmsTheirNameLines) {
  AddressDialog& k = *new AddressDialog(cx, "K", 1);
  EXPECT_EQ(text(k, "pole_kod"), "5");
  EXPECT_EQ(text(k, "pole_nazwisko"), "Wiśniewska");
  AddressDialog& o = *new AddressDialog(cx, "O", 1);
  EXPECT_EQ(text(o, "pole_nazwisko"), "Hurtownia");
  EXPECT_EQ(text(o, "pole_imie"), "Północ");
  AddressDialog& x = *new AddressDialog(cx, "X", 1);
  EXPECT_EQ(text(x, "pole_kod"), "0");
  EXPECT_EQ(text(x, "pole_adres"), "");
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  x.open_modeless();
  QApplication::sendEvent(&x, &esc);
  EXPECT_EQ(s().area_of("A_LST"), 0) << "Esc adds nothing";
}

TEST_F(WindowsTest, TheReportViewerShowsRaportTxt) {
  v().declare("pd_tppl", Value("N"));
  testkit::write_file(data / "RAPORT.TXT", "\r\n\x1b(s3BZazolc\x1b(s0B\r\nkoniec");
  TextViewer* w = open_text_viewer(cx, data / "RAPORT.TXT");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "RAPORT.TXT");
  EXPECT_EQ(w->view().toPlainText(), "\nZazolc\nkoniec");
  EXPECT_TRUE(w->view().isReadOnly());
  EXPECT_EQ(cx.windows->find("raport_obj"), w);
}

}  // namespace
}  // namespace qel::shell::services
