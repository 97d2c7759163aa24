#pragma once
// The bookmark and resume files: an OLE2 compound file ("structured storage") holding one stream,
// "BookMark", with the DVD navigator's saved state. The player never looks inside the state; any
// compound-file tool lists the stream. Written aside and renamed, so a full or read-only disk
// never leaves half a file; read with bounds, so a damaged file is refused with a reason.

#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace kv::marks {

inline constexpr char kBookmarkStream[] = "BookMark";

// The compound file's bytes for a state; empty only if libgsf failed.
QByteArray compoundFileWith(const std::vector<std::uint8_t>& state);
// The state in a compound file's bytes; a failure says why (not a compound file, no
// "BookMark" stream, a stream too large to be a navigator state).
Result<std::vector<std::uint8_t>> stateInCompoundFile(const QByteArray& bytes);

Result<> writeBookmarkFile(const QString& path, const std::vector<std::uint8_t>& state);
Result<std::vector<std::uint8_t>> readBookmarkFile(const QString& path);

}  // namespace kv::marks
