#pragma once
// Whole-file storage. Every operation answers with a result that carries a
// message on failure; nothing is ever reported as done when it was not.
//
// write_atomic never leaves a torn target: it writes a temporary file in the
// same folder, flushes it to the disk, renames it over the target and then
// flushes the folder, so the target holds either its old or its new content.
// Each write has a temporary of its own, created exclusively and never through
// a link, named "." + the file's name + "." + 16 hexadecimal digits +
// ".cranklet-tmp"; writers of one file never share one, and no other file is
// ever touched.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cranklet::files {

struct Status {
  bool ok = true;
  std::string error;  // empty when ok

  static Status success() { return {}; }
  static Status failure(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

struct ReadResult {
  bool ok = false;
  std::string data;
  std::string error;
  bool too_large = false;  // refused for its size, not for a failure
  explicit operator bool() const { return ok; }
};

// Larger files are refused unless the caller names its own limit.
inline constexpr std::size_t DEFAULT_MAX_BYTES = std::size_t{64} << 20;

// Reads a whole regular file. Anything else (a folder, a FIFO, a pipe such as
// /dev/stdin, a device) is refused with a message without waiting on it or
// reading a byte of it; so is a file larger than max_bytes, by the size of
// the file as opened, and one that grows past it while being read.
ReadResult read(const std::string& path, std::size_t max_bytes = DEFAULT_MAX_BYTES);

struct SizeResult {
  bool ok = false;
  unsigned long long bytes = 0;
  std::string error;
  explicit operator bool() const { return ok; }
};

// The length of a regular file, from the file system alone: nothing is
// opened or read, so a caller can refuse a file for its size before reading
// it. Folders, FIFOs and devices are refused with the same messages as read.
// The capped read itself is read(path, limit): it holds the file to the limit
// again as opened and while it is read, so a file that grew since it was
// measured is still refused.
SizeResult size(const std::string& path);

// Replaces the file at path with data, atomically (see above). A file that
// is replaced keeps its permission bits; a new one gets 0644 less the umask.
// Temporaries that writers killed midway left beside the file are removed
// (a live writer's never are). On failure the previous file is untouched and
// no temporary file is left behind, except when the failure is the final
// flush of the folder: then the new content is already in place but its
// durability is not proven, which is reported too.
Status write_atomic(const std::string& path, std::string_view data);

Status rename(const std::string& from, const std::string& to);
bool exists(const std::string& path);
bool is_directory(const std::string& path);
// Removing a file that does not exist is not an error.
Status remove(const std::string& path);
// Creates the folder and its missing parents; an existing folder is fine.
Status make_directories(const std::string& path);

// The per-user data folder named by the environment variable
// CRANKLET_USER_DIR (tests and portable installs point it at a folder of
// their own); empty when it is unset or blank. The SDL layer falls back to
// the system's per-user folder.
std::string user_dir_override();

// Joins a folder and a file name with one "/".
std::string join(std::string_view folder, std::string_view name);

// Writes data to path (created or emptied), forces it to the disk and
// closes it: the steps open, write and fsync below. Unlike write_atomic it
// writes the named file itself, so a caller that arranges its own renames
// (a temporary file beside a backup) decides what a failure leaves; a failed
// write may leave a partial file at path.
Status write_synced(const std::string& path, std::string_view data);

// Forces the folder's entries to the disk, so that renames into it survive a
// power loss (the step dir_fsync below). File systems that cannot sync a
// folder lose nothing by it, so their refusal counts as success.
Status sync_folder(const std::string& folder);

// ---- Fault injection, for tests of code that saves. ----

// The steps of write_atomic, in order.
enum class Step { open, write, fsync, rename, dir_fsync };

// While a FaultInjection is alive, the chosen step of the next writes fails
// as the system call would (write fails after half of the bytes are out, so
// a torn temporary file really exists). `countdown` lets that many matching
// steps pass before the failure, to hit the second or later write.
class FaultInjection {
 public:
  explicit FaultInjection(Step step, int countdown = 0);
  ~FaultInjection();
  FaultInjection(const FaultInjection&) = delete;
  FaultInjection& operator=(const FaultInjection&) = delete;

  // How many times the fault has fired.
  int fired() const;
};

// While a TemporaryNames is alive, write_atomic takes the 16 hexadecimal
// digits of its temporaries' names from `tags`, in order, before drawing
// random ones, so a test can place something at the name a write will try.
class TemporaryNames {
 public:
  explicit TemporaryNames(std::vector<std::string> tags);
  ~TemporaryNames();
  TemporaryNames(const TemporaryNames&) = delete;
  TemporaryNames& operator=(const TemporaryNames&) = delete;
};

}  // namespace cranklet::files
