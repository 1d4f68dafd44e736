#pragma once
// Durable per-user storage on top of files::write_atomic.
//
// On the desktop a finished write_atomic is already on the disk. In a web
// build the per-user folder is an IndexedDB store (IDBFS) mounted over the
// page's in-memory file system: writes land in memory and reach the store
// only when it is flushed, which completes later, in a browser callback. So
// the durable form of a save is asynchronous everywhere:
//
//   storage::save(path, data, [](files::Status s) { ... });
//
// The callback runs exactly once, on the loop thread, after the write and the
// flush have both finished; it carries the first failure of either. On the
// desktop it runs before save returns. Code that wrote with write_atomic
// itself calls flush() afterwards and waits for its callback the same way.
#include <functional>
#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace cranklet::storage {

using Done = std::function<void(files::Status)>;

// Makes `folder` the per-user store and loads what it held, then calls done.
// Web: creates the folder, mounts IDBFS on it and reads IndexedDB into it;
// nothing in the folder is to be read before done has run. Desktop: the
// folder is created and done runs at once. A second web mount fails.
void mount(const std::string& folder, Done done);

// Pushes every change under the mounted folder to the durable store. Flushes
// asked for while one is under way are joined into one more flush after it,
// so each callback reports a flush that began after its caller's writes.
// On the desktop, or before any mount, done reports success at once; after
// a web mount that failed, every flush reports that failure.
void flush(Done done);

// write_atomic, then flush; a failed write is reported without a flush.
void save(const std::string& path, std::string_view data, Done done);

// True while a web flush is under way or queued (always false on desktop).
bool flush_pending();

}  // namespace cranklet::storage
