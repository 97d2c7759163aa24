/*
 * Opens a DVD volume with libdvdread and gathers a disc id, the prohibited regions, which menus
 * exist and the audio codings used. readDiscInfo reads the video manager IFO first, then each
 * title set's IFO, filling the per-set vector in set order. The unique_ptr wrappers close every
 * handle on each return path. volumeFromPath reduces a path the user gave to the volume to open.
 */
#include "DiscInfo.h"

#include "TimeMath.h"

#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace kv::dvd {
namespace {

struct ReaderClose {
  void operator()(dvd_reader_t* r) const { DVDClose(r); }
};
struct IfoClose {
  void operator()(ifo_handle_t* i) const { ifoClose(i); }
};
using Reader = std::unique_ptr<dvd_reader_t, ReaderClose>;
using Ifo = std::unique_ptr<ifo_handle_t, IfoClose>;

// Entry PGCs of a menu table: bit 7 of entry_id marks an entry PGC, the low nibble its menu id.
std::uint8_t menuMask(const pgci_ut_t* table) {
  std::uint8_t mask = 0;
  // A missing table or language-unit array gives an empty mask, meaning no menus.
  if (!table || !table->lu) return mask;
  for (int lu = 0; lu < table->nr_of_lus; ++lu) {
    const pgcit_t* pgcit = table->lu[lu].pgcit;
    if (!pgcit || !pgcit->pgci_srp) continue;
    for (int i = 0; i < pgcit->nr_of_pgci_srp; ++i) {
      const std::uint8_t entry = pgcit->pgci_srp[i].entry_id;
      if (entry & 0x80) mask |= std::uint8_t(1u << (entry & 0x07));
    }
  }
  return mask;
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
  return s;
}

}  // namespace

bool DiscInfo::hasMenu(MenuId menu, int titleSet) const {
  if (menu == MenuId::Title) return hasTitleMenu;
  // titleSet is 1-based; a set out of range reports no menu instead of indexing past the vector.
  if (titleSet < 1 || titleSet > static_cast<int>(vtsMenuMask.size())) return false;
  return (vtsMenuMask[titleSet - 1] >> static_cast<int>(menu)) & 1;
}

std::optional<DiscInfo> readDiscInfo(const std::string& volume) {
  Reader reader(DVDOpen(volume.c_str()));
  if (!reader) return std::nullopt;
  Ifo vmg(ifoOpen(reader.get(), 0));
  if (!vmg || !vmg->vmgi_mat) return std::nullopt;
  DiscInfo info;
  unsigned char digest[16];
  // A failed disc-id read leaves discId at 0.
  if (DVDDiscID(reader.get(), digest) == 0) info.discId = foldDiscId(digest);
  // Shifting by 16 and narrowing to 8 bits keeps bits 16 to 23 of vmg_category as the region mask.
  info.prohibitedRegions = static_cast<std::uint8_t>(vmg->vmgi_mat->vmg_category >> 16);
  info.hasTitleMenu = (menuMask(vmg->pgci_ut) >> static_cast<int>(MenuId::Title)) & 1;
  if (vmg->tt_srpt) {
    for (int t = 0; t < vmg->tt_srpt->nr_of_srpts; ++t)
      info.titleSetOfTitle.push_back(vmg->tt_srpt->title[t].title_set_nr);
  }
  // Each audio_format is recorded once, in the order first seen.
  auto note = [&](const audio_attr_t& a) {
    if (std::find(info.audioCodings.begin(), info.audioCodings.end(), a.audio_format) ==
        info.audioCodings.end())
      info.audioCodings.push_back(a.audio_format);
  };
  if (vmg->vmgi_mat->nr_of_vmgm_audio_streams > 0) note(vmg->vmgi_mat->vmgm_audio_attr);
  const int sets = vmg->vmgi_mat->vmg_nr_of_title_sets;
  for (int vts = 1; vts <= sets; ++vts) {
    Ifo ifo(ifoOpen(reader.get(), vts));
    // A title set whose IFO fails to open still pushes 0, so index n stays title set n + 1.
    info.vtsMenuMask.push_back(ifo ? menuMask(ifo->pgci_ut) : 0);
    if (!ifo || !ifo->vtsi_mat) continue;
    const vtsi_mat_t* mat = ifo->vtsi_mat;
    // The cap of 8 matches the size of the vts_audio_attr array.
    for (int i = 0; i < mat->nr_of_vts_audio_streams && i < 8; ++i) note(mat->vts_audio_attr[i]);
    if (mat->nr_of_vtsm_audio_streams > 0) note(mat->vtsm_audio_attr);
  }
  return info;
}

std::string volumeFromPath(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  auto lastPart = [](const std::string& s) {
    const auto slash = s.find_last_of('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
  };
  auto parent = [](const std::string& s) {
    const auto slash = s.find_last_of('/');
    // A bare name has parent ".", so "VIDEO_TS" alone maps to the current folder.
    if (slash == std::string::npos) return std::string(".");
    return slash == 0 ? std::string("/") : s.substr(0, slash);
  };
  // The match ignores case: "/mnt/dvd/video_ts/VIDEO_TS.IFO" becomes "/mnt/dvd/video_ts", then
  // "/mnt/dvd".
  if (upper(lastPart(p)) == "VIDEO_TS.IFO") p = parent(p);
  if (upper(lastPart(p)) == "VIDEO_TS") p = parent(p);
  return p;
}

}  // namespace kv::dvd
