// The user administration window get_users ("Definiowanie listy
// użytkowników systemu ..."): first only the general password's prompt;
// for the right password the list of KODY, the boxes of the selected user
// and the buttons "Dopisz nowego", "Edytuj", "Zapisz do bazy", "Usuń hasło",
// "BLOKADA", "Wydrukuj", "?", "Zakończ" (Esc too); a wrong one closes it.
// The boxes are read-only while browsing; adding and editing open those the
// mode allows. The layout is get_users_window.ui; what the buttons do is
// UserAdmin's.
#pragma once
#include <QPointer>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/window.h"
#include "shell/users/user_admin.h"

class QLabel;
class QPushButton;

namespace Ui {
class GetUsersWindow;
}
namespace qel {
class Context;
}
namespace qel::ui {
class AliasGridSource;
class GridView;
class TextBox;
}  // namespace qel::ui

namespace qel::shell::users {

class GetUsersWindow : public ui::Window {
  Q_OBJECT

 public:
  // `stm`: the caption's suffix; its first three characters are the system code printed.
  GetUsersWindow(Context& cx, const std::string& stm, QWidget* parent = nullptr);
  ~GetUsersWindow() override;

  // False when KODY could not be opened (the window is then not shown).
  bool opened() const { return opened_; }
  bool unlocked() const { return unlocked_; }
  ui::TextBox* password_box() const { return password_; }
  ui::TextBox* box(const std::string& name) const;
  QPushButton* button(const std::string& name) const;
  ui::GridView* grid() const { return grid_; }
  QLabel* info_line(int n) const;  // 1 name, 2 last login, 3 password

  // Reached by name from scripts too (o.dopisz()).
  Q_INVOKABLE void general_password();
  Q_INVOKABLE void select_user();
  Q_INVOKABLE void dopisz();
  Q_INVOKABLE void edytuj();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void usun_haslo();
  Q_INVOKABLE void blokada();
  Q_INVOKABLE void wydrukuj();
  Q_INVOKABLE void pomoc();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void build();
  void build_grid();
  void connect_controls();
  void browsing();
  void editable(std::initializer_list<const char*> names);
  void show_form(const UserForm& f);
  UserForm read_form() const;
  void login_typed();

  Context& cx_;
  UserAdmin admin_;
  std::unique_ptr<Ui::GetUsersWindow> ui_;  // the layout (get_users_window.ui)
  std::string system_code_;
  bool opened_ = false;
  bool unlocked_ = false;
  bool filling_ = false;
  bool selected_ = false;  // a user was selected in the list
  ui::TextBox* password_ = nullptr;
  QLabel* prompt_ = nullptr;
  QWidget* body_ = nullptr;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  std::map<std::string, ui::TextBox*> boxes_;
  std::map<std::string, QPushButton*> buttons_;
  QLabel* info_[3] = {};
};

// SYS_KODY(stm): the window shown modally, unless the data folder has no
// KODY.DBF (a message, nothing else). Without windows nothing is shown.
bool sys_kody(Context& cx, const std::string& stm);

}  // namespace qel::shell::users
