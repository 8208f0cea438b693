// Fuzz target of everything the library and the simulator take from outside: the command text,
// the list file, and frames arriving on a line, fed through the frame reader into the ECR
// side's request handling (in a scratch folder of its own).
// The first byte chooses which reader gets the rest.

#include "CNetCommand.h"
#include "FuzzScratch.h"
#include "CNetListFile.h"
#include "proto/CProtoServer.h"
#include "proto/CSafeFolder.h"
#include "proto/NetFrame.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string g_scratch;

void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(g_scratch, ec);
}

const netproto::CSafeFolder& ScratchFolder() {
    static netproto::CSafeFolder folder;
    static const bool opened = [] {
        const std::string pattern = fuzzscratch::MakeFolder("netlinkfuzz");
        g_scratch = pattern;
        std::atexit(RemoveScratch);
        std::string message;
        return folder.Open(pattern, message);
    }();
    if (!opened)
        std::abort();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string message;
    switch (data[0] % 3) {
    case 0: {
        CNetCommand command;
        if (CNetCommand::Parse(rest, command, message) && command.profilePath.empty())
            std::abort();
        break;
    }
    case 1: {
        CNetListFile list;
        if (CNetListFile::Parse(rest, list, message))
            for (const auto& entry : list.entries)
                if (entry.key.empty() || entry.localPath.empty())
                    std::abort();
        break;
    }
    default: {
        netproto::CProtoServer server(ScratchFolder(), {});
        const auto* bytes = data + 1;
        std::size_t left = size - 1;
        while (left > 0) {
            netproto::Frame frame;
            std::size_t consumed = 0;
            const auto result = netproto::DecodeFrame(bytes, left, netproto::kMaxPayload, frame, consumed);
            if (result == netproto::DecodeResult::NeedMore)
                break;
            if (consumed == 0 || consumed > left)
                std::abort();
            if (result == netproto::DecodeResult::Frame) {
                const auto reply = server.Handle(frame);
                netproto::Frame decoded;
                std::size_t used = 0;
                // Every answer must itself be a valid frame carrying the request's number.
                if (netproto::DecodeFrame(reply.data(), reply.size(), netproto::kMaxPayload, decoded, used) !=
                        netproto::DecodeResult::Frame ||
                    used != reply.size() || decoded.seq != frame.seq)
                    std::abort();
            }
            bytes += consumed;
            left -= consumed;
        }
        break;
    }
    }
    return 0;
}
