// kvvcdsrc: one track of a Video CD or Super Video CD image (a .cue sheet with its .bin, or any
// disc libcdio opens) read sector by sector: the user data of its Mode 2 form 2 sectors, which
// is the track's MPEG program stream, for a demultiplexer. Random access (pull mode), so the
// demultiplexer measures the track and seeks in it:
//
//   GST_PLUGIN_PATH=<build>/stage/lib/korvanedvd/KVCodecs gst-launch-1.0 kvvcdsrc
//       device=disc.cue track=2 ! decodebin ! fakesink sync=false
//
// The image stays open from start to stop. `lock` (the object lock) protects the two
// properties; the libcdio handle is touched only by start, stop and the streaming thread, which
// GstBaseSrc never runs at the same time.

#include "media/VcdSectors.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include <gst/base/gstbasesrc.h>
#include <gst/gst.h>

#include <algorithm>
#include <cstring>
#include <vector>

#ifndef PACKAGE
// GST_PLUGIN_DEFINE takes the package name from PACKAGE, so a name is supplied here when the build
// defines none.
#define PACKAGE "korvanedvd"
#endif

GST_DEBUG_CATEGORY_STATIC(kv_vcd_src_debug);
// With GST_CAT_DEFAULT set, the object-less GST_INFO and GST_DEBUG calls below log to the kvvcdsrc
// category.
#define GST_CAT_DEFAULT kv_vcd_src_debug

// G_DECLARE_FINAL_TYPE provides the KvVcdSrcClass type, the KV_VCD_SRC cast and the KV_IS_VCD_SRC
// check used by the callbacks.
G_BEGIN_DECLS
#define KV_TYPE_VCD_SRC (kv_vcd_src_get_type())
G_DECLARE_FINAL_TYPE(KvVcdSrc, kv_vcd_src, KV, VCD_SRC, GstBaseSrc)
G_END_DECLS

using kv::media::kForm2PayloadBytes;
using kv::media::kMode2SectorBytes;
using kv::media::kMode2SubheaderBytes;

struct _KvVcdSrc {
  GstBaseSrc parent;
  // Properties, under the object lock.
  gchar* device;
  // The 1-based track number, from 1 to 99 and 2 by default, as the param spec and kv_vcd_src_init
  // set it.
  guint track;
  // From start to stop.
  CdIo_t* cd;
  // The logical sector number where the track begins; fill adds each payload sector index to it
  // before reading.
  lsn_t firstSector;
  // Counts both end sectors, and is 0 whenever no image is open, so fill then treats any offset as
  // end of stream.
  gint64 sectors;
};

G_DEFINE_TYPE(KvVcdSrc, kv_vcd_src, GST_TYPE_BASE_SRC)

namespace {

// Property ids passed to GObject must not be 0, so PROP_0 only occupies that value.
enum { PROP_0, PROP_DEVICE, PROP_TRACK };

// Sectors read in one call: a pack each, about 75 KB.
constexpr int kSectorsPerRead = 32;

// ANY caps leave it to the element downstream (decodebin in the example) to find out the stream
// type.
GstStaticPadTemplate srcTemplate =
    GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS_ANY);

// libcdio's default handler ends the process on an error, which a damaged image produces.
void logCdioMessage(cdio_log_level_t level, const char* message) {
  // Warnings and errors go to INFO and lower levels go to DEBUG, so a damaged image becomes a read
  // failure reported by start or fill and does not end the process.
  if (level >= CDIO_LOG_WARN)
    GST_INFO("libcdio: %s", message);
  else
    GST_DEBUG("libcdio: %s", message);
}

// The old device string is freed and replaced by a copy of the new one, both under the object lock
// that start also takes when it reads the properties.
void setProperty(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  KvVcdSrc* self = KV_VCD_SRC(object);
  GST_OBJECT_LOCK(self);
  switch (id) {
    case PROP_DEVICE:
      g_free(self->device);
      self->device = g_value_dup_string(value);
      break;
    case PROP_TRACK: self->track = g_value_get_uint(value); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec); break;
  }
  GST_OBJECT_UNLOCK(self);
}

void getProperty(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  KvVcdSrc* self = KV_VCD_SRC(object);
  GST_OBJECT_LOCK(self);
  switch (id) {
    case PROP_DEVICE: g_value_set_string(value, self->device); break;
    case PROP_TRACK: g_value_set_uint(value, self->track); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec); break;
  }
  GST_OBJECT_UNLOCK(self);
}

// Safe to call again after a close, and it runs on every failed start, in stop and in finalize;
// zeroing sectors also empties the stream for getSize and fill.
void closeImage(KvVcdSrc* self) {
  if (self->cd) cdio_destroy(self->cd);
  self->cd = nullptr;
  self->sectors = 0;
}

