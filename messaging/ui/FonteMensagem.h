#pragma once
#include "core/app/Fonte.h"

#include <QColor>
#include <QFont>

// A message font as Qt shows it and back (colour 0x00BBGGRR).
QFont FonteQt(const TRFonte& Fonte);
// Name (cut to 32 characters), size and style of Qt's font; the colour stays.
TRFonte FonteMensagem(const QFont& Fonte, const TRFonte& Anterior);
QColor CorQt(quint32 Cor);
