#include "marks/BookmarkFile.h"

#include <QFile>
#include <QSaveFile>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

namespace kv::marks {

namespace {
// A navigator state is a few dozen bytes; anything far larger is not one of ours.
constexpr gsf_off_t kLargestState = 64 * 1024;
constexpr qint64 kLargestFile = 4 * 1024 * 1024;

void initGsf() {
  static const bool done = [] {
    gsf_init();
    return true;
  }();
  (void)done;
}
}  // namespace

QByteArray compoundFileWith(const std::vector<std::uint8_t>& state) {
  initGsf();
  GsfOutput* memory = gsf_output_memory_new();
  GsfOutfile* storage = gsf_outfile_msole_new(memory);
  QByteArray bytes;
  if (storage) {
    GsfOutput* stream = gsf_outfile_new_child(storage, kBookmarkStream, FALSE);
    const bool written =
        stream && gsf_output_write(stream, state.size(), state.data()) && gsf_output_close(stream);
    if (stream) g_object_unref(stream);
    const bool closed = gsf_output_close(GSF_OUTPUT(storage));
    g_object_unref(storage);
    if (written && closed) {
      const auto* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
      bytes = QByteArray(reinterpret_cast<const char*>(data), qsizetype(gsf_output_size(memory)));
    }
  }
  g_object_unref(memory);
  return bytes;
}

Result<std::vector<std::uint8_t>> stateInCompoundFile(const QByteArray& bytes) {
  initGsf();
  GsfInput* input =
      gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.constData()), bytes.size(), FALSE);
  if (!input) return failure(QStringLiteral("the file is empty"));
  GError* error = nullptr;
  GsfInfile* storage = gsf_infile_msole_new(input, &error);
  g_object_unref(input);
  if (!storage) {
    const QString why = error ? QString::fromUtf8(error->message) : QString();
    g_clear_error(&error);
    return failure(QStringLiteral("not a compound file (%1)").arg(why));
  }
  GsfInput* stream = gsf_infile_child_by_name(storage, kBookmarkStream);
  g_object_unref(storage);
  if (!stream) return failure(QStringLiteral("the file holds no \"BookMark\" stream"));
  const gsf_off_t size = gsf_input_size(stream);
  std::vector<std::uint8_t> state;
  if (size < 0 || size > kLargestState) {
    g_object_unref(stream);
    return failure(QStringLiteral("the \"BookMark\" stream is not a saved state"));
  }
  state.resize(std::size_t(size));
  const bool read = size == 0 || gsf_input_read(stream, std::size_t(size), state.data());
  g_object_unref(stream);
  if (!read) return failure(QStringLiteral("the \"BookMark\" stream is cut short"));
  return state;
}

Result<> writeBookmarkFile(const QString& path, const std::vector<std::uint8_t>& state) {
  const QByteArray bytes = compoundFileWith(state);
  if (bytes.isEmpty()) return failure(QStringLiteral("the compound file could not be made"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    return failure(file.errorString());
  return success();
}

Result<std::vector<std::uint8_t>> readBookmarkFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return failure(file.errorString());
  if (file.size() > kLargestFile) return failure(QStringLiteral("the file is too large"));
  return stateInCompoundFile(file.readAll());
}

}  // namespace kv::marks