// Copies the properties under the lock and opens the image outside it, so a slow open never holds
// the object lock.
gboolean start(GstBaseSrc* base) {
  KvVcdSrc* self = KV_VCD_SRC(base);
  GST_OBJECT_LOCK(self);
  g_autofree gchar* device = g_strdup(self->device);
  const guint track = self->track;
  GST_OBJECT_UNLOCK(self);
  if (!device || !*device) {
    GST_ELEMENT_ERROR(self, RESOURCE, NOT_FOUND, ("No disc image given."), (nullptr));
    return FALSE;
  }
  self->cd = cdio_open(device, DRIVER_UNKNOWN);
  if (!self->cd) {
    GST_ELEMENT_ERROR(self, RESOURCE, OPEN_READ, ("Could not open the disc image \"%s\".", device),
                      (nullptr));
    return FALSE;
  }
  const track_t first = cdio_get_first_track_num(self->cd);
  const track_t count = cdio_get_num_tracks(self->cd);
  // A track counts only if it lies in first..first+count-1: with first 1 and count 3, tracks 1 to
  // 3 pass and track 4 fails because 4 < 1 + 3 is false.
  const bool exists = first != CDIO_INVALID_TRACK && count != CDIO_INVALID_TRACK &&
                      track >= first && track < guint(first) + count;
  if (!exists || cdio_get_track_format(self->cd, track_t(track)) == TRACK_FORMAT_AUDIO) {
    GST_ELEMENT_ERROR(self, RESOURCE, NOT_FOUND,
                      ("The disc image \"%s\" has no video track %u.", device, track), (nullptr));
    closeImage(self);
    return FALSE;
  }
  self->firstSector = cdio_get_track_lsn(self->cd, track_t(track));
  const lsn_t last = cdio_get_track_last_lsn(self->cd, track_t(track));
  if (self->firstSector == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN ||
      last < self->firstSector) {
    GST_ELEMENT_ERROR(self, STREAM, FAILED, ("Track %u of \"%s\" has no sectors.", track, device),
                      (nullptr));
    closeImage(self);
    return FALSE;
  }
  // Both ends are included: a track from sector 150 to 449 has 449 - 150 + 1 = 300 sectors.
  self->sectors = gint64(last) - self->firstSector + 1;
  GST_DEBUG_OBJECT(self, "track %u: %" G_GINT64_FORMAT " sectors from %d", track, self->sectors,
                   int(self->firstSector));
  return TRUE;
}

gboolean stop(GstBaseSrc* base) {
  closeImage(KV_VCD_SRC(base));
  return TRUE;
}

gboolean isSeekable(GstBaseSrc*) { return TRUE; }

// The byte length is the payload of all the track's sectors, as streamBytesOf computes it, which
// is what lets the demultiplexer measure the track.
gboolean getSize(GstBaseSrc* base, guint64* size) {
  KvVcdSrc* self = KV_VCD_SRC(base);
  if (!self->cd) return FALSE;
  *size = kv::media::streamBytesOf(self->sectors);
  return TRUE;
}

// Offsets count payload bytes only, with no sector headers; a request that runs past the end is
// cut short, so with total 1000, offset 900 and length 4096 it fills 100 bytes.
GstFlowReturn fill(GstBaseSrc* base, guint64 offset, guint length, GstBuffer* buffer) {
  KvVcdSrc* self = KV_VCD_SRC(base);
  const guint64 total = kv::media::streamBytesOf(self->sectors);
  if (offset >= total) return GST_FLOW_EOS;
  length = guint(std::min<guint64>(length, total - offset));
  GstMapInfo map;
  if (!gst_buffer_map(buffer, &map, GST_MAP_WRITE)) return GST_FLOW_ERROR;
  std::vector<guint8> sectors(std::size_t(kSectorsPerRead) * kMode2SectorBytes);
  guint written = 0;
  GstFlowReturn result = GST_FLOW_OK;
  while (written < length) {
    // sectorSpotOf turns a stream offset into a sector index within the track plus a byte position
    // inside that sector's payload.
    const auto spot = kv::media::sectorSpotOf(offset + written);
    const guint wanted = length - written;
    // Reads no more than the batch, the sectors left in the track, and the sectors needed to cover
    // within plus wanted: with within 10 and wanted one full payload, that is 2 sectors.
    const int count = int(std::min<gint64>(
        {kSectorsPerRead, self->sectors - spot.sector,
         (gint64(spot.within) + wanted + kForm2PayloadBytes - 1) / kForm2PayloadBytes}));
    const lsn_t at = lsn_t(self->firstSector + spot.sector);
    if (cdio_read_mode2_sectors(self->cd, sectors.data(), at, true, guint32(count)) !=
        DRIVER_OP_SUCCESS) {
      GST_ELEMENT_ERROR(self, RESOURCE, READ, ("Could not read sector %d of the disc image.", at),
                        (nullptr));
      result = GST_FLOW_ERROR;
      break;
    }
    // Each sector is a kMode2SectorBytes slot whose payload starts after the subheader; only the
    // first sector of a batch starts part-way, at spot.within.
    for (int i = 0; i < count && written < length; ++i) {
      const int within = i == 0 ? spot.within : 0;
      const guint take = std::min<guint>(kForm2PayloadBytes - within, length - written);
      std::memcpy(
          map.data + written,
          sectors.data() + std::size_t(i) * kMode2SectorBytes + kMode2SubheaderBytes + within,
          take);
      written += take;
    }
  }
  // The buffer is unmapped on the error path too, before the result is returned.
  gst_buffer_unmap(buffer, &map);
  if (result != GST_FLOW_OK) return result;
  // Shrinks the buffer when the request was clamped at the end of the track; the offsets are
  // stream bytes, since the format is GST_FORMAT_BYTES.
  gst_buffer_set_size(buffer, written);
  GST_BUFFER_OFFSET(buffer) = offset;
  GST_BUFFER_OFFSET_END(buffer) = offset + written;
  return GST_FLOW_OK;
}

