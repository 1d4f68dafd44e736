#pragma once
// The look of the workshop's modal page dialogs (the pack file dialog and the
// sprite picker): the workshop's dark panel rather than the browser's plain
// box, so a dialog over the canvas reads as part of the same screen.
#include <string_view>

#include "platform/page_bridge.hpp"

namespace cranklet {

inline constexpr std::string_view PAGE_DIALOG_STYLE_ID = "cranklet-dialog-style";

// Installs (once per page; again is harmless) the rules for the dialogs'
// element ids; a page that refuses style sheets keeps the plain look.
void install_page_dialog_style(page::Bridge& page);

}  // namespace cranklet
