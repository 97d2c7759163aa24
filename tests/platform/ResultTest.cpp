/*
 * Checks kv::Result from outside: whether a result succeeded comes from how it was built, through
 * kv::success(), a value or kv::failure(), and not from its error text or from how empty its value
 * is. Asking a failed result for its value throws std::bad_optional_access.
 */
#include "platform/Result.h"

#include <gtest/gtest.h>

namespace {

// Whether a result failed is its own fact: an empty reason still fails, and a value that is
// itself empty still succeeds.
TEST(Result, FailsByItsOutcomeNotByItsText) {
  struct Case {
    const char* what;
    kv::Result<QString> withValue;
    kv::Result<> withoutValue;
    bool succeeded;
    QString error;
  };
  const Case cases[] = {
      {"success", QStringLiteral("title"), kv::success(), true, {}},
      {"success with an empty value", QString(), kv::success(), true, {}},
      {"failure with a reason", kv::failure(QStringLiteral("missing")),
       kv::failure(QStringLiteral("missing")), false, QStringLiteral("missing")},
      {"failure without a reason", kv::failure({}), kv::failure({}), false, {}},
  };
  // Each case builds both forms, with a value and without one, from the same outcome, so the two
  // must agree on success and on the error text, even when that text is empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(bool(c.withValue), c.succeeded);
    EXPECT_EQ(bool(c.withoutValue), c.succeeded);
    EXPECT_EQ(c.withValue.error(), c.error);
    EXPECT_EQ(c.withoutValue.error(), c.error);
  }
}

TEST(Result, HandsOutItsValueOnlyOnSuccess) {
  kv::Result<QString> title = QStringLiteral("KorvaneDVD");
  ASSERT_TRUE(title);
  EXPECT_EQ(*title, QStringLiteral("KorvaneDVD"));
  EXPECT_EQ(title->size(), 10);

  const kv::Result<QString> none = kv::failure(QStringLiteral("Cannot read archive"));
  EXPECT_THROW((void)none.value(), std::bad_optional_access);
}

}  // namespace