void finalize(GObject* object) {
  KvVcdSrc* self = KV_VCD_SRC(object);
  // Closes the image in case the element is destroyed without a stop.
  closeImage(self);
  g_free(self->device);
  G_OBJECT_CLASS(kv_vcd_src_parent_class)->finalize(object);
}

}  // namespace

// GST_PARAM_MUTABLE_READY marks both properties as ones to set only before the element is started.
static void kv_vcd_src_class_init(KvVcdSrcClass* klass) {
  GObjectClass* object = G_OBJECT_CLASS(klass);
  object->set_property = setProperty;
  object->get_property = getProperty;
  object->finalize = finalize;
  g_object_class_install_property(
      object, PROP_DEVICE,
      g_param_spec_string(
          "device", "Device", "The disc image (.cue sheet) or disc device to read", nullptr,
          GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | GST_PARAM_MUTABLE_READY)));
  g_object_class_install_property(
      object, PROP_TRACK,
      g_param_spec_uint(
          "track", "Track", "The video track to read (1-based)", 1, 99, 2,
          GParamFlags(G_PARAM_READWRITE | G_PARAM_STATIC_STRINGS | GST_PARAM_MUTABLE_READY)));
  GstElementClass* element = GST_ELEMENT_CLASS(klass);
  gst_element_class_add_static_pad_template(element, &srcTemplate);
  gst_element_class_set_static_metadata(
      element, "Video CD image track source", "Source/File",
      "Reads the MPEG stream of a Video CD or Super Video CD track from a disc image",
      "KorvaneDVD");
  GstBaseSrcClass* base = GST_BASE_SRC_CLASS(klass);
  base->start = start;
  base->stop = stop;
  base->is_seekable = isSeekable;
  base->get_size = getSize;
  base->fill = fill;
}

static void kv_vcd_src_init(KvVcdSrc* self) {
  self->device = nullptr;
  self->track = 2;
  self->cd = nullptr;
  self->firstSector = 0;
  self->sectors = 0;
  gst_base_src_set_format(GST_BASE_SRC(self), GST_FORMAT_BYTES);
  // The default block is 16 sectors' payload, which fill reads in a single batch because 16 is
  // less than kSectorsPerRead.
  gst_base_src_set_blocksize(GST_BASE_SRC(self), 16 * kForm2PayloadBytes);
}

static gboolean pluginInit(GstPlugin* plugin) {
  GST_DEBUG_CATEGORY_INIT(kv_vcd_src_debug, "kvvcdsrc", 0, "KorvaneDVD Video CD image source");
  // The player's own handler, when it set one, stays.
  const cdio_log_handler_t before = cdio_log_set_handler(logCdioMessage);
  if (before != cdio_default_log_handler) cdio_log_set_handler(before);
  // With rank NONE, autoplugging never chooses the element; pipelines create it by the name
  // kvvcdsrc.
  return gst_element_register(plugin, "kvvcdsrc", GST_RANK_NONE, KV_TYPE_VCD_SRC);
}

GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, kvcdimage,
                  "KorvaneDVD Video CD image source", pluginInit, "0.1", "GPL", "KorvaneDVD",
                  "https://korvanedvd.invalid/")
