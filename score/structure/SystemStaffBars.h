#pragma once

class CScBar;
class CScSystemStaff;

// The bar of the system staff whose width holds x (positions on the pages), else the nearest one; at a shared
// edge the bar that starts there. Null for a staff without bars.
CScBar* BarOfSystemStaffAtX(CScSystemStaff* staff, int x);
