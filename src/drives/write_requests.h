#pragma once
// How the writing tools put a large amount of data on a drive with a buffer of
// bounded size: the buffer never exceeds one request, and a request never
// exceeds 1 GiB, whatever size the settings ask for.

#include <cstdint>
#include <vector>

namespace tessalo {

constexpr int64_t kMaxRequestBytes = int64_t{1} << 30;

// The buffer to allocate for writing wantedBytes: at most one request.
int64_t BoundedBufferBytes(int64_t wantedBytes);

// The sizes of the write requests that write totalBytes from a buffer of
// bufferBytes, in order; none for a total of 0 or less.
std::vector<uint32_t> WriteRequests(int64_t totalBytes, int64_t bufferBytes);

}  // namespace tessalo
