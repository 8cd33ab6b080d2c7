// Contact persons with their search keys and consents, contracts with
// their numbers and checks, and the zone dictionary's save.
#include "contractors/records/contacts.h"
#include "contractors/contractors_fixture.h"
#include "contractors/records/contracts.h"
#include "contractors/records/zones.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

// Calls the contact, contract and zone functions without their windows and reads the tables back.
// A person is built in memory, checked and saved, with record 0 for a new one or a record number
// for a correction; that number comes from building the contact list and asking for its current
// row. A contract takes its proposed number when it is named, not when it is saved, which leaves
// room for another station in between. Answers to questions are set before the call that asks
// them.
class Contacts : public testing::ContractorsTest {
 protected:
  Person person(const char* tel, const char* mobile, const char* mail) {
    Person p;
    p.imie = "Anna";
    p.nazwisko = "Nowak";
    p.telefon = tel;
    p.komorka = mobile;
    p.e_mail = mail;
    return p;
  }
  // Collects the keys in scan order, and the caller compares them in that order, so a change in
  // the order of writing shows up as a failure.
  std::vector<std::string> keys_of(double code) {
    std::vector<std::string> out;
    s().scan(*s().area("KLUCZE"), [&] {
      if (trade::num(s(), "KLUCZE", "kod_cent") == code) out.push_back(text_of("KLUCZE", "klucz"));
      return true;
    });
    return out;
  }
};

TEST_F(Contacts, SaveWritesKeysOnceAndTheCardsConsents) {
  customer(42, {{"zgoda", Value("N")}});
  Person p = person("+48 (22) 123-45-67", "600 700 800", " Biuro.Handel@Firma.PL ");
  // This is the one consent stated, and it turns the card's zgoda from the seeded N into T.
  p.zgody[4] = Tri::Yes;
  p.vip = 1;
  std::string focus;
  ASSERT_TRUE(check_person(cx_, p, focus));
  ASSERT_TRUE(save_person(cx_, "O", 42, p, 0));
  // A phone key is the last nine digits reversed: +48 (22) 123-45-67 has the digits 48221234567,
  // the last nine are 221234567, and the key is 765432122. The mail key is trimmed and put in
  // lower case.
  EXPECT_EQ(keys_of(42),
            (std::vector<std::string>{"biuro.handel@firma.pl", "765432122", "008007006"}));
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(42, 6))));
  EXPECT_EQ(text_of("ODB", "zgoda"), "T");
  EXPECT_EQ(text_of("ODB", "zgoda_2"), "");  // not stated stays blank

  // Saved again as a correction: no second key, the VIP value follows.
  ASSERT_EQ(build_contact_list(cx_, "O", 42), 1);
  const double rekord = row_record(cx_);
  EXPECT_EQ(text_of("KN_TP", "imie"), "Anna");
  p.vip = -1;
  ASSERT_TRUE(save_person(cx_, "O", 42, p, rekord));
  EXPECT_EQ(keys_of(42).size(), 3u);
  // Goes back by record number, since the save may have left another record current.
  s().go(static_cast<uint32_t>(rekord), "KNTK");
  EXPECT_EQ(text_of("KNTK", "user_log"), "");
  EXPECT_EQ(text_of("KNTK", "user_upd"), "JK");
}

TEST_F(Contacts, ChecksCountDigitsAndAskForMissingNumbers) {
  std::string focus;
  // Ten characters but only eight digits: blanks do not count towards the nine, and the message
  // gives the 8.
  EXPECT_FALSE(check_person(cx_, person("22 123 456", "600700800", "a@b"), focus));
  EXPECT_EQ(focus, "telefon");
  EXPECT_EQ(
      dialogs_->last().text,
      "Telefon stacjonarny powinien mieć wraz z prefiksem co najmniej 9 znaków a ma tylko: 8...");
  // A missing number is a question, not an error. No sends the user back to komorka, while Yes
  // lets the check go on, so the next call stops at the address without an @.
  dialogs_->answer(ui::Answer::No);
  EXPECT_FALSE(check_person(cx_, person("", "", "a@b"), focus));
  EXPECT_EQ(focus, "komorka");
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_FALSE(check_person(cx_, person("", "", "ab"), focus));
  EXPECT_EQ(focus, "e_mail");
  EXPECT_TRUE(female_name("Ewa "));
  EXPECT_FALSE(female_name("Jan"));
}

TEST_F(Contacts, CorrectionWithoutRegistrationIsStampedAndPrintsStampOnce) {
  // Seeded with login fields but no registration stamp; the correction must fill in the stamp and
  // leave user_log as it was.
  row("KNTK", {{"rodzaj", Value("O")},
               {"kod", Value(5)},
               {"imie", Value("Jan")},
               {"user_log", Value("JANK")},
               {"user_pas", Value("tajne")}});
  ASSERT_EQ(build_contact_list(cx_, "O", 5), 1);
  const double rekord = row_record(cx_);
  ASSERT_TRUE(save_person(cx_, "O", 5, person_of_row(cx_), rekord));
  s().go(static_cast<uint32_t>(rekord), "KNTK");
  EXPECT_EQ(text_of("KNTK", "user_rej"), "S_AU");
  EXPECT_EQ(trade::num(s(), "KNTK", "prac_rej"), -1);
  EXPECT_EQ(text_of("KNTK", "user_log"), "JANK");
  stamp_consent_print(cx_, rekord);
  const DateTime first = trade::val(s(), "KNTK", "time_rod").datetime();
  // Moves the clock so that the second print has a different time: time_rod has to keep the first
  // one while time_rdr moves on.
  clock_->advance(60000);
  stamp_consent_print(cx_, rekord);
  s().go(static_cast<uint32_t>(rekord), "KNTK");
  EXPECT_EQ(trade::val(s(), "KNTK", "time_rod").datetime(), first);
  EXPECT_NE(trade::val(s(), "KNTK", "time_rdr").datetime(), first);
}

