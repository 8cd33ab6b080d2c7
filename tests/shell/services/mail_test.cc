#include "shell/services/mail.h"

#include "services_fixture.h"

namespace qel::shell::services {
namespace {

class MailTest : public ServicesTest {};

TEST_F(MailTest, ArgumentsCarryRecipientsSubjectBodyAndAttachmentsUnchanged) {
  MailMessage m;
  m.to = {"a@b.pl", "", "-x@y.pl"};
  m.cc = {"c@d.pl"};
  m.subject = "Faktura \"1/2024\"; $(rm -rf ~)";
  m.body = "Dzień dobry,\nw załączeniu.";
  m.attachments = {"/tmp/f v.pdf"};
  EXPECT_EQ(mail_arguments("xdg-email", m),
            (std::vector<std::string>{"xdg-email", "--utf8", "--cc", "c@d.pl", "--subject",
                                      "Faktura \"1/2024\"; $(rm -rf ~)", "--body",
                                      "Dzień dobry,\nw załączeniu.", "--attach", "/tmp/f v.pdf",
                                      "a@b.pl", "mailto:-x@y.pl"}));
}

TEST_F(MailTest, TheMailProgramGetsTheMessage) {
  st().mail_program = recorder("mail").string();
  const auto att = tmp.path() / "faktura.pdf";
  testkit::write_file(att, "%PDF");
  MailMessage m{{"biuro@firma.pl"}, {}, "Temat", "Treść", {att}};
  ASSERT_TRUE(send_mail(cx, m));
  EXPECT_EQ(recorded_args("mail"),
            (std::vector<std::string>{"--utf8", "--subject", "Temat", "--body", "Treść", "--attach",
                                      att.string(), "biuro@firma.pl"}));
  EXPECT_EQ(cx.errors().count(), 0);
}

TEST_F(MailTest, NoMailProgramIsError1723) {
  st().mail_program = (tmp.path() / "nie-ma-takiego").string();
  EXPECT_FALSE(send_mail(cx, {{"a@b.pl"}, {}, "x", "", {}}));
  EXPECT_EQ(cx.errors().last().number, err::kMailClient);
  st().mail_program = "qel-no-such-mail-program";
  EXPECT_FALSE(send_mail(cx, {{"a@b.pl"}, {}, "x", "", {}}));
  EXPECT_EQ(cx.errors().last().number, err::kMailClient);
}

TEST_F(MailTest, AMailProgramThatFindsNoClientIsError1723Too) {
  st().mail_program = recorder("mail", 3).string();
  EXPECT_FALSE(send_mail(cx, {{"a@b.pl"}, {}, "x", "", {}}));
  EXPECT_EQ(cx.errors().last().number, err::kMailClient);
  st().mail_program = recorder("mail", 4).string();
  EXPECT_FALSE(send_mail(cx, {{"a@b.pl"}, {}, "x", "", {}}));
  EXPECT_EQ(cx.errors().last().number, err::kWriteError);
}

TEST_F(MailTest, AMissingAttachmentSendsNothing) {
  st().mail_program = recorder("mail").string();
  EXPECT_FALSE(send_mail(cx, {{"a@b.pl"}, {}, "x", "", {tmp.path() / "brak.pdf"}}));
  EXPECT_EQ(cx.errors().last().number, err::kFileNotFound);
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "mail.args"));
}

}  // namespace
}  // namespace qel::shell::services
