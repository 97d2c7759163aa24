// The parental password's stored form: a salted digest that matches only its password, and a
// password an older installation stored as typed still matching.
#include "options/PasswordDigest.h"

#include <gtest/gtest.h>

namespace kv::options {
namespace {

TEST(PasswordDigest, MatchesOnlyItsPasswordAndNeverHoldsIt) {
  const QString password = QString::fromUtf8("Tür zu 42 ⛔");
  const QString digest = digestPassword(password);
  ASSERT_TRUE(isPasswordDigest(digest)) << digest.toStdString();
  EXPECT_FALSE(digest.contains(QStringLiteral("42")));
  EXPECT_TRUE(passwordMatches(password, digest));
  for (const QString& other :
       {QString::fromUtf8("tür zu 42 ⛔"), QString::fromUtf8("Tür zu 42"), QString(), digest})
    EXPECT_FALSE(passwordMatches(other, digest)) << other.toStdString();
  // Salted: the same password twice gives two digests, both matching it.
  const QString again = digestPassword(password);
  EXPECT_NE(again, digest);
  EXPECT_TRUE(passwordMatches(password, again));
}

TEST(PasswordDigest, AnOlderPlainValueStillMatchesAndNothingMatchesNoPassword) {
  EXPECT_FALSE(isPasswordDigest(QStringLiteral("secret")));
  EXPECT_TRUE(passwordMatches(QStringLiteral("secret"), QStringLiteral("secret")));
  EXPECT_FALSE(passwordMatches(QStringLiteral("Secret"), QStringLiteral("secret")));
  EXPECT_FALSE(passwordMatches(QString(), QString()));
  EXPECT_FALSE(passwordMatches(QStringLiteral("x"), QString()));
  // A damaged digest matches nothing.
  EXPECT_FALSE(passwordMatches(QStringLiteral("x"), QStringLiteral("$argon2id$v=19$broken")));
}

}  // namespace
}  // namespace kv::options
