#pragma once
#include "platform/Folders.h"
#include "settings/TypedStore.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

// Each test starts with an empty config folder and a fresh store on "test.ini" in it.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir(kv::platform::configFolder()).removeRecursively();
    errors.clear();
    kv::settings::TypedStore::setErrorHandler([this](const QString& m) { errors << m; });
  }
  void TearDown() override { kv::settings::TypedStore::setErrorHandler({}); }

  QString path() const { return kv::platform::configFolder() + "/test.ini"; }
  void givenFile(const QByteArray& text) { ASSERT_TRUE(kv::test::writeFile(path(), text)); }
  QByteArray fileText() const { return kv::test::readFile(path()); }

  QStringList errors;
};
