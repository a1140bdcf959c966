// The game message codec beside bare msgpack-cxx doing the same work: one lobby answer (a user-info
// sized map) encoded to bytes, and decoded from bytes to a value the code then reads a field of.

#include "game/codec/GameMessage.h"
#include "game/codec/MsgConvert.h"
#include "game/codec/MsgValue.h"

#include <benchmark/benchmark.h>
#include <msgpack.hpp>

#include <string>
#include <vector>

namespace
{
using zorvo::net::MsgValue;

constexpr int kFields = 30;

std::string Key(int i)
{
    return "field_" + std::to_string(i);
}

MsgValue Message()
{
    MsgValue::Map data;
    for (int i = 0; i < kFields; ++i)
        data.emplace_back(Key(i), i % 3 == 0 ? MsgValue("text value " + std::to_string(i))
                                             : MsgValue::UInt(i * 1000));
    return zorvo::net::MakeMessage(151, MsgValue(std::move(data)));
}

void CodecEncode(benchmark::State& state)
{
    const MsgValue message = Message();
    for (auto _ : state)
    {
        zorvo::net::Bytes bytes = zorvo::net::EncodeMsgPack(message);
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(CodecEncode);

struct Sink
{
    std::vector<uint8_t>& out;
    // The codec's own sink does the same insert at the end. The first write goes through assign:
    // GCC 12 reports an insert into the still empty vector, inlined into the packer, as an overflow
    // that cannot happen.
    void write(const char* d, size_t n)
    {
        if (out.empty())
            out.assign(d, d + n);
        else
            out.insert(out.end(), d, d + n);
    }
};

void BareMsgpackEncode(benchmark::State& state)
{
    std::vector<std::string> keys, texts;
    for (int i = 0; i < kFields; ++i)
    {
        keys.push_back(Key(i));
        texts.push_back("text value " + std::to_string(i));
    }
    for (auto _ : state)
    {
        std::vector<uint8_t> bytes;
        Sink sink{bytes};
        msgpack::packer<Sink> pk(sink);
        pk.pack_map(2);
        pk.pack(std::string("cmd"));
        pk.pack_fix_int16(151);
        pk.pack(std::string("data"));
        pk.pack_map(kFields);
        for (int i = 0; i < kFields; ++i)
        {
            pk.pack(keys[i]);
            if (i % 3 == 0)
                pk.pack(texts[i]);
            else
                pk.pack_uint32(static_cast<uint32_t>(i * 1000));
        }
        benchmark::DoNotOptimize(bytes.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BareMsgpackEncode);

void CodecDecode(benchmark::State& state)
{
    const zorvo::net::Bytes bytes = zorvo::net::EncodeMsgPack(Message());
    for (auto _ : state)
    {
        const zorvo::net::MsgDecodeResult r = zorvo::net::DecodeMsgPack(bytes.data(), bytes.size());
        const uint32_t v = zorvo::net::ToUInt32(*zorvo::net::MessageData(r.value)->Find("field_29"));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(CodecDecode);

void BareMsgpackDecode(benchmark::State& state)
{
    const zorvo::net::Bytes bytes = zorvo::net::EncodeMsgPack(Message());
    const msgpack::unpack_limit limit(4096, 1024, 64 * 1024, 256 * 1024, 256 * 1024, 32);
    for (auto _ : state)
    {
        const msgpack::object_handle h = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()),
                                                         bytes.size(), nullptr, nullptr, limit);
        uint32_t v = 0;
        const msgpack::object& root = h.get();
        const msgpack::object& data = root.via.map.ptr[1].val;
        for (uint32_t i = 0; i < data.via.map.size; ++i)
            if (data.via.map.ptr[i].key.as<std::string>() == "field_29")
                v = data.via.map.ptr[i].val.as<uint32_t>();
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BareMsgpackDecode);
} // namespace

BENCHMARK_MAIN();
