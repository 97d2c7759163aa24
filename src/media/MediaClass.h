#pragma once
// Media class (".MP3": the upper-case extension of a path, dot included) and the media group
// that picks a graph recipe.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

namespace kv::media {

enum class MediaGroup : std::uint8_t {
  Ac3,
  Module,
  MpegProgram,
  RealMedia,
  MpegAudio,
  WindowsMedia,
  TransportStream,
  AviMp4,
  Matroska,
  Ogg,
  MonkeysAudio,
  PlainAudio,
  Picture,
  Other,
};

struct MediaGroupRow {
  MediaGroup group;
  const char* name;  // "mgAc3"
  std::span<const char* const> classes;
};

// The group table in recipe order; MediaGroup::Other (every other class) is not listed.
std::span<const MediaGroupRow> mediaGroupTable();

// mediaClassOf: the media class of a file path, empty when the file name has no extension.
// Only the file name counts, so a dot in a folder name is no extension.
QString mediaClassOf(QStringView path);

// The group of a media class; classes compare exactly, so pass mediaClassOf's result.
MediaGroup mediaGroupOf(QStringView mediaClass);

const char* mediaGroupName(MediaGroup group);

// A still picture (JPEG, GIF, BMP, PNG, WebP, TIFF): read whole and shown for the picture time,
// whichever group its class is in.
bool isStillPictureClass(QStringView mediaClass);

}  // namespace kv::media
