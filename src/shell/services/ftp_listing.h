// The remote folder listing `TftpDir`: one row per entry in the result
// cursor csResult (fpath C(250) the name, fileattr the Windows attributes
// — 16 a folder, 128 a file — filecount and dircount the files and folders
// of the listing that met the entry, filesize, isfile, processed, accesserr).
// A folder's row stays open until NextNode enters it; ScanFiles walks every
// folder reached that way. The pattern picks files ("*.*" all of them);
// folders are listed whatever their names, so that a scan can enter them.
// Creating the object publishes its connection as osession.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "shell/services/ftp_connection.h"

namespace qel {
class Context;
}

namespace qel::shell::services {

inline constexpr const char* kListingCursor = "CSRESULT";

class FtpListing {
 public:
  // Init(host, user, password, folder, pattern); null when no connection
  // could be had (the object is not created).
  static std::unique_ptr<FtpListing> init(Context& cx, FtpServer server, std::string folder,
                                          std::string pattern = "*.*");
  ~FtpListing();  // Destroy

  const std::string& my_fol() const { return my_fol_; }
  const std::string& plk_typ() const { return plk_typ_; }
  FtpConnection& connection() { return *conn_; }

  // The current remote folder; "#error#" when it cannot be had.
  std::string get_current_dir() const;
  // Lists the current folder + my_fol into csResult (created when missing)
  // and leaves csResult selected; false when the folder cannot be listed.
  bool enum_files();
  // Enters the folder of the first open row: -1 none left, 0 it could not
  // be entered (marked processed and accesserr), 1 entered.
  int next_node();
  // enum_files, then next_node / enum_files until none is left.
  void scan_files();

 private:
  FtpListing(Context& cx, std::shared_ptr<FtpConnection> c, std::string folder,
             std::string pattern);
  bool ensure_cursor();

  Context& cx_;
  std::shared_ptr<FtpConnection> conn_;
  std::string my_fol_;
  std::string plk_typ_;
  std::map<uint32_t, std::string> listed_in_;  // row -> the folder its listing read
};

}  // namespace qel::shell::services
