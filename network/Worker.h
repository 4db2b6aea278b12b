#pragma once

namespace Http {
namespace detail {

// Entry of the one worker thread: runs the queued tasks over libcurl's multi interface until a
// stop is requested. A failed wait on the transfers is written to stderr and outlived.
void WorkerMain() noexcept;

}  // namespace detail
}  // namespace Http
