// pok_opc over unixODBC with the SQLite driver: the test of the fields'
// values (a DSN of the test's odbc.ini, a wrong one refused), the save
// sealing the password in CON_PAR.MEM and keeping the group's other
// values, a clear password of an older file still used and sealed at the
// next save, and "Rezygnacja" changing nothing.
#include "catalogue/detail/remote_settings.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <sstream>

#include "catalogue/detail/remote_settings_window.h"
#include "catalogue/picker/picker_fixture.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "shell/users/register_users.h"

namespace qel::catalogue {
namespace {

namespace settings = shell::settings;

// The fixture gives unixODBC a data source of its own and declares the CON_PAR group with known
// values. Tests then compare three places: the window's fields, the variables in memory and the
// bytes of CON_PAR.MEM.
class RemoteSettingsTest : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    // The installation key in a qel.ini of the test's own.
    shell::users::register_users(cx_.registry(), dir_.path() / "qel.ini");
    // The one data source, branches, is an SQLite file in the test's folder, so no server is
    // needed.
    std::ofstream(dir_.path() / "odbc.ini")
        << "[branches]\nDriver=" << driver().string()
        << "\nDatabase=" << (dir_.path() / "remote.db").string() << "\n";
    // unixODBC looks for the system odbc.ini in this folder, so the machine's own data sources
    // play no part.
    setenv("ODBCSYSINI", dir_.path().c_str(), 1);
    settings::declare_group(cx_, settings::groups::kConPar);
    // The window has no part in these four; they are here to show that a save writes them back
    // unchanged.
    for (auto [n, v] : {std::pair{"con_odz", Value("7")},
                        {"con_int", Value(5)},
                        {"con_qel", Value(1)},
                        {"con_tak", Value(2)}})
      cx_.vars->set(n, v);
  }
  // The environment belongs to the whole process and would go on pointing at this test's folder.
  void TearDown() override { unsetenv("ODBCSYSINI"); }
  // Tries the usual library folders. When none has the driver, the bare name is left for the
  // dynamic loader to find.
  static std::filesystem::path driver() {
    for (const char* d : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                          "/usr/lib/odbc", "/usr/lib64/odbc"})
      if (std::filesystem::exists(std::filesystem::path(d) / "libsqlite3odbc.so"))
        return std::filesystem::path(d) / "libsqlite3odbc.so";
    return "libsqlite3odbc.so";
  }
  // The raw bytes, so that a clear password can be searched for. A file that does not exist gives
  // an empty string too, which the tests use to tell that nothing was saved.
  std::string mem_file() {
    std::ifstream in(settings::file_in(cx_.data_dir(), "CON_PAR.MEM"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // A restart: the group declared with its defaults and read from the file.
  void restart() {
    // Declaring first puts the defaults back, so what is found afterwards comes from the file and
    // not from memory.
    settings::declare_group(cx_, settings::groups::kConPar);
    ASSERT_TRUE(settings::read_group(cx_, settings::groups::kConPar));
  }
  bool told(const std::string& text) {
    for (const ui::Shown& m : dialogs->shown())
      if (m.text == text) return true;
    return false;
  }
};

TEST_F(RemoteSettingsTest, TestOfTheFieldsValues) {
  RemoteSettingsWindow w(cx_);
  QLineEdit* status = w.field("pole_status");
  EXPECT_EQ(status->text().toStdString(), "wciśnij 'test' aby sprawdzić status połączenia...");
  EXPECT_EQ(w.field("pole_pwd")->echoMode(), QLineEdit::Password);
  // With the fields empty no connection is tried: there is a message and the status line keeps its
  // text.
  w.button("bt_test")->click();
  EXPECT_TRUE(
      told("Musisz najpierw zdefiniować połączenie do bazy MySQL zawierającej stany "
           "poszczególnych magazynów zdalnych..."));
  EXPECT_EQ(status->text().toStdString(), "wciśnij 'test' aby sprawdzić status połączenia...");

  struct Case {
    const char* dsn;
    const char* status;
    const char* closing;
  } cases[] = {{"nowhere", "nie mogę nawiązać połączenia...", "Weryfikacja negatywna..."},
               {"branches", "połączenie jest dostępne (", "Weryfikacja pozytywna..."}};
  for (const Case& c : cases) {
    w.field("pole_name")->setText(c.dsn);
    w.field("pole_uid")->setText("user");
    // A closing brace and a semicolon have a meaning in an ODBC connection string. The password
    // must be quoted there, or the rest of it would be read as further attributes.
    w.field("pole_pwd")->setText("se}cret;x");
    w.button("bt_test")->click();
    // Only the beginning is compared, because the text of a good connection goes on after the
    // bracket.
    EXPECT_TRUE(status->text().toStdString().starts_with(c.status)) << c.dsn;
    EXPECT_EQ(dialogs->last().text, c.closing);
    EXPECT_EQ(dialogs->last().title, "Skończyłem...");
    EXPECT_EQ(dialogs->last().timeout_ms, 4000);
  }
  // No dialog, of a failed test or a good one, may repeat the password.
  for (const ui::Shown& m : dialogs->shown()) EXPECT_EQ(m.text.find("se}cret"), std::string::npos);
  EXPECT_TRUE(mem_file().empty()) << "a test saves nothing";
}

TEST_F(RemoteSettingsTest, SaveSealsThePasswordAndKeepsTheGroup) {
  {
    RemoteSettingsWindow w(cx_);
    w.field("pole_name")->setText("branches");
    w.field("pole_uid")->setText("user");
    w.field("pole_pwd")->setText("se}cret");
    w.button("bt_zapisz")->click();
    EXPECT_EQ(w.field("pole_pwd")->text(), "se}cret") << "the window stays open as it was";
  }
  const std::string file = mem_file();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.find("se}cret"), std::string::npos);
  // The data source name is readable in the file, which shows that the search above would have
  // found a password stored in clear.
  EXPECT_NE(file.find("branches"), std::string::npos);
  restart();
  EXPECT_EQ(cx_.vars->get("con_odz").text(), "7");
  EXPECT_EQ(cx_.vars->get("con_int").number(), 5);
  EXPECT_EQ(cx_.vars->get("con_qel").number(), 1);
  EXPECT_EQ(cx_.vars->get("con_tak").number(), 2);
  // The variable keeps the sealed form after a restart; remote_password is what opens it, and the
  // window fills its field with the opened text.
  EXPECT_NE(cx_.vars->get("con_pwd").text(), "se}cret");
  EXPECT_EQ(remote_password(cx_), "se}cret");
  RemoteSettingsWindow again(cx_);
  EXPECT_EQ(again.field("pole_pwd")->text(), "se}cret");
  EXPECT_TRUE(test_remote_connection(remote_settings(cx_)).ok);
}

TEST_F(RemoteSettingsTest, AClearPasswordIsUsedAndSealedAtTheNextSave) {
  cx_.vars->set("con_name", Value("branches"));
  cx_.vars->set("con_uid", Value("user"));
  cx_.vars->set("con_pwd", Value("plain-pw"));
  // write_group stores the variables as they stand and seals nothing; sealing belongs to the
  // window's save.
  ASSERT_TRUE(settings::write_group(cx_, settings::groups::kConPar));  // as an older file holds it
  ASSERT_NE(mem_file().find("plain-pw"), std::string::npos);
  restart();
  EXPECT_EQ(remote_password(cx_), "plain-pw");
  EXPECT_TRUE(test_remote_connection(remote_settings(cx_)).ok);
  RemoteSettingsWindow w(cx_);
  // Nothing was edited: the window took the clear password from the settings when it was made, and
  // saving it back is enough to seal it.
  w.zapisz();
  EXPECT_EQ(mem_file().find("plain-pw"), std::string::npos);
  restart();
  EXPECT_EQ(remote_password(cx_), "plain-pw");
}

TEST_F(RemoteSettingsTest, RezygnacjaDropsTheEdit) {
  cx_.vars->set("con_name", Value("branches"));
  // On the heap because closing deletes the window. The QPointer turns null once that has
  // happened.
  RemoteSettingsWindow* w = new RemoteSettingsWindow(cx_);
  w->open_modeless();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  QPointer<RemoteSettingsWindow> alive(w);
  w->field("pole_name")->setText("other");
  w->field("pole_pwd")->setText("x");
  w->button("bt_rezygnacja")->click();
  QTest::qWait(0);
  // A deferred deletion waits in the event queue, so it is carried out here before the pointer is
  // checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull()) << "closing releases the window";
  EXPECT_EQ(cx_.vars->get("con_name").text(), "branches");
  EXPECT_EQ(cx_.vars->get("con_pwd").text(), "");
  EXPECT_TRUE(mem_file().empty());
}

TEST_F(RemoteSettingsTest, APasswordThatCannotBeSealedIsNotSaved) {
  RemoteSettingsWindow w(cx_);
  w.field("pole_name")->setText("branches");
  EXPECT_EQ(static_cast<size_t>(w.field("pole_pwd")->maxLength()), max_remote_password());
  // The field does not let anyone type more than the limit, so a password one character longer is
  // passed to the save directly. Refusal must leave both the file and the variables untouched, the
  // name included.
  EXPECT_FALSE(
      save_remote_settings(cx_, {"branches", "u", std::string(max_remote_password() + 1, 'p')}));
  EXPECT_TRUE(told("Nie mogę zabezpieczyć hasła - parametry nie zostały zapisane..."));
  EXPECT_TRUE(mem_file().empty());
  EXPECT_EQ(cx_.vars->get("con_name").text(), "");
}

}  // namespace
}  // namespace qel::catalogue
