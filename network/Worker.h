#pragma once

namespace Http {
namespace detail {

// Entry of the one worker thread: runs the queued tasks over libcurl's multi interface until a
// stop is requested or waiting on the transfers fails.
void WorkerMain() noexcept;

}  // namespace detail
}  // namespace Http
