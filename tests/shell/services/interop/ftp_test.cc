// FTP transfers against an FTP server of python3-pyftpdlib on 127.0.0.1,
// started by the test on a free port: a user who may write and one who may
// only read and list.
#include "shell/services/ftp.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "platform/text/codepage.h"
#include "services_fixture.h"
#include "shell/services/ftp_listing.h"

extern char** environ;

namespace qel::shell::services {
namespace {

constexpr const char* kServer = R"(import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
auth = DummyAuthorizer()
auth.add_user("qel", "tajne haslo", sys.argv[1], perm="elradfmwMT")
auth.add_user("gosc", "gosc", sys.argv[1], perm="elr")
FTPHandler.authorizer = auth
FTPHandler.auth_failed_timeout = 0.05
server = FTPServer(("127.0.0.1", 0), FTPHandler)
with open(sys.argv[2] + ".part", "w") as f:
    f.write(str(server.socket.getsockname()[1]))
import os
os.rename(sys.argv[2] + ".part", sys.argv[2])
server.serve_forever(timeout=0.2)
)";

class FtpTest : public ServicesTest {
 protected:
  FtpTest() {
    root = tmp.path() / "ftp";
    std::filesystem::create_directories(root / "sub" / "glebiej");
    testkit::write_file(root / "a.txt", "pierwszy\r\nplik\r\n");
    testkit::write_file(root / "sub" / "raport 1.pdf", std::string("%PDF\0\x01\xff", 7));
    testkit::write_file(root / "sub" / "glebiej" / "c.dat", "cc");
    start_server();
  }
  ~FtpTest() override {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      int status = 0;
      ::waitpid(pid, &status, 0);
    }
  }

  void start_server() {
    const auto script = tmp.path() / "serwer.py";
    const auto port_file = tmp.path() / "port";
    testkit::write_file(script, kServer);
    const std::string log = (tmp.path() / "serwer.log").string();
    std::vector<std::string> args = {"/usr/bin/python3", script.string(), root.string(),
                                     port_file.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ASSERT_EQ(rc, 0) << "python3 could not be started";
    for (int i = 0; i < 200 && !std::filesystem::exists(port_file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(port_file)) << testkit::read_file(log);
    host = "127.0.0.1:" + testkit::read_file(port_file);
  }

  FtpServer writer() { return {host, "qel", "tajne haslo", 10}; }
  FtpServer reader() { return {host, "gosc", "gosc", 10}; }
  std::vector<std::string> notices() {
    std::vector<std::string> out;
    for (const auto& s : dialogs->shown())
      if (s.kind == ui::Shown::Kind::Notice) out.push_back(s.text);
    return out;
  }

  std::filesystem::path root;
  pid_t pid = 0;
  std::string host;
};

TEST_F(FtpTest, DownloadReplacesAnExistingLocalFile) {
  testkit::write_file(data / "a.txt", "stara zawartosc, dluzsza niz nowa");
  ASSERT_TRUE(ftp_get(cx, writer(), " a.txt ", (data / "a.txt").string(), kFtpBinary));
  EXPECT_EQ(testkit::read_file(data / "a.txt"), "pierwszy\r\nplik\r\n");
  const auto n = notices();
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[0], "Transfer pliku: a.txt do: " + (data / "a.txt").string() + "...");
  EXPECT_EQ(n[1], "Gotowe...");
}

TEST_F(FtpTest, AMissingRemoteFileLeavesTheLocalOneAlone) {
  testkit::write_file(data / "b.txt", "moje");
  EXPECT_FALSE(ftp_get(cx, writer(), "brak.txt", (data / "b.txt").string(), kFtpBinary));
  EXPECT_EQ(testkit::read_file(data / "b.txt"), "moje");
  EXPECT_EQ(notices().back(), "Nie można pobrać wskazanego pliku...");
}

TEST_F(FtpTest, UploadKeepsEveryByteAndNamesWithBlanks) {
  const std::string bytes = std::string("binarne\0\r\n\xff dane", 16);
  testkit::write_file(data / "wyslij.bin", bytes);
  ASSERT_TRUE(
      ftp_put(cx, writer(), (data / "wyslij.bin").string(), "sub/nowy plik #1.bin", kFtpBinary));
  EXPECT_EQ(testkit::read_file(root / "sub" / "nowy plik #1.bin"), bytes);
  EXPECT_EQ(notices().back(), (data / "wyslij.bin").string() + " transfer zakończony.");
}

TEST_F(FtpTest, AnUploadTheServerRefusesIsAFailure) {
  testkit::write_file(data / "x.txt", "x");
  EXPECT_FALSE(ftp_put(cx, reader(), (data / "x.txt").string(), "x.txt", kFtpBinary));
  EXPECT_FALSE(std::filesystem::exists(root / "x.txt"));
}

TEST_F(FtpTest, AFailedLoginIsSaidInABox) {
  FtpServer wrong = writer();
  wrong.password = "zle";
  EXPECT_FALSE(ftp_get(cx, wrong, "a.txt", (data / "a.txt").string(), kFtpBinary));
  EXPECT_EQ(dialogs->last().text, "Brak połączenia z serwerem: " + host);
  EXPECT_EQ(dialogs->last().title, "Nic z tego...");
  EXPECT_EQ(dialogs->last().timeout_ms, 4000);
  EXPECT_EQ(connect2ftp(cx, wrong), nullptr);
  EXPECT_EQ(dialogs->last().text, "Brak dostępu do serwera: " + host);
  EXPECT_NE(connect2ftp(cx, writer()), nullptr);
}

TEST_F(FtpTest, FoldersAreMadeOnlyWhereTheServerAllows) {
  EXPECT_TRUE(ftp_create_dir(cx, writer(), "nowy"));
  EXPECT_TRUE(std::filesystem::is_directory(root / "nowy"));
  EXPECT_TRUE(ftp_create_dir(cx, writer(), "nowy")) << "a folder that is there already";
  EXPECT_FALSE(ftp_create_dir(cx, reader(), "zabroniony"));
  EXPECT_FALSE(std::filesystem::exists(root / "zabroniony"));
}

TEST_F(FtpTest, ListingFillsTheResultCursorAndAScanEntersEveryFolder) {
  auto listing = FtpListing::init(cx, writer(), "");
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(st().ftp_session.get(), &listing->connection()) << "published as osession";
  EXPECT_EQ(listing->get_current_dir(), "/");
  ASSERT_TRUE(listing->enum_files());
  EXPECT_EQ(s().area_of(kListingCursor), s().current());
  ASSERT_EQ(s().reccount(kListingCursor), 2u);
  std::map<std::string, std::pair<bool, bool>> rows;  // name -> isfile, processed
  for (s().go_top(kListingCursor); !s().eof(kListingCursor); s().skip(1, kListingCursor)) {
    const std::string name = text::rtrim(s().field(kListingCursor, "fpath")->text());
    rows[name] = {s().field(kListingCursor, "isfile")->logical(),
                  s().field(kListingCursor, "processed")->logical()};
    EXPECT_EQ(s().field(kListingCursor, "filecount")->number(), 1);
    EXPECT_EQ(s().field(kListingCursor, "dircount")->number(), 1);
    if (name == "a.txt") {
      EXPECT_EQ(s().field(kListingCursor, "filesize")->number(), 16);
      EXPECT_EQ(s().field(kListingCursor, "fileattr")->number(), 128);
    } else {
      EXPECT_EQ(s().field(kListingCursor, "fileattr")->number(), 16);
    }
  }
  EXPECT_EQ(rows["a.txt"], (std::pair{true, true}));
  EXPECT_EQ(rows["sub"], (std::pair{false, false})) << "a folder stays open until entered";

  s().close(s().area_of(kListingCursor));  // ScanFiles lists the first folder itself
  listing->scan_files();
  std::vector<std::string> names;
  for (s().go_top(kListingCursor); !s().eof(kListingCursor); s().skip(1, kListingCursor)) {
    names.push_back(text::rtrim(s().field(kListingCursor, "fpath")->text()));
    EXPECT_TRUE(s().field(kListingCursor, "processed")->logical()) << names.back();
    EXPECT_FALSE(s().field(kListingCursor, "accesserr")->logical()) << names.back();
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "c.dat", "glebiej", "raport 1.pdf", "sub"}));
  EXPECT_EQ(listing->next_node(), -1);
  EXPECT_EQ(listing->get_current_dir(), "/sub/glebiej");
}

