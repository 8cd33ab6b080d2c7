#include <QApplication>
#include <QKeyEvent>

#include "platform/ui/window_registry.h"
#include "shell/services/help_window.h"
#include "shell/services/mail_window.h"
#include "windows_fixture.h"

namespace qel::shell::services {
namespace {

class HelpWindowTest : public WindowsTest {
 protected:
  HelpWindowTest() { v().declare("qel_help_dir", Value(std::string(QEL_SOURCE_DIR) + "/help")); }
};

TEST_F(HelpWindowTest, ATopicShowsItsTitleAndText) {
  HelpWindow* w = xot_help(cx, "REM");
  EXPECT_EQ(w->windowTitle(), "Informacje pomocnicze");
  EXPECT_FALSE(w->window_style().close_box);
  EXPECT_EQ(w->lab_opis().text(), "Obsługa remanentu");
  EXPECT_TRUE(w->pole_info().toPlainText().startsWith("OBSŁUGA REMANENTU"));
  EXPECT_TRUE(w->pole_info().isReadOnly());
  EXPECT_EQ(cx.windows->find("help_obj"), w);
}

TEST_F(HelpWindowTest, TheThreeStageAnalysisIsNotTheTwoStageOne) {
  const QString abc = xot_help(cx, "ABC")->pole_info().toPlainText();
  HelpWindow* w = xot_help(cx, "ABCXYZ");
  EXPECT_EQ(w->lab_opis().text(), "Analizator stanów optymalnych");
  EXPECT_NE(w->pole_info().toPlainText(), abc);
  EXPECT_TRUE(w->pole_info().toPlainText().contains("XYZ"));
}

TEST_F(HelpWindowTest, UnknownEmptyOrLowerCaseKeysFindNothing) {
  for (const char* key : {"NIEMA", "", "rem"}) {
    HelpWindow* w = xot_help(cx, key);
    EXPECT_EQ(w->lab_opis().text(), "") << key;
    EXPECT_EQ(w->pole_info().toPlainText(), "Brak informacji na podany temat...") << key;
  }
}

TEST_F(HelpWindowTest, OneHelpWindowAtATime) {
  QPointer<HelpWindow> lada = xot_help(cx, "LADA");
  HelpWindow* hasla = xot_help(cx, "HASLA");
  EXPECT_TRUE(lada.isNull() || !lada->isVisible()) << "the counter-sale help closed";
  EXPECT_EQ(hasla->lab_opis().text(), "Definiowanie indentyfikatorów i uprawnień");
  EXPECT_EQ(cx.windows->find("help_obj"), hasla);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(hasla, &esc);
  EXPECT_FALSE(hasla->isVisible());
}

class MailWindowTest : public WindowsTest {
 protected:
  MailWindowTest() {
    v().declare("qel_support_mail", Value("pomoc@qel.example"));
    v().declare("ap_name", Value("Tarmel-QEL"));
    v().declare("ap_ver", Value("v.2.72e"));
    v().declare("ver_dat", Value("2023.03.14"));
  }
  void type(QWidget* w, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
  }
};

TEST_F(MailWindowTest, FewerThanThreeTextsGiveTheDefaults) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"x@y.pl"}, {"x@y.pl", "temat"}}) {
    MailWindow* w = s_mail(cx, args);
    EXPECT_EQ(w->windowTitle(), "e-mail");
    EXPECT_EQ(w->recipient().text(), "pomoc@qel.example");
    EXPECT_EQ(w->subject().text(), "Uwagi do programu: Tarmel-QEL v.2.72e 2023.03.14");
    EXPECT_EQ(w->message().toPlainText(), "");
    EXPECT_EQ(w->sender().text(), "");
    EXPECT_TRUE(w->sender().isReadOnly());
  }
  MailWindow* w = s_mail(cx, {"a@b.pl", "T", "treść"});
  EXPECT_EQ(w->recipient().text(), "a@b.pl");
  EXPECT_EQ(w->message().toPlainText(), "treść");
}

TEST_F(MailWindowTest, TheAtSignEnablesSending) {
  MailWindow* w = s_mail(cx, {"", "T", ""});
  EXPECT_FALSE(w->send_button().isEnabled());
  w->recipient().setFocus();
  type(&w->recipient(), Qt::Key_A, "a");
  EXPECT_FALSE(w->send_button().isEnabled());
  type(&w->recipient(), Qt::Key_At, "@");
  EXPECT_TRUE(w->send_button().isEnabled());
}

TEST_F(MailWindowTest, SendingHandsTheMessageOverAndCloses) {
  st().mail_program = recorder("mail").string();
  MailWindow* w = s_mail(cx, {" a@b.pl; c@d.pl ", "", "Linia 1\nLinia 2"});
  w->send_button().click();
  EXPECT_EQ(recorded_args("mail"),
            (std::vector<std::string>{"--utf8", "--subject", "bez tytułu", "--body",
                                      "Linia 1\nLinia 2", "a@b.pl", "c@d.pl"}));
  EXPECT_EQ(w->session_id(), 1);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(MailWindowTest, WithoutAMailProgramTheWindowStaysWithItsTexts) {
  st().mail_program = (tmp.path() / "brak").string();
  MailWindow* w = s_mail(cx, {"a@b.pl", "Temat", "Treść"});
  EXPECT_FALSE(w->send());
  EXPECT_EQ(cx.errors().last().number, err::kMailClient);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->session_id(), 0);
  EXPECT_EQ(w->subject().text(), "Temat");
}

TEST_F(MailWindowTest, TheSenderAddressIsEditedButNeverUsed) {
  st().mail_program = recorder("mail").string();
  MailWindow* w = s_mail(cx, {"a@b.pl", "T", ""});
  w->edit_button().click();
  EXPECT_FALSE(w->sender().isReadOnly());
  EXPECT_TRUE(w->save_button().isEnabled());
  EXPECT_FALSE(w->send_button().isEnabled());
  EXPECT_FALSE(w->edit_button().isEnabled());
  w->sender().setText("ja@firma.pl");
  w->save_button().click();
  EXPECT_TRUE(w->sender().isReadOnly());
  EXPECT_TRUE(w->send_button().isEnabled());
  w->send_button().click();
  for (const std::string& a : recorded_args("mail"))
    EXPECT_EQ(a.find("ja@firma.pl"), std::string::npos);
}

TEST_F(MailWindowTest, EscInTheRecipientBoxEndsTheWindow) {
  MailWindow* w = s_mail(cx, {"a@b.pl", "T", ""});
  QApplication::setActiveWindow(w);
  w->recipient().setFocus();
  type(&w->recipient(), Qt::Key_Escape, "");
  EXPECT_FALSE(w->isVisible());
}

}  // namespace
}  // namespace qel::shell::services
