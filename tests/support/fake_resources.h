// Resources for tests: byte blocks registered by type and id, installed as the resource seam for
// the fake's lifetime. Each block is stored in an allocation of exactly its size, so the address
// sanitizer catches any read past it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "sys/resources.h"

class FakeResources : public sys::Resources {
 public:
  FakeResources() { sys::install<sys::Resources>(this); }
  ~FakeResources() override { sys::install<sys::Resources>(nullptr); }
  FakeResources(const FakeResources&) = delete;
  FakeResources& operator=(const FakeResources&) = delete;

  void add(sys::ResourceType type, uint16_t id, const std::vector<uint8_t>& bytes) {
    Block block{std::unique_ptr<uint8_t[]>(new uint8_t[bytes.size()]), uint32_t(bytes.size())};
    std::copy(bytes.begin(), bytes.end(), block.bytes.get());
    blocks[{type, id}] = std::move(block);
  }
  void add(uint16_t id, const std::vector<uint8_t>& bytes) {
    add(sys::ResourceType::RcData, id, bytes);
  }

  bool find(sys::ResourceType type, const char* name, const uint8_t*& data,
            uint32_t& size) override {
    if (!sys::isResourceId(name)) return false;
    auto it = blocks.find({type, sys::resourceIdOf(name)});
    if (it == blocks.end() || it->second.size == 0) return false;
    data = it->second.bytes.get();
    size = it->second.size;
    return true;
  }
  bool readLooseFile(sys::ResourceType, const char*, std::vector<uint8_t>&) override {
    return false;
  }

 private:
  struct Block {
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
  };
  std::map<std::pair<sys::ResourceType, uint16_t>, Block> blocks;
};
