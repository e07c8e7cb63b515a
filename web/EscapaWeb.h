#pragma once
#include <QString>

// The two escapers of the web screens: every value that goes into a generated
// script line passes through EscapaJs, every text that goes into a page's
// markup through EscapaHtml. Nothing else pastes outside text into a reply.

// The text as the inside of a JavaScript string literal (double or single
// quotes): backslash, quotes, "<", ">", "&", control characters and the line
// separators U+2028/U+2029 become escapes, so no value can end the literal,
// the script element or the line.
QString EscapaJs(const QString& Texto);
// The same, added at the end of Destino.
void AcrescentaJs(QString& Destino, QStringView Texto);

// The text as HTML character data or an attribute value.
QString EscapaHtml(const QString& Texto);
