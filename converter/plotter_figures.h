// The figures of the plotter set: arcs, circles, wedges, rectangles and tick marks. Lengths are
// hundredths of a millimetre, multiplied by 10 into thousandths as they are read; with user
// scaling on, points and vectors are user units.
#pragma once

namespace tolvex {

int plotter_aa();  // x, y, a [, c] arc about an absolute centre
int plotter_ar();  // dx, dy, a [, c] arc about a relative centre
int plotter_ci();  // r [, c] circle about the current point
int plotter_ew();  // r, a1, a2 [, c] wedge outline
int plotter_wg();  // r, a1, a2 [, c] filled wedge
int plotter_ea();  // x, y rectangle outline, absolute corner
int plotter_er();  // dx, dy rectangle outline, relative corner
int plotter_ra();  // x, y filled rectangle, absolute corner
int plotter_rr();  // dx, dy filled rectangle, relative corner
int plotter_tl();  // [tp [, tn]] tick lengths
int plotter_xt();
int plotter_yt();

}  // namespace tolvex
