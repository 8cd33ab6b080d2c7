// FptDelete against an FTP server of python3-pyftpdlib on this machine.
#include "shell/lib/ftp_delete.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "platform/core/context.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "testkit/temp_dir.h"

namespace qel::shell::lib {
namespace {

// Serves one folder to one user on a free port, printed first; ends by itself after a minute.
constexpr const char* kServer = R"(
import signal, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
signal.alarm(60)
a = DummyAuthorizer()
a.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm="elradfmw")
FTPHandler.authorizer = a
s = FTPServer(("127.0.0.1", 0), FTPHandler)
print(s.address[1], flush=True)
s.serve_forever()
)";

class FtpDelete : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(tmp.path() / "in");
    server.start("/usr/bin/python3",
                 {"-c", kServer, QString::fromStdString(tmp.path().string()), "qel", "sekret"});
    ASSERT_TRUE(server.waitForStarted(10000));
    ASSERT_TRUE(server.waitForReadyRead(20000)) << server.readAllStandardError().toStdString();
    port = QString(server.readLine()).trimmed().toStdString();
    ASSERT_FALSE(port.empty());
    vars::attach_vars(cx);
    dialogs = &ui::attach_scripted(cx);
  }
  void TearDown() override {
    server.kill();
    server.waitForFinished(5000);
  }
  testkit::TempDir tmp;
  QProcess server;
  std::string port;
  Context cx;
  ui::ScriptedDialogs* dialogs = nullptr;
};

TEST_F(FtpDelete, DeletesTheRemoteFile) {
  testkit::write_file(tmp.path() / "in" / "ZAM_1.TXT", "x");
  testkit::write_file(tmp.path() / "in" / "keep.txt", "x");
  EXPECT_TRUE(ftp_delete(cx, {"127.0.0.1:" + port, "qel", "sekret", "in/ZAM_1.TXT", 10}));
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "in" / "ZAM_1.TXT"));
  EXPECT_TRUE(std::filesystem::exists(tmp.path() / "in" / "keep.txt"));
  EXPECT_FALSE(ftp_delete(cx, {"127.0.0.1:" + port, "qel", "sekret", "in/ZAM_1.TXT", 10}));
  EXPECT_FALSE(ftp_delete(cx, {"127.0.0.1:" + port, "qel", "zle", "in/keep.txt", 10}));
  EXPECT_TRUE(std::filesystem::exists(tmp.path() / "in" / "keep.txt"));
  EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(FtpDelete, DelFtpTakesTheConnectionSettings) {
  testkit::write_file(tmp.path() / "in" / "A.ZMP", "x");
  cx.vars->declare("con_name", Value("127.0.0.1:" + port));
  cx.vars->declare("con_uid", Value("qel"));
  cx.vars->declare("con_pwd", Value("sekret"));
  cx.vars->declare("con_fol", Value("in\\"));
  EXPECT_TRUE(del_ftp(cx, "A.ZMP"));
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "in" / "A.ZMP"));
}

}  // namespace
}  // namespace qel::shell::lib
