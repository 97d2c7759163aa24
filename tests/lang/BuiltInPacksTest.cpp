/*
 * Checks the two language packs compiled into the program. The catalog names them in storage order
 * with no file path. Each loads from an embedded RTF document in code page 936 whose lines must
 * match its UTF-8 line source one for one. Further checks pin the lines shared by both packs, the
 * message table filled from pack 0, the absence of Simplified forms in pack 1, and the reading of
 * line groups.
 */
#include "LangTestSupport.h"

#include "lang/CodePage.h"
#include "lang/LanguagePack.h"
#include "lang/MessageTable.h"
#include "lang/PackCatalog.h"

#include <gtest/gtest.h>

namespace kv::lang {
namespace {

// A failed load gives an empty pack, so it shows up as failed line checks rather than as a
// dereference of an empty optional.
LanguagePack builtIn(int id) { return PackCatalog().load(id).value_or(LanguagePack()); }

TEST(BuiltInPacks, NamesInStorageOrder) {
  const PackCatalog catalog;
  ASSERT_EQ(catalog.count(), 2);
  EXPECT_EQ(catalog.name(0), QString::fromUtf8("简体中文"));
  EXPECT_EQ(catalog.name(1), QString::fromUtf8("繁体中文"));
  EXPECT_TRUE(catalog.filePath(0).isEmpty());
  // Only ids 0 and 1 exist among the built-in packs; 2 and -1 load nothing.
  EXPECT_FALSE(catalog.load(2).has_value());
  EXPECT_FALSE(catalog.load(-1).has_value());
}

// What the program carries is exactly what the line sources say, for every line: writer,
// compression, embedding, inflating and reading lose nothing.
TEST(BuiltInPacks, CarryTheirLineSourcesExactly) {
  for (const auto& [id, source] : {std::pair{0, "zh_CN.txt"}, std::pair{1, "zh_TW.txt"}}) {
    const QByteArray document = builtInPackDocument(id);
    EXPECT_TRUE(document.startsWith("{\\rtf1\\ansi\\ansicpg936")) << id;
    // The four bytes are the closing brace, CR, LF and a trailing NUL.
    EXPECT_TRUE(document.endsWith(QByteArray("}\r\n", 3) + '\0')) << id;
    const LanguagePack pack = builtIn(id);
    ASSERT_EQ(pack.lineCount(), kPackLineCount) << id;
    EXPECT_TRUE(pack.isComplete());
    const std::vector<std::string> lines = test::sourceLines(source);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRequiredLineCount)) << source;
    for (int i = 0; i < kRequiredLineCount; ++i)
      EXPECT_EQ(pack.line(i).toStdString(), lines[static_cast<std::size_t>(i)]) << id << ":" << i;
    EXPECT_TRUE(pack.line(439).isEmpty());
    // U+FFFD would mark bytes that failed to decode.
    EXPECT_FALSE(pack.lines().join(QString()).contains(QChar(0xFFFD))) << id;
  }
}

TEST(BuiltInPacks, FixedLinesInBothPacks) {
  struct Fixed {
    int line;
    const char* text;
  };
  constexpr Fixed kFixed[] = {{0, "Tahoma"},
                              {1, "8"},
                              {2, "13"},
                              {3, "-------------------------------------------"},
                              {14, "秒"},
                              {15, "分"},
                              {432, "之前"},
                              {54, "Top"},
                              {56, "Bottom"},
                              {57, "Subtitle Margin"},
                              {148, "Previous Wallpaper"},
                              {151, "Internet Radio && TV"},
                              {349, "Sec"}};
  for (const int id : {0, 1}) {
    const LanguagePack pack = builtIn(id);
    for (const Fixed& f : kFixed)
      EXPECT_EQ(pack.line(f.line), QString::fromUtf8(f.text)) << id << ":" << f.line;
    EXPECT_EQ(pack.fontPointSize(), 8);
  }
  EXPECT_EQ(builtIn(0).line(433), QString::fromUtf8("之后"));
  EXPECT_EQ(builtIn(1).line(433), QString::fromUtf8("之後"));
}

TEST(BuiltInPacks, MessageTableOfPackZeroAsGiven) {
  // Indexed by table entry; entry 7 is null and is left unchecked.
  const char* const kMessages[MessageTable::kCount] = {
      "没有有效的光碟在驱动器",
      "所有图片保存成功！",
      "错误的时间，已超过影片的长度！",
      "DVD 光碟区域码与驱动器不相符，更改驱动器区域后可以观看此光碟！",
      "无效的光碟类型在",
      "没有发现必须的DLL文件，请重新安装软件！",
      "不能初始化音频装置！",
      nullptr,
      "本软件需要DirectX 9.0或更高版本的支持，请先升级DirectX 9.0！",
      "标题",
      "    章节    ",
      "媒体文件",
      "硬盘DVD文件",
      "音乐",
      "视频",
      "文件打开错误！",
      "请选择需要的文件！",
      "单击关闭预览",
      "已经占用按键:",
      "无法与服务器连接，请检查您的internet设定之后再进行升级操作。",
      "正在连接服务器，请稍后......",
  };
  MessageTable table;
  table.fill(builtIn(0));
  for (int i = 0; i < MessageTable::kCount; ++i)
    if (kMessages[i]) EXPECT_EQ(table.text(i), QString::fromUtf8(kMessages[i])) << "entry " << i;
  EXPECT_EQ(table.text(Message::KeyInUse), QString::fromUtf8("已经占用按键:"));
  // Indices outside the table, 21 and -1, read as empty text.
  EXPECT_TRUE(table.text(21).isEmpty());
  EXPECT_TRUE(table.text(-1).isEmpty());
}

// Pack 1 is Traditional Chinese: none of the line texts may keep a Simplified-only form of a
// word the UI uses often, and every line must survive code page 936.
TEST(BuiltInPacks, TraditionalPackUsesTraditionalForms) {
  const LanguagePack traditional = builtIn(1);
  const QString all = traditional.lines().join(QLatin1Char('\n'));
  // Each is a Simplified character whose Traditional form the UI uses often, so none may appear
  // anywhere in pack 1.
  for (const char* simplified : {"设", "频", "选", "删", "键", "认", "视", "动", "开", "关",
                                 "显", "图", "时", "闭", "进", "书", "签", "节", "单", "录"})
    EXPECT_FALSE(all.contains(QString::fromUtf8(simplified))) << simplified;
  std::string encoded;
  // Every line of pack 1, joined, must also encode into code page 936.
  EXPECT_TRUE(encodeToCodePage(all.toStdString(), 936, encoded));
}

TEST(BuiltInPacks, ListGroupsReadInLineOrder) {
  const LanguagePack pack = builtIn(0);
  const QStringList presets = pack.lines(lines::AudioPresets);
  ASSERT_EQ(presets.size(), 20);
  EXPECT_EQ(presets.first(), pack.line(76));
  EXPECT_EQ(presets.last(), pack.line(95));
  EXPECT_EQ(pack.lines(lines::ReverbEnvironments).size(), 30);
  EXPECT_TRUE(pack.lines(LineRange{438, 4}).at(3).isEmpty());  // past the end: blank, no fault
}

}  // namespace
}  // namespace kv::lang
