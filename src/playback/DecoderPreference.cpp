/*
 * Puts the offered decoder factories that are graph members ahead of the rest by reordering their
 * indices, so each group stays in its offered order and the caller applies the order to its own
 * list.
 */
#include "playback/DecoderPreference.h"

#include <algorithm>
#include <numeric>

namespace kv::playback {

std::vector<std::size_t> membersFirst(const std::vector<std::string>& offered,
                                      const std::vector<std::string>& members) {
  std::vector<std::size_t> order(offered.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  auto isMember = [&](std::size_t i) {
    return std::find(members.begin(), members.end(), offered[i]) != members.end();
  };
  std::stable_partition(order.begin(), order.end(), isMember);
  // {a,b,c} with member c gives {2,0,1}; when nothing moves, the indices stay 0,1,2, which is
  // sorted, hence the empty result.
  if (std::is_sorted(order.begin(), order.end())) return {};
  return order;
}

}  // namespace kv::playback
