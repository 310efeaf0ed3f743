// NC scaling G51: one centre and one factor applied to programmed coordinates.
#pragma once

namespace tolvex {

// Centre (thousandths of a millimetre) and factor, the factor held to 0.00001 ... 999.999.
void nc_scale_set(float cx, float cy, float cz, float factor);
// (v - c) x factor + c, held to the 23-bit range.
float nc_scale_about(float c, float v);
// Absolute coordinates, scaled about the centre's X, Y or Z.
float nc_scale_point_x(float v);
float nc_scale_point_y(float v);
float nc_scale_point_z(float v);
// Increments, arc offsets and radii: v x factor.
float nc_scale_value(float v);

}  // namespace tolvex
