/*
 * Holds one style sheet for two page dialogs and hands it to the page under a single style id.
 * PackFileDialog::open() calls the installer just before it shows its dialog.
 */
#include "workshop/page_dialog_style.hpp"

namespace cranklet {

namespace {

// Each selector starts from a dialog's id, which keeps the rules off the rest of the hosting page;
// the first id has to match PackFileDialog::DIALOG_ID. The width adapts to the window: at 400px,
// 86vw is 344px and serves as both minimum and maximum, while at 1000px the dialog may range from
// 360px to 860px.
constexpr char DIALOG_STYLE[] = R"css(
#cranklet-pack-dialog, #cranklet-sprite-picker { background: #263733; color: #f1e6d3; border: 1px solid #475d52;
  border-radius: 8px; padding: 16px 18px; min-width: min(360px, 86vw); max-width: 86vw; font: 15px sans-serif;
  color-scheme: dark; box-shadow: 0 8px 28px rgba(0, 0, 0, 0.45); }
#cranklet-pack-dialog::backdrop, #cranklet-sprite-picker::backdrop { background: rgba(12, 18, 16, 0.55); }
#cranklet-sprite-picker h2 { font-size: 17px; margin: 0 0 10px; }
#cranklet-pack-dialog p, #cranklet-sprite-picker p { margin: 10px 0; font-size: 14px; }
#cranklet-pack-dialog input, #cranklet-sprite-picker input { display: block; width: 100%; box-sizing: border-box;
  font: 14px sans-serif; color: #f1e6d3; background: #182622; border: 1px solid #475d52; border-radius: 5px;
  padding: 6px 8px; }
#cranklet-pack-dialog button, #cranklet-sprite-picker button { font: 14px sans-serif; background: #354741;
  color: #f1e6d3; border: 1px solid #475d52; border-radius: 5px; padding: 6px 14px; cursor: pointer; }
#cranklet-pack-dialog button:focus-visible, #cranklet-sprite-picker button:focus-visible,
#cranklet-pack-dialog input:focus-visible, #cranklet-sprite-picker input:focus-visible { outline: 2px solid #efb363;
  outline-offset: 2px; }
#cranklet-pack-dialog input:disabled, #cranklet-sprite-picker input:disabled { opacity: 0.5; }
)css";

}  // namespace

void install_page_dialog_style(page::Bridge& page) { page.install_style(PAGE_DIALOG_STYLE_ID, DIALOG_STYLE); }

}  // namespace cranklet
