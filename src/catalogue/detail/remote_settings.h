// The remote-stock connection settings pok_opc without its window: the
// group con_* of CON_PAR.MEM, the test of a connection and the saving.
//
// The password never stands in clear in the file: con_pwd holds it sealed
// under the installation key of qel.ini (the procedures crypt_wis and
// decrypt_wis, as the parts-catalogue password is kept), so that every
// workstation of the installation opens it. A clear value, as an older
// file holds it, is still used and is sealed at the next save. Neither the
// password nor the connection string is ever shown or logged.
#pragma once
#include <string>

#include "catalogue/main/stock_survey.h"

namespace qel {
class Context;
}

namespace qel::catalogue {

// The password of con_pwd in clear, from either form; empty when a sealed
// value does not open with this installation's key.
std::string remote_password(Context& cx);
// The settings the product card connects with.
RemoteSettings remote_settings(Context& cx);

// The longest password whose sealed form the settings keep.
size_t max_remote_password();

// "Test": opens a connection with the fields' values and closes it again.
struct ConnectionCheck {
  bool ok = false;
  long handle = 0;  // a running number of the connections opened, 0 on failure
  std::string status;
};
ConnectionCheck test_remote_connection(const RemoteSettings& r);

// "Zapisz": con_name, con_uid and the sealed con_pwd, then the whole group
// into CON_PAR.MEM. False (the user told) when the password cannot be sealed.
bool save_remote_settings(Context& cx, const RemoteSettings& r);

}  // namespace qel::catalogue
