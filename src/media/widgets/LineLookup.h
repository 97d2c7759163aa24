#pragma once
// Texts of the dialogs come from the loaded language pack, read by line number.

#include <QString>

#include <functional>

namespace kv::open_dialogs {

using LineLookup = std::function<QString(int line)>;

// Language lines the two dialogs use.
namespace line {
inline constexpr int Cancel = 286;
inline constexpr int MediaFileLabel = 295;
inline constexpr int SubtitleFileLabel = 296;
inline constexpr int LookIn = 308;
inline constexpr int FileName = 309;
inline constexpr int FileType = 310;
inline constexpr int Ok = 311;
inline constexpr int ViewLargeIcons = 312;  // ..315 the four view items
inline constexpr int HintBack = 316;        // ..319 the four button hints
inline constexpr int NewFolderBase = 320;
}  // namespace line

}  // namespace kv::open_dialogs
