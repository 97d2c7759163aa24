#pragma once
// Which decoder the decoder bin takes for a stream: the factories of the graph's own members
// come first, in the order the bin offers them, then the others by rank. A recipe that attaches
// a named decoder and then renders gets that decoder, as a graph builder tries the filters
// already in its graph before it looks further.

#include <cstddef>
#include <string>
#include <vector>

namespace kv::playback {

// Indices into `offered` (best first, as the bin ranks them): those named in `members` first,
// each group keeping its order. Empty when the order stays as offered.
std::vector<std::size_t> membersFirst(const std::vector<std::string>& offered,
                                      const std::vector<std::string>& members);

}  // namespace kv::playback
