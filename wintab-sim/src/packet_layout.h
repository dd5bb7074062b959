// Packets as a context asks for them: the requested fields in Wintab's order, the fields of the
// packet mode relative to the previous packet, positions mapped from the input to the output area.
// Portable: no windows.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wintab_sim_defs.h"

namespace scriv::wintabsim {

// Bytes of a packet with the fields of `pktData`.
size_t PacketSize(uint32_t pktData);

// One axis from the input area to the output area; a negative output extent turns the axis over.
// An input extent of 0 leaves the value as it is.
int32_t MapAxis(int32_t v, int32_t inOrg, int32_t inExt, int32_t outOrg, int32_t outExt);

// Writes the packet `p` for context `ctx` (handle `context`, serial `serial`) to `out`
// (kMaxPacketBytes) and returns its size. `prev` is the packet the context received before, or
// null for its first one.
size_t FormatPacket(const LogContextA& ctx, uint32_t context, uint32_t serial, const SimPacket& p,
                    const SimPacket* prev, uint8_t* out);

}  // namespace scriv::wintabsim