TEST_F(FtpTest, AFolderThatCannotBeEnteredIsMarkedAsAnAccessError) {
  auto listing = FtpListing::init(cx, writer(), "");
  ASSERT_NE(listing, nullptr);
  ASSERT_TRUE(listing->enum_files());
  std::filesystem::remove_all(root / "sub");
  EXPECT_EQ(listing->next_node(), 0);
  s().go_top(kListingCursor);
  while (text::rtrim(s().field(kListingCursor, "fpath")->text()) != "sub")
    s().skip(1, kListingCursor);
  EXPECT_TRUE(s().field(kListingCursor, "processed")->logical());
  EXPECT_TRUE(s().field(kListingCursor, "accesserr")->logical());
  EXPECT_EQ(listing->next_node(), -1);
  EXPECT_EQ(listing->get_current_dir(), "/");
}

TEST_F(FtpTest, APatternPicksFilesAndAnEmptyFolderListsNothing) {
  std::filesystem::create_directories(root / "pusty");
  auto listing = FtpListing::init(cx, writer(), "sub/", "*.pdf");
  ASSERT_NE(listing, nullptr);
  ASSERT_TRUE(listing->enum_files());
  EXPECT_EQ(s().reccount(kListingCursor), 2u) << "raport 1.pdf and the folder glebiej";
  auto empty = FtpListing::init(cx, writer(), "pusty");
  s().close(s().area_of(kListingCursor));
  ASSERT_TRUE(empty->enum_files());
  EXPECT_NE(s().area_of(kListingCursor), 0) << "created without rows";
  EXPECT_EQ(s().reccount(kListingCursor), 0u);
  empty->scan_files();
  EXPECT_EQ(empty->next_node(), -1);
}

TEST_F(FtpTest, DownloadsOverTheListingsConnectionTakesOnlyPlainNames) {
  auto listing = FtpListing::init(cx, writer(), "");
  ASSERT_NE(listing, nullptr);
  listing->enum_files();
  ASSERT_EQ(listing->next_node(), 1);  // into sub
  const auto local = tmp.path() / "pobrane";
  std::filesystem::create_directories(local);
  downloads(cx, "raport 1.pdf", local.string() + "/");
  EXPECT_TRUE(v().get("llsuccess").logical());
  EXPECT_EQ(testkit::read_file(local / "raport 1.pdf"), std::string("%PDF\0\x01\xff", 7));
  downloads(cx, "../a.txt", local.string() + "/");
  EXPECT_FALSE(v().get("llsuccess").logical());
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "a.txt"));
  listing.reset();
  EXPECT_EQ(st().ftp_session, nullptr) << "Destroy closes the connection";
}

}  // namespace
}  // namespace qel::shell::services
