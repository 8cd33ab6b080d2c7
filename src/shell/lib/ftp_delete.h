// Deleting one file on an FTP host, the routine of the FTP library that the
// transfer settings (CON_PAR.MEM: con_name, con_uid, con_pwd, con_fol) are
// used with. The password goes to the connection only, never into a command
// line or a message.
#pragma once
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::lib {

struct FtpTarget {
  std::string host;  // "name" or "name:port"
  std::string user;
  std::string password;
  std::string remote_file;  // path on the host
  int timeout_s = 30;
};

// FptDelete(host, user, password, remote file): connects, deletes the file
// and closes; false when the connection or the deletion fails. When the
// FTP library cannot be used, "Brak dostępu do biblioteki WinInet.Dll" is
// shown titled "Nic z tego..." for 4 seconds.
bool ftp_delete(Context& cx, const FtpTarget& t);

// del_ftp(file): the file in the remote folder con_fol of the host con_name,
// as the user con_uid with the password con_pwd.
bool del_ftp(Context& cx, std::string_view file);

}  // namespace qel::shell::lib
