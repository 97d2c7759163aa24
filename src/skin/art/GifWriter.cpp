/*
 * Encodes a QImage as a one-frame GIF in memory. Qt first converts the image to 8-bit indexed
 * colour with diffusion dithering, and its palette is copied into a 256-entry giflib colour map.
 * giflib then writes the rows through a callback that appends to a QByteArray, and any failure
 * gives an empty array.
 */
#include "GifWriter.h"

#include <gif_lib.h>

#include <vector>

namespace kv::skin::art {

namespace {

// giflib's output callback: UserData is the array given to EGifOpen, and returning length reports
// every byte as written.
int appendBytes(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), length);
  return length;
}

}  // namespace

QByteArray encodeGif(const QImage& source) {
  const QImage image =
      source.convertToFormat(QImage::Format_Indexed8, Qt::ColorOnly | Qt::DiffuseDither);
  if (image.isNull()) return {};
  // The map is padded with black to 256 entries because the screen descriptor declares 8 bits of
  // colour.
  std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
  const QList<QRgb> table = image.colorTable();
  for (qsizetype i = 0; i < table.size() && i < 256; ++i)
    colours[i] = GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                              GifByteType(qBlue(table[i]))};

  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, appendBytes, &error);
  if (!gif) return {};
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  bool ok = map && EGifPutScreenDesc(gif, image.width(), image.height(), 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, image.width(), image.height(), false, nullptr) == GIF_OK;
  // Each Indexed8 scan line holds one palette index per pixel, which is the form EGifPutLine
  // takes; the loop stops at the first failed row.
  for (int y = 0; ok && y < image.height(); ++y)
    ok = EGifPutLine(gif, const_cast<GifPixelType*>(image.constScanLine(y)), image.width()) ==
         GIF_OK;
  GifFreeMapObject(map);
  // The file is closed even after an earlier failure, and a failed close also discards the output.
  if (EGifCloseFile(gif, &error) != GIF_OK) ok = false;
  return ok ? out : QByteArray();
}

}  // namespace kv::skin::art
