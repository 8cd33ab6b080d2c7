// The user administration of get_users apart from its window: the users of
// KODY listed in login order, one shown in the boxes of a UserForm, added
// (mode "N") or edited (mode "K", public stat_kor), blocked at once with
// "BLOKADA", or stripped of the password so that the next login sets a new
// one. Users are never deleted here.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::shell::users {

// The window's boxes.
struct UserForm {
  std::string kod, imie, nazwisko;
  double nr_prac = 0;
  std::string acc_mod;
  double kasa = 0;
  std::string info, serwis, magazyn;
  double rabat_t = 0, rabat_u = 0;
  std::string folder = "c:\\", folder_prt, lang = "PL", user_down;
};

// The information lines of the shown user.
struct UserInfo {
  std::string name, last_login, password;
  bool has_password = false;
};

enum class SaveResult { Saved, Exists, NoUser, Failed, TooLong };

inline constexpr const char* kDefaultDownloads = "c:\\users\\public\\downloads";

class UserAdmin {
 public:
  explicit UserAdmin(Context& cx);

  // Opening: KODY open (else the message, false), login order, a first
  // record without a login deleted; edit mode "N".
  bool open();
  // The general password typed (at most four characters, trimmed, upper case).
  bool general_password(const std::string& typed) const;

  // The current record in the boxes, and its information lines.
  UserForm shown() const;
  UserInfo info() const;
  // The login box changed: the user it names becomes current (true), else
  // nothing is found and `f` shows the emptied values.
  bool typed_login(UserForm& f);
  // "Dopisz nowego": the boxes of a new user; the printer folder, download
  // folder and language stay as `shown` had them.
  UserForm blank(const UserForm& shown);
  // "Zapisz do bazy" in the edit mode of stat_kor.
  SaveResult save(const UserForm& f);
  // "Usuń hasło" on the current record.
  bool delete_password();
  // "BLOKADA": true when the current record is the user of `login` and was blocked.
  bool block(const std::string& login);

  char mode() const;
  void set_mode(char m);

 private:
  void write_fields(const UserForm& f);

  Context& cx_;
};

}  // namespace qel::shell::users
