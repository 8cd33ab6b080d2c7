// The FTP transfer procedures: one file down (FtpGet) or up (FtpPut), a
// remote folder made (FtpCreateDir), a connection for the caller
// (connect2ftp) and a file fetched over the connection the last listing
// published (downloads). Their boxes are titled "Nic z tego..." and close
// after 4 seconds; their status texts are notices that stop nothing. The
// deletion FptDelete is the common library's (shell/lib/ftp_delete.h).
// Unlike the original library, a refused upload and a folder that could
// not be made report failure.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "shell/services/ftp_connection.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

// FtpGet(host, user, password, remote file, local file, type): true when
// the file was fetched (an existing local file is replaced).
bool ftp_get(Context& cx, FtpServer server, std::string remote, std::string local, int type);
// FtpPut(host, user, password, local file, remote file, type): true when
// the server took the file.
bool ftp_put(Context& cx, FtpServer server, std::string local, std::string remote, int type);
// connect2ftp(host, user, password): the open connection, or null after its message.
std::shared_ptr<FtpConnection> connect2ftp(Context& cx, FtpServer server);
// FtpCreateDir(host, user, password, folder): true when the folder is there afterwards.
bool ftp_create_dir(Context& cx, const FtpServer& server, const std::string& folder);
// downloads(file, local folder): fetches `file` of the current remote folder
// of osession into the local folder, text transfer; sets llsuccess. A name
// that is not a plain file name (separators, "." or "..") is refused.
void downloads(Context& cx, std::string_view file, std::string_view local_folder);

// Whether a name from a server listing may be used as a local file name.
bool plain_file_name(std::string_view name);

}  // namespace qel::shell::services
