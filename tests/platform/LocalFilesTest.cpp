// What the player's OpenUri and a desktop's "%U" hand over: the local path a file: URI names.
#include "platform/LocalFiles.h"

#include <gtest/gtest.h>

#include <optional>

namespace kv::platform {
namespace {

TEST(LocalFiles, FileUrisNameLocalPathsOnly) {
  // clang-format off
  const struct {
    const char* uri;
    const char* path;  // nullptr: refused
  } cases[] = {
      {"file:///media/films/a.mkv", "/media/films/a.mkv"},
      {"file:///media/films/The%20Film.mkv", "/media/films/The Film.mkv"},
      {"FILE:///m/a.mp4", "/m/a.mp4"},
      {"file://localhost/m/a.mp4", "/m/a.mp4"},
      {"file://elsewhere/m/a.mp4", nullptr},
      {"http://example.org/a.mp4", nullptr},
      {"dvd:///dev/sr0", nullptr},
      {"/m/a.mp4", nullptr},
      {"", nullptr},
  };
  // clang-format on
  for (const auto& c : cases) {
    const std::optional<QString> path = localPathOfFileUri(QString::fromUtf8(c.uri));
    if (c.path) {
      ASSERT_TRUE(path.has_value()) << c.uri;
      EXPECT_EQ(*path, QString::fromUtf8(c.path)) << c.uri;
    } else {
      EXPECT_FALSE(path.has_value()) << c.uri;
    }
  }
}

}  // namespace
}  // namespace kv::platform
