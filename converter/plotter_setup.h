// The set-up commands of the plotter set: the scaling points, the user scaling, the window,
// the defaults and the initialisation.
#pragma once

namespace tolvex {

int plotter_ip();  // [x1, y1 [, x2, y2]] P1 and P2
int plotter_sc();  // [xmin, xmax, ymin, ymax [, type [, left, bottom]]] user scaling
int plotter_iw();  // [x1, y1, x2, y2] window
int plotter_df();
int plotter_in();

// The body of "DF", which "IN" runs too.
void df_defaults();

}  // namespace tolvex
