#pragma once
// Where the packaged data lives: the folder holding "art/", "audio/sfx/" and
// "content/". The campaign, the sounds and the pictures all find their files
// through this one answer.
//
// Desktop: the executable's own folder when it holds "content" (an installed
// or copied game), else the source tree it was built from. Web: the page's
// packaged file system.
#include <string>
#include <string_view>

namespace cranklet::data {

// The folder, without a trailing slash.
const std::string& root();
// A packaged file by its path below the root ("art/mentor.png"); a path that
// is already absolute is kept as it is.
std::string path(std::string_view relative);

}  // namespace cranklet::data
