// render FILE|DIR... -o OUT.pdf: every picture named or found, one page each, in one PDF.
#pragma once
#include "cli/render_args.h"

// Paints every picture of args.inputs (folders walked as render -d walks them) in the walk's
// order, each a page titled with its file and picture name, into the one PDF args.out, with
// an outline of the pages. Pictures that are not valid or cannot be read are told and left
// out; nothing is written when no page is left. Gives the exit status of render -d.
int render_catalogue(const RenderArgs& args);
