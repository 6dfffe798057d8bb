// The web page's program: the viewer over the web back end, started with an empty command
// line; the page gives it pictures as dropped files and asks it for the view as PNG or SVG.
#include <string>
#include <vector>

#include "offscreen/export.h"
#include "offscreen/offscreen.h"
#include "platform/backends/web/web.h"
#include "platform/catalogue.h"
#include "platform/language.h"
#include "platform/output/png.h"
#include "platform/output/svg.h"
#include "platform/user/backend.h"
#include "shell/radez.h"

namespace {

// The client area as it was last painted, through the program's PNG writer, with the
// picture's name and program as the tool writes them.
bool view_as_png(std::vector<uint8_t>* out) {
  const gdi::Framebuffer* client = win::client_framebuffer(hWnd);
  const offscreen::PictureTexts texts = offscreen::picture_texts();
  gdi::PngOptions options;
  options.title = texts.name;
  options.software = texts.program;
  std::string error;
  return client && gdi::encode_png(*client, options, out, &error);
}

// The view drawn again as the paint handler draws it, onto the SVG device.
bool view_as_svg(std::vector<uint8_t>* out) {
  if (cxClient <= 0 || cyClient <= 0) return false;
  gdi::SvgDevice svg(cxClient, cyClient);
  const offscreen::PictureTexts texts = offscreen::picture_texts();
  svg.set_text(texts.name, texts.program);
  offscreen::Targets targets;
  targets.drawings.push_back(&svg);
  offscreen::paint_again(targets);
  std::string doc = svg.document();
  out->assign(doc.begin(), doc.end());
  return true;
}

// The picture's own name, for the page to name the picture by.
std::string picture_name() { return offscreen::picture_texts().name; }

}  // namespace

int main() {
  // The page gives the user's language as the environment (page.js).
  catalogue::choose(language::user_languages());
  install_web_backend({view_as_png, view_as_svg, picture_name});
  return WinMain(1, 0, "", SW_SHOWNORMAL);
}
