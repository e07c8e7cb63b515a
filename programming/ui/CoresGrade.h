#pragma once
#include <QColor>

// The sky blue the grids shade their alternate rows with.
inline const QColor CorCeuAzul(166, 202, 240);