class Contracts : public testing::ContractorsTest {
 protected:
  Contract named(const char* kat) {
    Contract c;
    c.kontr_kat = kat;
    // The number is only proposed here; save_contract may raise it in the contract passed in.
    c.kontr_nr = next_contract_number(cx_);
    c.kontr_dt = clock_->today();
    return c;
  }
};

TEST_F(Contracts, NumbersCountDeletedOnesAndAnotherStationsNumberIsNotWrittenOver) {
  EXPECT_EQ(next_contract_number(cx_), 1);
  Contract a = named("ABC1234");
  ASSERT_EQ(save_contract(cx_, a, true), ContractSave::Saved);
  Contract b = named("ABC1235");
  EXPECT_EQ(b.kontr_nr, 2);
  dialogs_->answer(ui::Answer::Yes);
  // ABC1235 was named but never saved, so the record left current by the save, and deleted here,
  // is ABC1234.
  ASSERT_TRUE(delete_contract(cx_));
  EXPECT_EQ(next_contract_number(cx_), 2);  // only a deleted one: its count + 1

  // Proposed 2, but a station saved its number 2 meanwhile.
  Contract mine = named("MOJ0001");
  EXPECT_EQ(mine.kontr_nr, 2);
  // Written straight into the table after the proposal, as another station would do it. The save
  // must then move to 3 and leave this row alone, which the search for "obc" confirms.
  row("KNOT", {{"kontr_nr", Value(2)},
               {"kontr_dt", Value(mine.kontr_dt)},
               {"kontr_kat", Value("OBC0001")}});
  ASSERT_EQ(save_contract(cx_, mine, true), ContractSave::Saved);
  EXPECT_EQ(mine.kontr_nr, 3);
  ASSERT_TRUE(find_contract(cx_, "obc"));
  EXPECT_EQ(trade::num(s(), "KNOT", "kontr_nr"), 2);
  EXPECT_EQ(text_of("KNOT", "ktr_opis"), "");
}

TEST_F(Contracts, CodeChecksAndResults) {
  // Seven characters but with a blank inside; the next code has only five. "ab12345" passes and is
  // stored in capitals.
  Contract c = named("AB 1234");
  EXPECT_EQ(save_contract(cx_, c, true), ContractSave::BadCode);
  c.kontr_kat = "ab123";
  EXPECT_EQ(save_contract(cx_, c, true), ContractSave::BadCode);
  c.kontr_kat = "ab12345";
  customer(9, {{"nazwa", Value("KLIENT DZIEWIATY Z BARDZO DLUGA")}});
  c.kontrahent = 9;
  ASSERT_EQ(save_contract(cx_, c, true), ContractSave::Saved);
  EXPECT_EQ(text_of("KNOT", "kontr_kat"), "AB12345");
  // The customer's name is cut to 20 characters.
  EXPECT_EQ(text_of("KNOT", "ktr_opis"), "KLIENT DZIEWIATY Z B");
  EXPECT_EQ(save_contract(cx_, c, false), ContractSave::Saved);  // its own code passes
  Contract copy = named("AB12345");
  EXPECT_EQ(save_contract(cx_, copy, true), ContractSave::NotUnique);
  EXPECT_EQ(dialogs_->last().text, "Kod kategorii powinien być unikatowy, podaj lepszy...");
  // The failed search matters for the next call: the results written after it are seven blanks and
  // number 0, not the contract saved before.
  EXPECT_FALSE(find_contract(cx_, "zz"));
  write_contract_results(cx_);
  EXPECT_EQ(cx_.vars->get("glob_knot").text(), "       ");
  EXPECT_EQ(cx_.vars->get("glob_knot_nr").number(), 0);
  // Without a customer the description falls back to a fixed word.
  c.kontrahent = 0;
  save_contract(cx_, c, false);
  EXPECT_EQ(text_of("KNOT", "ktr_opis"), "nieznany");
}

// The last argument tells a new zone from a correction: as new, an existing code brings a question
// and No keeps the old row; as a correction, the row is overwritten. Names are cut to 40
// characters.
TEST_F(Contracts, ZonesSaveAskBeforeOverwriting) {
  EXPECT_EQ(save_zone(cx_, 0, "x", "", true), ZoneSave::Ignored);
  ASSERT_EQ(save_zone(cx_, 5, std::string(45, 'n'), "opis", true), ZoneSave::Saved);
  EXPECT_EQ(text_of("STF", "nazwa"), std::string(40, 'n'));
  dialogs_->answer(ui::Answer::No);
  EXPECT_EQ(save_zone(cx_, 5, "inna", "", true), ZoneSave::Kept);
  EXPECT_EQ(text_of("STF", "nazwa"), std::string(40, 'n'));
  EXPECT_EQ(save_zone(cx_, 5, "poprawiona", "", false), ZoneSave::Saved);
  EXPECT_EQ(text_of("STF", "nazwa"), "poprawiona");
}

}  // namespace
}  // namespace qel::contractors
