#include "hosts/vault/connection_text.h"
#include "hosts/vault/database.h"
#include "hosts/vault/migrations.h"
#include "hosts/vault/sequences.h"
#include "hosts/vault/sha256.h"
#include "hosts/vault/vault_fixture.h"

namespace quintara::test {
namespace {

using namespace vault;

TEST(Sha256, GivesThePublishedDigests) {
  EXPECT_EQ(Sha256Text(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Text("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Text("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Text(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Passwords, GiveThePublishedDigests) {
  EXPECT_EQ(HexText(PasswordDigest("passwd", "salt", 1)),
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
  EXPECT_EQ(HexText(PasswordDigest("Password", "NaCl", 80000)),
            "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56");
  EXPECT_EQ(HexText(PasswordDigest(std::string(100, 'x'), "salt", 3)),
            "59bfa49750dd5462ce38370a1e7abe0736ff334cf1c2f0d84f23a03435d660d1");
}

TEST(Revisions, CountThroughTheAlphabetAndThroughDigits) {
  EXPECT_EQ(NextRevision("A"), "B");
  EXPECT_EQ(NextRevision("Z"), "AA");
  EXPECT_EQ(NextRevision("AZ"), "BA");
  EXPECT_EQ(NextRevision("ZZ"), "AAA");
  EXPECT_EQ(NextRevision("9"), "10");
  EXPECT_EQ(NextRevision("99"), "100");
}

TEST(Revisions, OfAnotherKindHaveNoNext) {
  for (const auto* revision : {"", "a", "A1", "-", "\xC3\x84"}) {
    EXPECT_THAT(FailureOf([&] { NextRevision(revision); }), FailsWith(failure::kInvalidCall)) << revision;
  }
}

TEST(ConnectionText, ThePasswordIsTakenOut) {
  EXPECT_EQ(PasswordIn("postgresql://host=x password=abc dbname=y"), "abc");
  EXPECT_EQ(WithoutPassword("postgresql://host=x password=abc dbname=y"), "postgresql://host=x dbname=y");
  EXPECT_EQ(PasswordIn("postgresql://password='a b\\'c' host=x"), "a b'c");
  EXPECT_EQ(WithoutPassword("postgresql://password='a b\\'c' host=x"), "postgresql://host=x");
  EXPECT_EQ(PasswordIn("postgresql://user:pw@host/db"), "pw");
  EXPECT_EQ(WithoutPassword("postgresql://user:pw@host/db"), "postgresql://user@host/db");
}

TEST(ConnectionText, BlanksSecondOnesAndOtherSecretsAreTakenOutToo) {
  EXPECT_EQ(PasswordIn("postgresql://host=x  password = abc"), "abc");
  EXPECT_EQ(WithoutPassword("postgresql://host=x  password = abc"), "postgresql://host=x");
  EXPECT_EQ(PasswordIn("postgresql://password=first\thost=x password='second'"), "second");
  EXPECT_EQ(WithoutPassword("postgresql://password=first\thost=x password='second'"), "postgresql://host=x");
  EXPECT_EQ(WithoutPassword("postgresql://sslpassword=key host=x"), "postgresql://host=x");
  EXPECT_EQ(WithoutPassword("postgresql://options='-c password=shown' host=x"),
            "postgresql://options='-c password=shown' host=x");
}

TEST(ConnectionText, ThePasswordOfAnAddressMayStandInItsParametersAndBeEncoded) {
  EXPECT_EQ(PasswordIn("postgresql://user@host/db?password=abc"), "abc");
  EXPECT_EQ(WithoutPassword("postgresql://user@host/db?password=abc"), "postgresql://user@host/db");
  EXPECT_EQ(WithoutPassword("postgresql://host/db?a=b&password=abc"), "postgresql://host/db?a=b");
  EXPECT_EQ(WithoutPassword("postgresql://host/db?password=abc&a=b"), "postgresql://host/db?a=b");
  EXPECT_EQ(WithoutPassword("postgresql://user:p@host/db?sslpassword=k&a=b"), "postgresql://user@host/db?a=b");
  EXPECT_EQ(PasswordIn("postgresql://user:a=b%40c@host/db"), "a=b@c");
  EXPECT_EQ(WithoutPassword("postgresql://user:a=b%40c@host/db"), "postgresql://user@host/db");
}

TEST(ConnectionText, NoMessageShowsAPassword) {
  EXPECT_EQ(WithoutSecretsOf("postgresql://user:a%40b@host", "no a@b, no a%40b"), "no ***, no ***");
  EXPECT_EQ(WithoutSecretsOf("postgresql://host=x", "the host x"), "the host x");
  for (const auto* connection :
       {"postgresql://host=x password=two words", "postgresql://password='words", "postgresql://user:words%ZZ@host/db",
        "postgresql://user:pw@[host/words", "postgresql://host=/nowhere/at/all password=words",
        "postgresql://user:words@localhost:1/db", "postgresql://host=x words=words"}) {
    const auto failure = FailureOf([&] { Database database(connection); });
    EXPECT_THAT(failure, FailsWith(failure::kDeviceError)) << connection;
    EXPECT_THAT(failure.Description(), testing::Not(testing::HasSubstr("words"))) << connection;
  }
}

TEST(ConnectionText, WithoutAPasswordItStaysAsItIs) {
  for (const auto* text : {"sqlite:/a/b", "postgresql://", "postgresql://host=x", "postgresql://host:5432/db"}) {
    EXPECT_EQ(PasswordIn(text), "");
    EXPECT_EQ(WithoutPassword(text), text);
  }
}

template <class Maker>
class Migrations : public testing::Test {
 protected:
  static std::string Connection(const TemporaryFolder& folder) {
    const auto own = Maker::NewConnection();
    return own.empty() ? "sqlite:" + folder.Path("x.sqlite") : own;
  }

  TemporaryFolder folder;
  Database database{Connection(folder)};
  std::vector<Migration> two = {{"CREATE TABLE a (x INTEGER)", "INSERT INTO a VALUES (7)"},
                                {"ALTER TABLE a ADD COLUMN y INTEGER", "UPDATE a SET y = x + 1"}};
};
TYPED_TEST_SUITE(Migrations, Databases, DatabaseName);

TYPED_TEST(Migrations, AnOlderDatabaseIsBroughtUpToDateOnce) {
  Migrate(this->database, std::span(this->two).first(1));
  EXPECT_EQ(SchemaVersion(this->database), 1);

  Migrate(this->database, this->two);
  Migrate(this->database, this->two);

  EXPECT_EQ(SchemaVersion(this->database), 2);
  EXPECT_EQ(this->database.Query("ii", "SELECT x, y FROM a"),
            (std::vector<SqlRow>{{std::int64_t{7}, std::int64_t{8}}}));
}

TYPED_TEST(Migrations, ANewerDatabaseIsRefusedInAClearText) {
  Migrate(this->database, this->two);

  const auto failure = FailureOf([&] { Migrate(this->database, std::span(this->two).first(1)); });

  EXPECT_THAT(failure, FailsWith(failure::kInvalidFormat));
  EXPECT_EQ(
      failure.Description(),
      "The vault's tables have version 2, and this program knows them up to version 1: a newer program made them");
  EXPECT_EQ(SchemaVersion(this->database), 2);
}

TYPED_TEST(Migrations, AFailedMigrationChangesNothing) {
  Migrate(this->database, std::span(this->two).first(1));
  this->two[1].push_back("NONSENSE");

  EXPECT_THAT(FailureOf([&] { Migrate(this->database, this->two); }), FailsWith(failure::kDeviceError));

  EXPECT_EQ(SchemaVersion(this->database), 1);
  EXPECT_THAT(FailureOf([&] { this->database.Query("i", "SELECT y FROM a"); }), FailsWith(failure::kDeviceError));
}

TYPED_TEST(Migrations, AllOfThemMakeTheTablesOfAVault) {
  Migrate(this->database, AllMigrations());

  EXPECT_EQ(SchemaVersion(this->database), static_cast<int>(AllMigrations().size()));
  EXPECT_EQ(this->database.Query("i", "SELECT object_id FROM vd_object").size(), 0U);
}

TYPED_TEST(Migrations, SizesAndSequencesGoBeyondThirtyTwoBits) {
  Migrate(this->database, AllMigrations());

  this->database.Execute(
      "INSERT INTO vd_deposit (deposit_id, name, sha256, size, light_sha256, light_size) VALUES (1, 'x', 'y', ?, '', "
      "0)",
      {std::int64_t{3000000000}});
  this->database.ExecuteOnce("INSERT INTO vd_sequence (name, next_value) VALUES ('object', 2147483647)");

  EXPECT_EQ(IntegerOf(this->database.QueryOne(ColumnType::kInteger, "SELECT size FROM vd_deposit")), 3000000000);
  EXPECT_THAT(FailureOf([&] { NextNumber(this->database, "object"); }), FailsWith(failure::kOverflow));
}

TEST(Connections, OtherDatabasesAreRefused) {
  EXPECT_THAT(FailureOf([&] { Database database("mysql://x"); }), FailsWith(failure::kInvalidCall));
}

}  // namespace
}  // namespace quintara::test
