// The category dictionary get_ktrg driven offscreen: its kind's rows only,
// rights for new and corrected categories, an existing code replaced after
// the question, descriptions cut to 20, and glob_kat.
#include "contractors/pickers/categories_window.h"

#include <QPushButton>

#include "contractors/contractors_fixture.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

class Categories : public testing::ContractorsTest {};

TEST_F(Categories, KindRowsRightsReplacementAndTheChoice) {
  cx_.vars->set("has_status", Value("S"));
  {
    GetKtrgWindow w(cx_, "C");
    EXPECT_EQ(w.windowTitle().toStdString(), "KATEGORIE - LUDZIE");
    w.open_modal();
    EXPECT_FALSE(w.button("bt_nowa")->isEnabled());
    EXPECT_FALSE(w.button("bt_ok")->isEnabled());  // an empty list
    w.button("bt_rezygnacja")->click();
  }
  EXPECT_EQ(cx_.vars->get("glob_kat").number(), 0);
  row("KTRG", {{"rodzaj", Value("F")}, {"kod", Value(4)}, {"opis", Value("firmowa")}});
  cx_.vars->set("has_status", Value("D"));
  GetKtrgWindow w(cx_, "C");
  w.open_modal();
  EXPECT_EQ(w.box("pole_kod")->value(), "0");  // the firms' category is not in the list
  w.button("bt_nowa")->click();
  w.box("pole_kod")->setText("4");
  w.box("pole_opis")->setText("pierwsza osoba");
  w.button("bt_zapisz")->click();
  w.button("bt_nowa")->click();
  w.box("pole_kod")->setText("4");
  w.box("pole_opis")->setText("klient stały i bardzo ważny");
  dialogs_->answer(ui::Answer::Yes);
  w.button("bt_zapisz")->click();
  EXPECT_EQ(dialogs_->last().text, "Podany kod kategorii już istnieje, zastąpić?");
  EXPECT_EQ(w.box("pole_opis")->value(), "klient stały i bardz");
  w.button("bt_ok")->click();
  EXPECT_EQ(cx_.vars->get("glob_kat").number(), 4);
  EXPECT_EQ(column("KTRG", "kod").size(), 2u);  // the filter is gone: both kinds again
}

}  // namespace
}  // namespace qel::contractors
