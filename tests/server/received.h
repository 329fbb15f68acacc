// The server's packets of one message type, decoded, for the tests that read what a player got.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "wire/decoded.h"

namespace zandorel::server::testing {

template <class M>
std::vector<M> DecodeAll(const std::vector<Packet>& packets) {
  std::vector<M> out;
  for (const Packet& p : packets) {
    if (p.MessageType() != M::kType) continue;
    wire::Decoded<M> m = wire::Decode<M>(p);
    EXPECT_TRUE(m) << "type " << int(M::kType) << ": " << wire::NameOf(m.error());
    if (m) out.push_back(*m);
  }
  return out;
}

}  // namespace zandorel::server::testing
